// The presets of FeedParameter and FeedParamTracker, read from the presets
// file of this test's folder.
#include <cstdlib>
#include <string>

#include "param_host.h"

using namespace param_test;

namespace {

// Before anything reads the configuration: presets come from this folder.
const bool kPresetFolderSet = [] {
    setenv("FT_OBJECTS_DIR", FONTIS_SOURCE_DIR "/tests/control_parameters/presets", 1);
    return true;
}();

bool editorUpdated(const StandIn& h) {
    for (const auto& r : h.gui())
        if (r.call.find("container_editor_update") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(ParamHost, PresetListsShowThePresetNames) {
    ASSERT_TRUE(kPresetFolderSet);
    const auto* list = h->plugin("FeedParameter")->find("PreSets");
    EXPECT_EQ(list->entries, (Strings{"*** Choose Preset ***", "Fade", "Dispatch"}));
    EXPECT_FALSE(list->hidden);
    EXPECT_EQ(h->plugin("FeedParamTracker")->find("PreSets")->entries,
              (Strings{"*** Choose Preset ***", "Shaded", "Fader"}));
}

// Choosing a preset copies its values, updates the editor and sends the
// value again with the new ranges.
TEST_F(ParamHost, ParameterPresetReplacesTargetAndRanges) {
    h->set_geometry(c, "TEXT");
    Id f = add(c, "FeedParameter", {{"FieldName", "v"}, {"paramName", "text"}});
    start();
    write("v=5;");
    EXPECT_EQ(commands().back(), "-1 " + id(c) + "*GEOM*text SET 5");
    setParam(f, "PreSets", "Fade");
    EXPECT_EQ(h->param(f, "paramName"), "kerning");
    EXPECT_EQ(h->param(f, "dataMax"), "10");
    EXPECT_EQ(h->param(f, "valMax"), "1");
    EXPECT_EQ(h->param(f, "clamp"), "1");
    EXPECT_TRUE(editorUpdated(*h));
    EXPECT_EQ(commands().back(), "-1 " + id(c) + "*GEOM*kerning SET 0.5000");

    // Empty cells leave the parameters as they are.
    setParam(f, "PreSets", "Dispatch");
    EXPECT_EQ(h->param(f, "paramType"), "1");
    EXPECT_EQ(h->param(f, "functionName"), "FeedDispatcher");
    EXPECT_EQ(h->param(f, "dataMax"), "10");
}

// "Shader" is no source of the tracker: its type stays; "Scene" is Alpha.
TEST_F(ParamHost, TrackerPresetTypes) {
    Id t = add(c, "FeedParamTracker", {{"FieldName", "t"}, {"paramType", "1"}});
    start();
    setParam(t, "PreSets", "Shaded");
    EXPECT_EQ(h->param(t, "paramType"), "1");
    EXPECT_EQ(h->param(t, "paramName"), "gain");
    setParam(t, "PreSets", "Fader");
    EXPECT_EQ(h->param(t, "paramType"), "2");
    EXPECT_EQ(h->param(t, "paramName"), "alpha");
}
