// The instance life cycle through the entry points: first initialisation,
// parameter routing, dispatcher codes, actions, clean-up, the scene function.
#include <cstring>

#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/SceneExpression.h"
#include "frame_test_support.h"

using namespace frame_test;

namespace {

// Packs a four-letter literal into a dispatcher code; the array of five takes the literal together
// with its terminator, as in code("FIEL").
constexpr std::uint64_t code(const char (&c)[5]) { return KESTRA_CODE(c[0], c[1], c[2], c[3]); }
// Passes a C string's address as the 64-bit dispatcher data; the text must stay alive until the
// dispatch call returns.
std::uint64_t textData(const char* text) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text)); }

// Every test gets scene "Show/Life" with containers A and B; details drops the plug-in and keeps
// only the detail part of each record.
class FrameLifecycle : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        scene = h->create_scene("Show/Life");
        a = h->add_container(scene, "A");
        b = h->add_container(scene, "B");
    }
    std::vector<std::string> details(const std::string& operation) {
        std::vector<std::string> out;
        for (const Record& r : records(operation)) out.push_back(r.details);
        return out;
    }
    Id scene = kestra::host::kNone, a = kestra::host::kNone, b = kestra::host::kNone;
};

// Six probes in six containers run for three frames; the scene's own function list must then hold
// exactly one instance whose plug-in is "Fontis".
TEST_F(FrameLifecycle, ExactlyOneFontisSceneFunctionAfterManyInstances) {
    for (int i = 0; i < 6; ++i) probe(h->add_container(scene, "C" + std::to_string(i)), "f" + std::to_string(i));
    h->run_frames(3);
    int fontis = 0;
    for (Id f : h->scene(scene)->functions)
        if (h->instance(f) && h->instance(f)->plugin == "Fontis") ++fontis;
    EXPECT_EQ(fontis, 1);
}

TEST_F(FrameLifecycle, ParameterNumbersReachTheHandler) {
    Id f = probe(a, "p");
    h->clear_console();
    struct Case {
        const char* parameter;
        const char* value;
        std::vector<std::string> expected;  // onParamChange details
    };
    const Case table[] = {
        {"Level", "5", {"0"}},      // the first own parameter is index 0
        {"IsRemote", "1", {"-7"}},  // parameters the frame leaves alone: n - 11
        {"IsOther", "1", {}},      {"WhichOther", "1", {}}, {"UseConvTable", "1", {}}, {"ValChangeNotify", "1", {}},
    };
    // The console is cleared before each parameter, so only the onParamChange caused by that one
    // set_param is compared.
    for (const Case& t : table) {
        h->clear_console();
        ASSERT_TRUE(h->set_param(f, t.parameter, t.value)) << t.parameter;
        EXPECT_EQ(details("onParamChange"), t.expected) << t.parameter;
    }
    // The four parameters that produced no onParamChange were still taken, because the handler's
    // getters read 1 for each of them.
    kestraDataHandler* handler = handlerOf(f);
    EXPECT_EQ(handler->getIsOther(), 1);
    EXPECT_EQ(handler->getWhichOther(), 1);
    EXPECT_EQ(handler->getUseConvTable(), 1);
    EXPECT_EQ(handler->getNotifyOnValueChange(), 1);
}

// Naming container B as RemoteContainer sets the block to IsOther 1 and WhichOther 3 and points
// both the remote and the current container at B; the "#<id>" form then selects A.
TEST_F(FrameLifecycle, RemoteContainerSwitchesToRemoteMode) {
    Id f = probe(a, "r");
    ASSERT_TRUE(h->set_param(f, "RemoteContainer", "B"));
    InstanceBlock* block = blockOf(f);
    EXPECT_EQ(block->IsOther, 1);
    EXPECT_EQ(block->WhichOther, 3);
    kestraDataHandler* handler = handlerOf(f);
    EXPECT_EQ(handler->getRemoteContainer(), b);
    EXPECT_EQ(handler->getCurrentContainer(), b);
    char text[16];
    // Gives "#" followed by A's numeric id; sixteen bytes hold the sign, the digits of any int,
    // the "#" and the terminator.
    std::snprintf(text, sizeof text, "#%d", static_cast<int>(a));
    ASSERT_TRUE(h->set_param(f, "RemoteContainer", text));
    EXPECT_EQ(handler->getRemoteContainer(), a);
}

TEST_F(FrameLifecycle, OlderRemoteFlagIsConvertedWhenBinding) {
    Id f = h->add_function(a, "FrameProbe");
    // The change initialises the instance first, which binds the options.
    ASSERT_TRUE(h->set_param(f, "IsRemote", "1"));
    // IsRemote stays 1, while IsOther and WhichOther end up at 1 and 3, the same values a
    // RemoteContainer name produces.
    EXPECT_EQ(blockOf(f)->IsRemote, 1);
    EXPECT_EQ(blockOf(f)->IsOther, 1);
    EXPECT_EQ(blockOf(f)->WhichOther, 3);
    EXPECT_EQ(handlerOf(f)->getIsOther(), 1);
    EXPECT_EQ(handlerOf(f)->getWhichOther(), 3);
}

TEST_F(FrameLifecycle, SceneExpressionRunsWithTheScenePoolAndTheHost) {
    Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
    ASSERT_NE(pool, nullptr);
    // Field sx exists in the scene pool before the expression runs, so the final check reads an
    // existing field.
    ASSERT_NE(findOrCreateValue(pool, "sx"), nullptr);
    SceneExpression e(static_cast<int>(scene));
    e.setHostField(pool, nullptr);
    e.parse("0 MAIN*SE SET $(INDEX);sx=7");
    h->clear_logs();
    e.run();
    std::vector<std::string> sent;
    for (const auto& c : h->commands()) sent.push_back(c.text);
    // The single host command shows that the leading 0 is sent as -1 and that $(INDEX) becomes 0;
    // the part after ";" writes 7 into sx.
    EXPECT_EQ(sent, (std::vector<std::string>{"-1 MAIN*SE SET 0"}));
    EXPECT_EQ(*pool->getField("sx", 0, 0)->getData(0), "7");
}

// Each row dispatches FIEL in turn: a rename, null data that keeps the current name, and a
// 150-character name that is cut to 99 characters in both the parameter and the bound field.
TEST_F(FrameLifecycle, FieldRenamesThroughTheDispatcher) {
    Id f = probe(a, "first");
    const std::string longName(150, 'n');
    struct Case {
        const char* label;
        const char* data;  // null: no text
        std::string expected;
    };
    const Case table[] = {
        {"rename", "other", "other"},
        {"no text keeps the name", nullptr, "other"},
        {"long name cut to 99", longName.c_str(), std::string(99, 'n')},
    };
    for (const Case& t : table) {
        h->dispatch(f, code("FIEL"), t.data ? textData(t.data) : 0);
        // value_or("?") makes a missing parameter fail the comparison instead of throwing.
        EXPECT_EQ(h->param(f, "FieldName").value_or("?"), t.expected) << t.label;
        ASSERT_NE(handlerOf(f)->getField(), nullptr) << t.label;
        EXPECT_EQ(std::string(handlerOf(f)->getField()->getName()), t.expected) << t.label;
    }
}

// FIEL on an instance that has no handler yet creates the handler, sets Magic to the value checked
// below and takes the text as the field name.
TEST_F(FrameLifecycle, FieldOnAnInstanceWithoutHandlerLoadsIt) {
    Id f = h->add_function(a, "FrameProbe");
    ASSERT_EQ(handlerOf(f), nullptr);
    h->dispatch(f, code("FIEL"), textData("loaded"));
    ASSERT_NE(handlerOf(f), nullptr);
    EXPECT_EQ(blockOf(f)->Magic, 9473);
    EXPECT_STREQ(handlerOf(f)->getFieldName(), "loaded");
}

TEST_F(FrameLifecycle, BlockReplyIsWrittenAfterTheHandler) {
    Id f = probe(a, "u");
    h->clear_console();
    // The probe clears the reply cell, as some plug-ins do.
    const std::uint64_t reply = h->dispatch(f, code("UDAT"), 0, 0);
    // The reply is the block's own address, written after the handler has cleared the reply cell.
    EXPECT_EQ(reply, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(blockOf(f))));
    EXPECT_EQ(details("onDispatcher"), (std::vector<std::string>{"UDAT data=0"}));
    // Other codes reach the handler untouched and leave the reply alone;
    // a code with high bits set is never taken for a frame code.
    h->clear_console();
    EXPECT_EQ(h->dispatch(f, code("ABCD"), 7, 5), 0u);
    // With bit 32 set, the UDAT code is treated as an ordinary code: the reply is 0, and the
    // second record below comes from this call.
    EXPECT_EQ(h->dispatch(f, code("UDAT") | (std::uint64_t{1} << 32), 0, 0), 0u);
    EXPECT_EQ(details("onDispatcher"), (std::vector<std::string>{"ABCD data=7", "text data=0"}));
}

// Before the first frame there is no handler: a button press records nothing and Magic stays 1.
// After one frame the press arrives with action 7, and deleting the function calls onCleanup once.
TEST_F(FrameLifecycle, ActionsAndCleanupNeedAHandler) {
    Id f = h->add_function(a, "FrameProbe");
    h->press_button(f, "Go");
    EXPECT_TRUE(records("onExecAction").empty());
    EXPECT_EQ(blockOf(f)->Magic, 1);
    h->run_frames(1);
    h->press_button(f, "Go");
    EXPECT_EQ(details("onExecAction"), (std::vector<std::string>{"7"}));
    h->delete_function(f);
    EXPECT_EQ(records("onCleanup").size(), 1u);
}

// The "Throw" action records 99 and then fails; the host console reports the failure with its
// message, and the next frame still reaches perFrame.
TEST_F(FrameLifecycle, NoExceptionReachesTheHost) {
    Id f = probe(a, "t");
    h->press_button(f, "Throw");
    EXPECT_EQ(details("onExecAction"), (std::vector<std::string>{"99"}));
    bool reported = false;
    for (const std::string& line : h->console())
        if (line.find("PLUGIN_EXEC_ACTION failed: probe action 99") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
    h->run_frames(1);
    EXPECT_FALSE(records("perFrame").empty());
}

TEST_F(FrameLifecycle, HandlerThrowingInCleanupIsStillDeleted) {
    Id f = probe(a, "throw-on-cleanup");
    ASSERT_NE(handlerOf(f), nullptr);
    // The pool is fetched before the deletion, so the write below goes to the same scene pool that
    // the handler was bound to.
    Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
    h->delete_function(f);
    EXPECT_EQ(details("onCleanup").size(), 1u);
    // Its field no longer reaches it.
    h->clear_console();
    pool->parseCommand("throw-on-cleanup=1", 0);
    EXPECT_TRUE(records("onDataChange").empty());
}

TEST_F(FrameLifecycle, GuiStatusShowsOptionsByTheBlock) {
    Id f = h->add_function(a, "FrameProbe");
    ASSERT_TRUE(h->set_param(f, "RemoteContainer", "B"));
    h->clear_logs();
    h->clear_console();
    h->gui_status(f);
    std::vector<std::string> shows;
    for (const auto& g : h->gui())
        if (g.call == "evSendGuiParameterShow") shows.push_back(g.name + "=" + std::to_string(g.value));
    // After RemoteContainer is set, RemoteContainer and WhichOther are shown (1) and ConvTableName
    // is hidden (0), in this fixed order.
    EXPECT_EQ(shows, (std::vector<std::string>{"RemoteContainer=1", "WhichOther=1", "ConvTableName=0"}));
    EXPECT_EQ(records("onGuiStatus").size(), 1u);
}

TEST_F(FrameLifecycle, OutsideAnySceneNothingIsWaiting) {
    // No calling instance: the local scene is invalid and never counts as waiting.
    EXPECT_EQ(kestraDataHandler::getInitFT(), 0);
    kestraDataHandler::setInitFT(1);
    EXPECT_EQ(kestraDataHandler::getInitFT(), 0);
    {
        // While the object returned by enter is alive, the calling instance sits in the scene, so
        // setInitFT takes effect and can be cleared again.
        auto inside = h->enter(a, scene);
        EXPECT_EQ(kestraDataHandler::getInitFT(), 0);
        kestraDataHandler::setInitFT(1);
        EXPECT_EQ(kestraDataHandler::getInitFT(), 1);
        kestraDataHandler::setInitFT(0);
        EXPECT_EQ(kestraDataHandler::getInitFT(), 0);
    }
}

}  // namespace
