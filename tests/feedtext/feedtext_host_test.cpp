// The real FeedText module in the stand-in host: registration, the value
// reaching the text geometry, rebuilds, parameter changes, GUI status,
// parameter sync and the failure paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FeedTextParams.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/InstanceBlock.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/stand_in.h"
#include "test_support/scene_test.h"

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::ParamKind;
using kestra::host::StandIn;

namespace {

// KESTRA_CODE packs four characters into one code. Dispatched with data 1, this code turns
// RebuildNow on.
constexpr std::uint64_t kRebuild = KESTRA_CODE('R', 'B', 'L', 'D');

// SceneTest with the FeedText plug-in and the scene Show/Score. SetUp gives c a TEXT geometry, so
// a FeedText added to c has a text to write into.
class FeedTextHost : public test_support::SceneTest {
protected:
    FeedTextHost() : SceneTest({"FeedText"}, "Show/Score") {}
    void SetUp() override {
        SceneTest::SetUp();
        h->set_geometry(c, "TEXT");
    }

    // A FeedText instance on container `on`, with parameters set as the editor does.
    Id feedText(Id on, const test_support::Params& params) { return add(on, "FeedText", params); }
    // Reads the text parameter of the container's geometry. It is "<unset>" while nothing has been
    // written there.
    std::string text(Id container) const { return geometryText(container, "text"); }
    // Typed view of the instance's parameter block, used to check the layout the module reads.
    feedtext::FeedTextParams* params(Id f) const { return SceneTest::params<feedtext::FeedTextParams>(f); }
};

// The count 10 + 20 + 1 is the ten leading parameters, twenty of the plug-in's own, and one
// user-data block, which must come last with the size the module declares.
TEST_F(FeedTextHost, RegistersItsParametersInOrder) {
    const kestra::host::PluginClass* cls = h->plugin("FeedText");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_EQ(cls->type, 2);
    EXPECT_NE(cls->info.at("info").find("4. The plugin Prefix and Suffix will be added to the trimmed result. \n"),
              std::string::npos);
    // Names, labels, kinds, defaults and limits of every parameter:
    // tests/registration/golden/FeedText.txt.
    // Nine common parameters and the handler pointer come first.
    ASSERT_EQ(cls->params.size(), 10 + 20 + 1);
    EXPECT_EQ(cls->params.back().kind, ParamKind::UserData);
    EXPECT_EQ(cls->params.back().size, feedtext::kUserDataSize);
}

// Editor strings land in the typed fields. Number "-3" becomes the int -3, and ConvertCase "Word"
// becomes 3.
TEST_F(FeedTextHost, ParameterLayoutMatchesTheHostsBlock) {
    Id f = feedText(c, {{"Prefix", "p"},
                        {"Until", "u"},
                        {"Number", "-3"},
                        {"LinesRange", "4-5"},
                        {"ConvertCase", "Word"},
                        {"UseUnicodeConv", "1"}});
    const feedtext::FeedTextParams* p = params(f);
    EXPECT_STREQ(p->Prefix, "p");
    EXPECT_STREQ(p->Until, "u");
    EXPECT_EQ(p->Number, -3);
    EXPECT_STREQ(p->LinesRange, "4-5");
    EXPECT_EQ(p->ConvertCase, 3);
    EXPECT_EQ(p->UseUnicodeConv, 1);
}

// A pool write updates the text and redraws the scene once without rebuilding. After the rebuild
// code, each write also rebuilds the geometry once.
TEST_F(FeedTextHost, PoolValueReachesTheTextGeometry) {
    Id f = feedText(c, {{"FieldName", "score"}, {"Prefix", "["}, {"Suffix", "]"}});
    h->load(scene);
    h->run_frames(1);
    const Id geometry = geometryOf(c);

    std::int64_t redraws = h->redraws(scene);
    const std::int64_t rebuilds = h->rebuilds(geometry);
    write("score=3;");
    EXPECT_EQ(text(c), "[3]");
    EXPECT_EQ(h->redraws(scene), redraws + 1);
    EXPECT_EQ(h->rebuilds(geometry), rebuilds);

    // 'RBLD' with data 1: every later value rebuilds the geometry.
    h->dispatch(f, kRebuild, 1);
    EXPECT_EQ(params(f)->RebuildNow, 1);
    // RebuildNow is written back to the host's parameter too, so the editor and the block agree.
    EXPECT_EQ(*h->param(f, "RebuildNow"), "1");
    redraws = h->redraws(scene);
    write("score=4;");
    EXPECT_EQ(text(c), "[4]");
    EXPECT_EQ(h->rebuilds(geometry), rebuilds + 1);
    EXPECT_EQ(h->redraws(scene), redraws + 1);

    // Other codes change nothing; a code with high bits set is no code.
    h->dispatch(f, kRebuild | (std::uint64_t{1} << 32), 0);
    h->dispatch(f, KESTRA_CODE('X', 'Y', 'Z', 'W'), 0);
    EXPECT_EQ(params(f)->RebuildNow, 1);

    // A parameter change shows the current value again with the new settings.
    ASSERT_TRUE(h->set_param(f, "Prefix", "Score: "));
    EXPECT_EQ(text(c), "Score: 4]");
    ASSERT_TRUE(h->set_param(f, "ConvertCase", "2"));
    ASSERT_TRUE(h->set_param(f, "Suffix", " pts"));
    EXPECT_EQ(text(c), "SCORE: 4 PTS");
}

// Scene-file values may be padded names, so "  Upper  " selects upper case. Number -1 picks
// "12:34", the last of the two '|' entries, which is then wrapped in the prefix and suffix.
TEST_F(FeedTextHost, ConfiguredFromASceneFile) {
    std::string error;
    const Id board = h->load_scene_text(R"({ "scene": "Show/Board",
      "containers": [
        { "name": "Home", "geometry": { "type": "TEXT", "params": { "text": "-" } },
          "functions": [ { "plugin": "FeedText",
                           "params": { "FieldName": "home", "ConvertCase": "  Upper  " } } ] },
        { "name": "Clock", "geometry": { "type": "TEXT", "params": { "text": "--:--" } },
          "functions": [ { "plugin": "FeedText",
                           "params": { "FieldName": "clock", "Prefix": "[", "Suffix": "]",
                                       "TrimOptions": true, "ChooseEntry": true, "Delimiter": "|",
                                       "Number": -1 } } ] } ] })",
                                        &error);
    ASSERT_NE(board, kNone) << error;
    h->run_frames(1);
    const Id home = h->find_container(board, "Home"), clock = h->find_container(board, "Clock");
    EXPECT_EQ(text(home), "-");  // no value yet
    {
        // parseCommand runs inside the board's host context and reaches the board's data handler
        // directly.
        auto context = h->enter(kNone, board);
        IDataHandlerImpl::getFontis(static_cast<int>(board), false)->parseCommand("home=Lions;clock=1st|12:34;", 0);
    }
    EXPECT_EQ(text(home), "LIONS");
    EXPECT_EQ(text(clock), "[12:34]");
}

// A new instance bound to a field that already has a value shows it at once, without a new write.
TEST_F(FeedTextHost, CurrentValueIsShownByANewInstance) {
    feedText(c, {{"FieldName", "title"}});
    write("title=Final;");
    Id d = h->add_container(scene, "D");
    h->set_geometry(d, "TEXT");
    feedText(d, {{"FieldName", "title"}, {"ConvertCase", "2"}});
    EXPECT_EQ(text(d), "FINAL");
    // Loading the scene binds again and shows the value once more.
    h->load(scene);
    h->run_frames(1);
    EXPECT_EQ(text(d), "FINAL");
}

// ConvertCase 2 with UseUnicodeConv upper-cases ü and é as well as ASCII letters.
TEST_F(FeedTextHost, UnicodeCaseUsesTheCaseTable) {
    // No plug-in has read the configuration: the table is read for the conversion.
    feedText(c, {{"FieldName", "city"}, {"ConvertCase", "2"}, {"UseUnicodeConv", "1"}});
    write("city=zürich.été;");
    EXPECT_EQ(text(c), "ZÜRICH.ÉTÉ");
}

// Each é is two UTF-8 bytes, so "x" plus 40000 é is 80001 bytes. The shown text is cut to 65535
// bytes, "x" plus 32767 whole é, because 65536 bytes would end inside one character.
TEST_F(FeedTextHost, LongValuesAreCutOnACharacterBoundary) {
    feedText(c, {{"FieldName", "long"}, {"Prefix", "x"}});
    std::string value;
    for (int i = 0; i < 40000; ++i) value += "é";  // 80000 bytes, plus the prefix
    write("long=" + value + ";");
    const std::string shown = text(c);
    EXPECT_EQ(shown.size(), 65535u);  // 65536 would split the last character
    EXPECT_EQ(shown, "x" + value.substr(0, 65534));
}

// Only switches that are on show their value fields: Until stays hidden because RemoveUntil is
// off, while From shows. With TrimOptions off and ConvertCase Lower, only UseUnicodeConv stays
// visible.
TEST_F(FeedTextHost, GuiStatusShowsTheSubOptionsInOrder) {
    Id f = feedText(c, {{"TrimOptions", "1"}, {"RemoveFrom", "1"}, {"ChooseLines", "1"}});
    h->clear_logs();
    h->gui_status(f);
    std::vector<std::pair<std::string, int>> shown;
    for (const auto& r : h->gui())
        if (r.instance == f && r.call == "evSendGuiParameterShow") shown.emplace_back(r.name, r.value);
    const std::vector<std::pair<std::string, int>> expected = {
        // the frame's three first
        {"RemoteContainer", 0}, {"WhichOther", 0},  {"ConvTableName", 0}, {"Empty", 1},
        {"RemoveUntil", 1},     {"Until", 0},       {"RemoveFrom", 1},    {"From", 1},
        {"ChooseEntry", 1},     {"Delimiter", 0},   {"Number", 0},        {"ChooseBytes", 1},
        {"Range", 0},           {"ChooseLines", 1}, {"LinesRange", 1},    {"UseUnicodeConv", 0}};
    EXPECT_EQ(shown, expected);

    ASSERT_TRUE(h->set_param(f, "TrimOptions", "0"));
    ASSERT_TRUE(h->set_param(f, "ConvertCase", "Lower"));
    h->clear_logs();
    h->gui_status(f);
    int visible = 0;
    for (const auto& r : h->gui())
        if (r.instance == f && r.call == "evSendGuiParameterShow" && r.value) {
            ++visible;
            EXPECT_EQ(r.name, "UseUnicodeConv");
        }
    EXPECT_EQ(visible, 1);
}

// onSyncParams copies the source's settings but keeps the target's FieldName. Target therefore
// shows its own b field: "p|q" with entry 2 upper-cased and wrapped gives "<Q>".
TEST_F(FeedTextHost, SyncTakesOverTheOtherInstancesParameters) {
    Id d = h->add_container(scene, "D");
    h->set_geometry(d, "TEXT");
    Id source = feedText(c, {{"FieldName", "a"},
                             {"Prefix", "<"},
                             {"Suffix", ">"},
                             {"ConvertCase", "2"},
                             {"TrimOptions", "1"},
                             {"ChooseEntry", "1"},
                             {"Delimiter", "|"},
                             {"Number", "2"}});
    Id target = feedText(d, {{"FieldName", "b"}});
    write("a=x|y;b=p|q;");
    EXPECT_EQ(text(c), "<Y>");
    EXPECT_EQ(text(d), "p|q");

    auto* sourceHandler = static_cast<InstanceBlock*>(h->block(source))->handler;
    auto* targetHandler = static_cast<InstanceBlock*>(h->block(target))->handler;
    {
        auto context = h->enter(target);
        targetHandler->onSyncParams(sourceHandler);
    }
    EXPECT_EQ(*h->param(target, "Prefix"), "<");
    EXPECT_EQ(*h->param(target, "Delimiter"), "|");
    EXPECT_EQ(*h->param(target, "Number"), "2");
    // Shown again at once, on its own container through its own binding.
    EXPECT_EQ(text(d), "<Q>");
    EXPECT_EQ(text(c), "<Y>");
    EXPECT_NE(params(source)->Prefix, params(target)->Prefix);  // texts copied, not shared
}

// With IsOther and PARENT, a top-level container finds no container. The value is dropped and the
// scene is not redrawn.
TEST_F(FeedTextHost, NoContainerToActOnDropsTheValue) {
    // The parent of a top-level container does not exist.
    feedText(c, {{"FieldName", "v"}, {"IsOther", "1"}, {"WhichOther", "PARENT"}});
    const std::int64_t redraws = h->redraws(scene);
    write("v=1;");
    EXPECT_EQ(text(c), "<unset>");
    EXPECT_EQ(h->redraws(scene), redraws);
}

// The child without geometry writes into its parent c. The CUBE container gets no text. Each write
// still counts a redraw, so the scene is redrawn twice.
TEST_F(FeedTextHost, OtherContainerAndMissingTextGeometry) {
    Id child = h->add_container(c, "Child");  // no geometry
    feedText(child, {{"FieldName", "v"}, {"IsOther", "1"}, {"WhichOther", "PARENT"}});
    Id plain = h->add_container(scene, "Plain");
    h->set_geometry(plain, "CUBE");
    feedText(plain, {{"FieldName", "v"}});
    const std::int64_t redraws = h->redraws(scene);
    write("v=7;");
    EXPECT_EQ(text(c), "7");            // the parent's text geometry
    EXPECT_EQ(text(plain), "<unset>");  // nothing to write into, but still redrawn
    EXPECT_EQ(h->redraws(scene), redraws + 2);
}

// Deleting the function releases its field binding, so later writes leave the last shown text in
// place.
TEST_F(FeedTextHost, DeletedInstancesReleaseTheirBinding) {
    Id f = feedText(c, {{"FieldName", "gone"}});
    write("gone=1;");
    EXPECT_EQ(text(c), "1");
    h->delete_function(f);
    write("gone=2;");  // nobody listens any more
    EXPECT_EQ(text(c), "1");
}

}  // namespace
