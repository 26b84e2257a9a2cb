// The FT_COMMAND channel: pool commands written into the host's shared
// memory (scene, global and distributed maps) by any client.
#include <fstream>

#include "fontis/IDataHandlerImpl.h"
#include "pool_test_support.h"

using namespace pool_test;

namespace {

// One pool per scene, so a command that lands in the wrong scene shows.
const bool kPerScenePools = [] {
    std::ofstream("Fontis.ini") << "MultiFontis=1\n";
    IDataHandlerImpl::init();
    return IDataHandlerImpl::IsMultiFontis() == 1;
}();

class CommandChannelTest : public PoolTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kPerScenePools);
        PoolTest::SetUp();
        sceneMap = h->shared_memory(scene);
        declare({"qa", "qb", "qc", "qd", "qe", "qf"});
    }
    void command(Id map, const std::string& text) {
        ASSERT_TRUE(h->write_shared_memory(map, "FT_COMMAND", text));
        h->deliver_shared_memory_notices();
    }
    Id sceneMap = kestra::host::kNone;
};

}  // namespace

TEST_F(CommandChannelTest, KeysExistInEveryScopeAtInstanceStart) {
    for (Id map : {sceneMap, h->global_shared_memory(), h->distributed_shared_memory()}) {
        EXPECT_EQ(h->shared_memory_text(map, "FT_COMMAND").value_or("(missing)"), "");
        EXPECT_EQ(h->shared_memory_text(map, "FT_ANSWER").value_or("(missing)"), "");
    }
}

// Commands and the quote rules, in the scene scope and (switched on) the
// global and distributed scopes.
TEST_F(CommandChannelTest, CommandsAndQuoteRules) {
    set("trackMachine", "1");
    set("trackGlobal", "1");
    struct Case {
        int scope;  // 0 scene, 1 global, 2 distributed
        const char* value;
        const char* request;
        const char* answer;
    };
    const Case cases[] = {
        {0, "FT_SET qa=1", "qa", "qa=1;\n"},
        {0, "qa=2", "qa", "qa=2;\n"},
        {1, "qa=3;qb=4", "qa;qb", "qa=3;\nqb=4;\n"},
        // Two apostrophes on each side reach the parser as a pair of double quotes.
        {0, "qb=''hi''", "qb", "qb=hi;\n"},
        {2, "qb=''a,b;c''", "qb", "qb=a,b;c;\n"},
        // Backslash-apostrophe is one double quote; at the end the text is one shorter.
        {0, "qc=x\\'", "qc", "qc=x\";\n"},
        {0, "qd=\\'\\'in\\'\\'", "qd", "qd=in;\n"},
        // Three apostrophes: two double quotes and an apostrophe.
        {1, "qd='''", "qd", "qd=';\n"},
        {0, "FT_COPY qe=qa", "qe", "qe=3;\n"},
        {2, "FT_LINK qf=qa", "qf", "qf=3;\n"},
        {0, "qa=9", "qf", "qf=9;\n"},
    };
    const Id maps[] = {sceneMap, h->global_shared_memory(), h->distributed_shared_memory()};
    const auto redraws = h->redraws(scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        command(maps[c.scope], c.value);
        EXPECT_EQ(query(fontis, c.request), c.answer);
    }
    EXPECT_EQ(h->redraws(scene), redraws) << "the channel never redraws";
}

TEST_F(CommandChannelTest, GetAnswersInTheSameScope) {
    set("trackMachine", "1");
    command(sceneMap, "qa=1;qb=''x y''");
    command(sceneMap, "FT_GET qa;qb");
    EXPECT_EQ(h->shared_memory_text(sceneMap, "FT_ANSWER").value_or("(missing)"), "qa=1;\nqb=x y;\n");
    command(h->global_shared_memory(), "FT_GET qa");
    EXPECT_EQ(h->shared_memory_text(h->global_shared_memory(), "FT_ANSWER").value_or("(missing)"), "qa=1;\n");
}

TEST_F(CommandChannelTest, ScopesFollowTheirTrackSwitches) {
    command(h->global_shared_memory(), "qa=global");
    command(h->distributed_shared_memory(), "qa=distributed");
    EXPECT_EQ(query(fontis, "qa"), "qa=;\n") << "only trackScene is on";
    set("trackScene", "0");
    command(sceneMap, "qa=scene");
    EXPECT_EQ(query(fontis, "qa"), "qa=;\n");
    set("trackScene", "1");
    command(sceneMap, "qa=scene");
    EXPECT_EQ(query(fontis, "qa"), "qa=scene;\n");
}

TEST_F(CommandChannelTest, BeforeTheFirstFrameACommandReachesItsOwnScene) {
    const Id other_scene = h->create_scene("Show/Other");
    const Id other = h->add_function(other_scene, "Fontis");
    std::string text = "string:own=other";
    command(h->shared_memory(other_scene), text);
    EXPECT_EQ(query(other, "own"), "own=other;\n");
    EXPECT_EQ(query(fontis, "own"), "");
}

TEST_F(CommandChannelTest, CleanUpUnregistersTheNotices) {
    set("trackMachine", "1");
    auto registered = [&](Id instance) {
        int n = 0;
        for (const auto& r : h->shared_memory_registrations()) n += r.instance == instance;
        return n;
    };
    EXPECT_EQ(registered(fontis), 2);
    h->record_calls(true);
    h->delete_function(fontis);
    h->record_calls(false);
    int unregistered = 0;
    for (const auto& c : h->calls()) unregistered += c.name == "_api__shared_memory_unregister_changed_callback";
    EXPECT_EQ(unregistered, 2);
    EXPECT_EQ(registered(fontis), 0);
    command(sceneMap, "qa=after");  // nobody left to call
}
