// The real FeedAlpha, FeedCenter, FeedScale, FeedRotation and FeedScreen
// modules in the stand-in host.
#include <algorithm>
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "fontis/InstanceBlock.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/host_parts.h"

using namespace output_test;
using kestra::host::kClassCenter;
using kestra::host::kClassRotation;
using kestra::host::kClassScaling;
using kestra::host::ParamKind;

namespace {

// Fixture that loads the five transformation modules. countCalls counts recorded host calls of one
// name; the record stays empty unless record_calls is on.
class TransformOutputs : public OutputTest {
protected:
    TransformOutputs() : OutputTest({"FeedAlpha", "FeedCenter", "FeedScale", "FeedRotation", "FeedScreen"}) {}
    int countCalls(const std::string& name) const {
        return static_cast<int>(
            std::count_if(h->calls().begin(), h->calls().end(), [&](const auto& r) { return r.name == name; }));
    }
};

// Expected registration of one parameter: its name, kind, label and default as parameter text.
struct Row {
    const char* name;
    ParamKind kind;
    const char* label;
    const char* defaultText;
};

// Each module sits in the Data folder with type 2, and its own parameters follow the ten host
// ones, at index 10 + i with number 11 + i.
TEST_F(TransformOutputs, RegisterTheirParametersInOrder) {
    struct Plugin {
        const char* name;
        std::vector<Row> rows;
    } const plugins[] = {
        {"FeedAlpha",
         {{"dataMin", ParamKind::Float, "Data Min", "0"},
          {"dataMax", ParamKind::Float, "Data Max", "100"},
          {"valMin", ParamKind::Float, "Value Min", "0"},
          {"valMax", ParamKind::Float, "Value Max", "100"},
          {"clamp", ParamKind::Bool, "Clamp", "0"}}},
        {"FeedCenter",
         {{"Format", ParamKind::Radio, "Format", "6"},
          {"incremental", ParamKind::Bool, "Incremental Change", "0"},
          {"dataMin", ParamKind::Float, "Data Min", "0"},
          {"dataMax", ParamKind::Float, "Data Max", "100"},
          {"centerMin", ParamKind::Float, "Center Min", "0"},
          {"centerMax", ParamKind::Float, "Center Max", "100"},
          {"clamp", ParamKind::Bool, "Clamp", "0"}}},
        {"FeedScale",
         {{"Format", ParamKind::Radio, "Format", "6"},
          {"incremental", ParamKind::Bool, "Incremental Change", "0"},
          {"dataMin", ParamKind::Float, "Data Min", "0"},
          {"dataMax", ParamKind::Float, "Data Max", "100"},
          {"matMin", ParamKind::Float, "Scale Min", "0"},
          {"matMax", ParamKind::Float, "Scale Max", "100"},
          {"clamp", ParamKind::Bool, "Clamp", "0"}}},
        {"FeedRotation",
         {{"Format", ParamKind::Radio, "Format", "2"},
          {"incremental", ParamKind::Bool, "Incremental Change", "0"},
          {"dataMin", ParamKind::Float, "Data Min", "0"},
          {"dataMax", ParamKind::Float, "Data Max", "100"},
          {"rotMin", ParamKind::Float, "Rotation Min", "0"},
          {"rotMax", ParamKind::Float, "Rotation Max", "100"},
          {"clamp", ParamKind::Bool, "Clamp", "0"}}},
        {"FeedScreen",
         {{"PositionFormat", ParamKind::Radio, "Position Format", "3"},
          {"SizeFormat", ParamKind::Radio, "Size Format", "3"},
          {"dataMin", ParamKind::Float, "Data Min", "0"},
          {"dataMax", ParamKind::Float, "Data Max", "100"},
          {"matMin", ParamKind::Float, "Scale Min", "0"},
          {"matMax", ParamKind::Float, "Scale Max", "100"},
          {"clamp", ParamKind::Bool, "Clamp", "0"}}},
    };
    for (const Plugin& plugin : plugins) {
        const kestra::host::PluginClass* cls = h->plugin(plugin.name);
        ASSERT_NE(cls, nullptr) << plugin.name;
        EXPECT_EQ(cls->folder, "Data");
        EXPECT_EQ(cls->type, 2);
        // A function added with no parameters exposes each default as parameter text, which the
        // loop reads back.
        Id f = h->add_function(c, plugin.name);
        for (std::size_t i = 0; i < plugin.rows.size(); ++i) {
            const kestra::host::ParamDef& p = cls->params.at(10 + i);
            EXPECT_EQ(p.name, plugin.rows[i].name) << plugin.name;
            EXPECT_EQ(p.kind, plugin.rows[i].kind) << plugin.name << "." << p.name;
            EXPECT_EQ(p.label, plugin.rows[i].label) << plugin.name << "." << p.name;
            EXPECT_EQ(p.number, static_cast<int>(11 + i)) << plugin.name << "." << p.name;
            EXPECT_EQ(*h->param(f, p.name), plugin.rows[i].defaultText) << plugin.name << "." << p.name;
        }
    }
    // FeedCenter offers the seven axis formats only, without the geographic and sphere entries of
    // FeedPosition.
    EXPECT_EQ(h->plugin("FeedCenter")->find("Format")->entries,
              (std::vector<std::string>{"X", "Y", "Z", "X Y", "X Z", "Y Z", " X Y Z "}));
    // SizeFormat entry 0 disables the size part, so a value then feeds the position alone.
    EXPECT_EQ(h->plugin("FeedScreen")->find("SizeFormat")->entries,
              (std::vector<std::string>{"Disabled", "X", "Y", "X Y"}));
    // FeedAlpha reserves 20 bytes after its parameters; the others nothing.
    EXPECT_EQ(h->plugin("FeedAlpha")->params.back().kind, ParamKind::UserData);
    EXPECT_EQ(h->plugin("FeedAlpha")->params.back().size, 20);
    // Seven parameters after the ten host ones and nothing more: FeedCenter has no trailing user
    // data.
    EXPECT_EQ(h->plugin("FeedCenter")->params.size(), 10u + 7u);
}

// One axis case: module, transformation class, parameters, starting vector, field text, expected
// vector, and whether one redraw follows.
struct AxisCase {
    const char* plugin;
    int code;
    std::vector<std::pair<std::string, std::string>> params;
    Xyz start;
    const char* value;
    Xyz want;
    bool redraw;
};

// Picks the getter for a transformation class; any code other than center or scaling gets the
// rotation getter.
int32_t (*getterOf(int code))(kestra_id, kestra_id*) {
    return code == kClassCenter    ? _api__container_get_center
           : code == kClassScaling ? _api__container_get_scaling
                                   : _api__container_get_rotation;
}
// Setter counterpart of getterOf, with the same fall-through to rotation.
int32_t (*setterOf(int code))(kestra_id, float, float, float) {
    return code == kClassCenter ? _api__set_center : code == kClassScaling ? _api__set_scaling : _api__set_rotation;
}

TEST_F(TransformOutputs, AxisFormatsReplaceTheirAxesOnly) {
    const AxisCase cases[] = {
        // The scale example: the negative x is raised to 0, z keeps its value.
        {"FeedScale", kClassScaling, {{"Format", "3"}}, {1, 1, 3}, "-5 2", {0, 2, 3}, true},
        // A mirrored axis that the value does not name stays mirrored.
        {"FeedScale", kClassScaling, {{"Format", "0"}}, {1, -2, -3}, "-5", {0, -2, -3}, true},
        {"FeedScale", kClassScaling, {{"Format", "6"}}, {1, 1, 1}, "2", {2, 2, 2}, true},
        {"FeedScale", kClassScaling, {{"Format", "6"}}, {1, 1, 1}, "2 -3", {2, 0, 0}, true},
        {"FeedRotation", kClassRotation, {}, {10, 20, 30}, "45", {10, 20, 45}, true},
        {"FeedRotation", kClassRotation, {{"Format", "4"}}, {10, 20, 30}, "1 2", {1, 20, 2}, true},
        {"FeedRotation", kClassRotation, {{"Format", "5"}}, {10, 20, 30}, "7", {10, 7, 7}, true},
        {"FeedCenter", kClassCenter, {{"Format", "1"}}, {1, 2, 3}, "-8", {1, -8, 3}, true},
        {"FeedCenter", kClassCenter, {{"Format", "6"}}, {1, 2, 3}, "4 5 6", {4, 5, 6}, true},
        // Mapped through the common range: 0..10 onto 0..100.
        {"FeedCenter",
         kClassCenter,
         {{"Format", "0"}, {"dataMax", "10"}, {"centerMax", "100"}},
         {0, 0, 0},
         "2.5",
         {25, 0, 0},
         true},
        {"FeedCenter",
         kClassCenter,
         {{"Format", "0"}, {"dataMax", "10"}, {"centerMax", "100"}, {"clamp", "1"}},
         {0, 0, 0},
         "20",
         {100, 0, 0},
         true},
        {"FeedRotation",
         kClassRotation,
         {{"dataMin", "-1"}, {"dataMax", "1"}, {"rotMin", "-180"}, {"rotMax", "180"}},
         {0, 0, 0},
         "0.5",
         {0, 0, 90},
         true},
        // Values that do not fit the format change nothing and ask no redraw.
        {"FeedCenter", kClassCenter, {{"Format", "0"}}, {1, 2, 3}, "3x", {1, 2, 3}, false},
        {"FeedCenter", kClassCenter, {{"Format", "3"}}, {1, 2, 3}, "", {1, 2, 3}, false},
        {"FeedScale", kClassScaling, {{"Format", "6"}}, {1, 1, 1}, "nan", {1, 1, 1}, false},
        {"FeedRotation", kClassRotation, {}, {0, 0, 5}, "1e999", {0, 0, 5}, false},
    };
    int n = 0;
    // A separate container and field per case keep each write confined to that case's module.
    for (const AxisCase& k : cases) {
        SCOPED_TRACE(std::string(k.plugin) + " \"" + k.value + "\"");
        const Id ct = h->add_container(scene, "A" + std::to_string(n));
        const std::string field = "v" + std::to_string(n++);
        setTransformation(ct, getterOf(k.code), setterOf(k.code), k.start);
        auto params = k.params;
        params.emplace_back("FieldName", field);
        add(ct, k.plugin, params);
        // Counted after the add, so only a redraw caused by the write shows up.
        const auto redraws = h->redraws(scene);
        write(field + "=" + k.value + ";");
        expectXyz(transformation(ct, k.code), k.want);
        EXPECT_EQ(h->redraws(scene), redraws + (k.redraw ? 1 : 0));
    }
}

// 5 on 0..10 onto 0..100 gives x 50; raising centerMax to 200 remaps the stored 5 to 100 at once,
// without a new write.
TEST_F(TransformOutputs, RangeChangesShowTheValueAgain) {
    Id f = add(c, "FeedCenter", {{"FieldName", "x"}, {"Format", "0"}, {"dataMax", "10"}, {"centerMax", "100"}});
    write("x=5;");
    expectXyz(transformation(c, kClassCenter), {50, 0, 0});
    setParam(f, "centerMax", "200");
    expectXyz(transformation(c, kClassCenter), {100, 0, 0});
    // The format applies from the next value on.
    setParam(f, "Format", "1");
    expectXyz(transformation(c, kClassCenter), {100, 0, 0});
    // After the switch to Y, 1 maps to 20 on y, while x keeps the 100 set under the old format.
    write("x=1;");
    expectXyz(transformation(c, kClassCenter), {100, 20, 0});
}

// Each module starts at (1, 1, 1) with Format 0 adding onto x: two writes of 2 give 1 + 2 + 2 = 5.
TEST_F(TransformOutputs, IncrementalAddsOnlyWrittenValues) {
    struct Case {
        const char* plugin;
        int code;
        const char* range;
    } const cases[] = {{"FeedCenter", kClassCenter, "centerMax"},
                       {"FeedScale", kClassScaling, "matMax"},
                       {"FeedRotation", kClassRotation, "rotMax"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.plugin);
        const Id ct = h->add_container(scene, k.plugin);
        setTransformation(ct, getterOf(k.code), setterOf(k.code), {1, 1, 1});
        const std::string field = std::string("inc") + k.plugin;
        Id f = add(ct, k.plugin, {{"FieldName", field}, {"Format", "0"}, {"incremental", "1"}});
        write(field + "=2;");
        write(field + "=2;");
        expectXyz(transformation(ct, k.code), {5, 1, 1});
        // Showing the value again adds nothing: range edits, a new binding,
        // loading the scene and its frames.
        setParam(f, "dataMax", "200");
        setParam(f, k.range, "200");
        setParam(f, "FieldName", field);
        h->load(scene);
        h->run_frames(2);
        expectXyz(transformation(ct, k.code), {5, 1, 1});
        // A new value is mapped with the edited range: 0..200 onto 0..200.
        write(field + "=3;");
        // x goes from 5 to 5 + 3 = 8.
        expectXyz(transformation(ct, k.code), {8, 1, 1});
    }
}

TEST_F(TransformOutputs, IncrementalIgnoresRefreshesOfOtherHandlers) {
    // A neighbour on the same field shows the value again to every handler of
    // the field when its parameters change.
    add(c, "FeedCenter", {{"FieldName", "shared"}, {"Format", "0"}, {"incremental", "1"}});
    h->add_part(c, "ALPHA");
    Id alpha = add(c, "FeedAlpha", {{"FieldName", "shared"}});
    write("shared=2;");
    // These range edits make the alpha deliver 2 again to every handler on the field, FeedCenter
    // included; the center must stay at 2 and not gain it again.
    setParam(alpha, "dataMax", "50");
    setParam(alpha, "valMax", "50");
    expectXyz(transformation(c, kClassCenter), {2, 0, 0});
    // The alpha's own range, 0..50 onto 0..50, maps 2 to 2.
    EXPECT_FLOAT_EQ(h->alpha(c)->value, 2);
}

TEST_F(TransformOutputs, SyncTakesTheOtherInstancesParametersWithoutAdding) {
    // As the same plug-in in another element of an array receives them.
    Id source = add(c, "FeedCenter",
                    {{"FieldName", "a"},
                     {"Format", "1"},
                     {"dataMax", "10"},
                     {"centerMax", "100"},
                     {"incremental", "1"},
                     {"clamp", "1"}});
    const Id d = h->add_container(scene, "D");
    Id target = add(d, "FeedCenter", {{"FieldName", "b"}, {"Format", "1"}, {"incremental", "1"}});
    write("b=2;");
    expectXyz(transformation(d, kClassCenter), {0, 2, 0});
    // Each function's handler lives in its InstanceBlock; the sync runs inside the target's
    // context, which lasts for the enclosing block.
    auto* sourceHandler = static_cast<InstanceBlock*>(h->block(source))->handler;
    auto* targetHandler = static_cast<InstanceBlock*>(h->block(target))->handler;
    {
        auto context = h->enter(target);
        targetHandler->onSyncParams(sourceHandler);
    }
    for (const char* name : {"Format", "incremental", "dataMax", "centerMax", "clamp"})
        EXPECT_EQ(*h->param(target, name), *h->param(source, name)) << name;
    expectXyz(transformation(d, kClassCenter), {0, 2, 0});  // shown again: nothing added
    write("b=2;");                                          // the copied range maps the next value
    // y was 2; the copied range maps the new 2 onto 20, so y becomes 22.
    expectXyz(transformation(d, kClassCenter), {0, 22, 0});
}

// Format 3 is X Y: x at 1 + (-3) is held at 0, y at 1 + 0.5 becomes 1.5, and z stays at 1.
TEST_F(TransformOutputs, IncrementalScaleStaysAtZeroOrAbove) {
    setTransformation(c, _api__container_get_scaling, _api__set_scaling, {1, 1, 1});
    add(c, "FeedScale", {{"FieldName", "s"}, {"Format", "3"}, {"incremental", "1"}});
    write("s=-3 0.5;");
    expectXyz(transformation(c, kClassScaling), {0, 1.5f, 1});
}

// Three modules bound to one field each take the same 4 by their own format: the center on all
// three axes, the scale on x only, the rotation on z only.
TEST_F(TransformOutputs, CentreScaleAndRotationWorkTogether) {
    add(c, "FeedCenter", {{"FieldName", "t"}, {"Format", "6"}});
    add(c, "FeedScale", {{"FieldName", "t"}, {"Format", "0"}});
    add(c, "FeedRotation", {{"FieldName", "t"}, {"Format", "2"}});
    write("t=4;");
    expectXyz(transformation(c, kClassCenter), {4, 4, 4});
    expectXyz(transformation(c, kClassScaling), {4, 1, 1});
    expectXyz(transformation(c, kClassRotation), {0, 0, 4});
}

// With the default identity range, 42 and 150 pass through. After 0..1 onto 0..100 with clamp, the
// stored 150 becomes 15000, clamped to 100, and 0.25 becomes 25.
TEST_F(TransformOutputs, AlphaTakesTheMappedNumber) {
    h->add_part(c, "ALPHA");
    Id f = add(c, "FeedAlpha", {{"FieldName", "a"}});
    const auto redraws = h->redraws(scene);
    write("a=42;");
    EXPECT_FLOAT_EQ(h->alpha(c)->value, 42);
    write("a=150;");  // the default range passes values through
    EXPECT_FLOAT_EQ(h->alpha(c)->value, 150);
    setParam(f, "dataMax", "1");
    setParam(f, "clamp", "1");  // every parameter maps the value again
    EXPECT_FLOAT_EQ(h->alpha(c)->value, 100);
    write("a=0.25;");
    EXPECT_FLOAT_EQ(h->alpha(c)->value, 25);
    write("a=abc;");  // no number: nothing changes
    EXPECT_FLOAT_EQ(h->alpha(c)->value, 25);
    // None of these alpha changes asks for a scene redraw.
    EXPECT_EQ(h->redraws(scene), redraws);
}

// Without an ALPHA part the module makes no set-alpha call, and no alpha appears on the container.
TEST_F(TransformOutputs, AlphaLeavesAContainerWithoutAlphaAlone) {
    add(c, "FeedAlpha", {{"FieldName", "a"}});
    // Recording only around the write means countCalls sees only the calls the write caused.
    h->record_calls(true);
    write("a=42;");
    h->record_calls(false);
    EXPECT_EQ(h->alpha(c), nullptr);
    EXPECT_EQ(countCalls("_api__set_alpha"), 0);
}

// Each case lists the exact commands expected. Position (2, 0) with "5" is Y only: it asks the
// host first and keeps x 7 from the answer "7 8", sending SET 7 5. With (1, 1) and "5\t6", a tab
// separates the numbers too: position X 5 keeps y 8, and size X 6 keeps height 4.
TEST_F(TransformOutputs, ScreenSetsPositionAndSizeThroughCommands) {
    struct Case {
        int positionFormat, sizeFormat;
        const char* value;
        std::vector<std::string> commands;  // "#C" stands for the container
    } const cases[] = {
        {3,
         3,
         "10 20 30 40",
         {"0 #C*TRANSFORMATION*SCREEN_POSITION GET", "0 #C*TRANSFORMATION*SCREEN_POSITION SET 10.000000 20.000000",
          "0 #C*TRANSFORMATION*SCREEN_SIZE GET", "0 #C*TRANSFORMATION*SCREEN_SIZE SET 30.000000 40.000000"}},
        {0,
         3,
         "30 40",
         {"0 #C*TRANSFORMATION*SCREEN_SIZE GET", "0 #C*TRANSFORMATION*SCREEN_SIZE SET 30.000000 40.000000"}},
        // y only: x comes from the host's answer.
        {2,
         0,
         "5",
         {"0 #C*TRANSFORMATION*SCREEN_POSITION GET", "0 #C*TRANSFORMATION*SCREEN_POSITION SET 7.000000 5.000000"}},
        {1,
         1,
         "5\t6",
         {"0 #C*TRANSFORMATION*SCREEN_POSITION GET", "0 #C*TRANSFORMATION*SCREEN_POSITION SET 5.000000 8.000000",
          "0 #C*TRANSFORMATION*SCREEN_SIZE GET", "0 #C*TRANSFORMATION*SCREEN_SIZE SET 6.000000 4.000000"}},
        // The value ends before the size: nothing more is sent.
        {3,
         3,
         "1 2",
         {"0 #C*TRANSFORMATION*SCREEN_POSITION GET", "0 #C*TRANSFORMATION*SCREEN_POSITION SET 1.000000 2.000000"}},
        {3, 3, "", {}},
        {0, 0, "1 2", {}},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        const Id ct = h->add_container(scene, "S" + std::to_string(n));
        const std::string field = "s" + std::to_string(n++);
        // Known starting values: position (7, 8), size (3, 4).
        ASSERT_EQ(h->send_command("0 #" + std::to_string(ct) + "*TRANSFORMATION*SCREEN_POSITION SET 7 8").result, 1);
        ASSERT_EQ(h->send_command("0 #" + std::to_string(ct) + "*TRANSFORMATION*SCREEN_SIZE SET 3 4").result, 1);
        add(ct, "FeedScreen",
            {{"FieldName", field},
             {"PositionFormat", std::to_string(k.positionFormat)},
             {"SizeFormat", std::to_string(k.sizeFormat)}});
        h->clear_logs();
        const auto redraws = h->redraws(scene);
        write(field + "=" + k.value + ";");
        std::vector<std::string> want;
        // #C in the expected texts becomes this case's container id.
        for (std::string w : k.commands) want.push_back(w.replace(w.find("#C"), 2, "#" + std::to_string(ct)));
        EXPECT_EQ(commands(), want);
        // Screen changes go through commands only and never ask for a redraw.
        EXPECT_EQ(h->redraws(scene), redraws);
    }
}

// The other container's write leaves 1 99 as the last answer. When this container's position GET
// fails, no position SET follows, but the size part still queries and sets 30 40.
TEST_F(TransformOutputs, ScreenSendsNoSetAfterAFailedQuery) {
    const std::string id = std::to_string(c);
    ASSERT_EQ(h->send_command("0 #" + id + "*TRANSFORMATION*SCREEN_POSITION SET 7 8").result, 1);
    // Another container answered last: its numbers must not leak into this one.
    const Id other = h->add_container(scene, "Other");
    ASSERT_EQ(h->send_command("0 #" + std::to_string(other) + "*TRANSFORMATION*SCREEN_POSITION SET 99 99").result, 1);
    add(other, "FeedScreen", {{"FieldName", "o"}, {"SizeFormat", "0"}, {"PositionFormat", "1"}});
    write("o=1;");
    add(c, "FeedScreen", {{"FieldName", "p"}, {"PositionFormat", "1"}});
    h->set_command_failure(
        [](const std::string& text) { return text.find("SCREEN_POSITION GET") != std::string::npos; });
    h->clear_logs();
    // 5 is meant for position X; 30 40 go to the size, whose default format is X Y.
    write("p=5 30 40;");
    EXPECT_EQ(commands(), (std::vector<std::string>{
                              "0 #" + id + "*TRANSFORMATION*SCREEN_POSITION GET",
                              "0 #" + id + "*TRANSFORMATION*SCREEN_SIZE GET",
                              "0 #" + id + "*TRANSFORMATION*SCREEN_SIZE SET 30.000000 40.000000",
                          }));
    // The failed position query is logged with result 0.
    EXPECT_EQ(h->commands().front().result, 0);
    h->set_command_failure(nullptr);
    // Position still reads 7 8, so neither the failed query nor the other container's numbers
    // reached it.
    EXPECT_EQ(h->send_command("0 #" + id + "*TRANSFORMATION*SCREEN_POSITION GET").answer, "7 8");
}

// 0..1 onto 0..1920 maps 0.5 to 960 and 0.25 to 480; matMax 100 remaps the stored values to 50 and
// 25.
TEST_F(TransformOutputs, ScreenMapsWithItsRange) {
    Id f = add(c, "FeedScreen", {{"FieldName", "m"}, {"SizeFormat", "0"}, {"dataMax", "1"}, {"matMax", "1920"}});
    write("m=0.5 0.25;");
    const std::string pos = "0 #" + std::to_string(c) + "*TRANSFORMATION*SCREEN_POSITION GET";
    EXPECT_EQ(h->send_command(pos).answer, "960 480");
    setParam(f, "matMax", "100");  // a range change sends the value again
    EXPECT_EQ(h->send_command(pos).answer, "50 25");
    write("m=x 1;");  // no number: no SET
    EXPECT_EQ(h->send_command(pos).answer, "50 25");
}

TEST_F(TransformOutputs, ConfiguredFromASceneFileWithTheValueAlreadyThere) {
    // The value is there before the instances exist: the first delivery at
    // binding comes before the ranges are set and must still map correctly.
    add(c, "FeedCenter", {{"FieldName", "level"}});  // the field exists while someone watches it
    write("level=5;");
    std::string error;
    const Id s = h->load_scene_text(R"({ "scene": "Show/Levels",
      "containers": [ { "name": "Bar",
        "functions": [ { "plugin": "FeedScale",
                         "params": { "FieldName": "level", "Format": 1, "dataMax": 10, "matMax": 4 } },
                       { "plugin": "FeedCenter",
                         "params": { "FieldName": "level", "Format": 1, "incremental": true } } ] } ] })",
                                    &error);
    // kNone means the scene text was rejected; the error text is printed with the failure.
    ASSERT_NE(s, kNone) << error;
    h->run_frames(2);
    const Id bar = h->find_container(s, "Bar");
    // Scale Format 1 with 0..10 onto 0..4 maps the 5 already present to y 2, although that
    // delivery comes before the ranges are set.
    expectXyz(transformation(bar, kClassScaling), {1, 2, 1});
    expectXyz(transformation(bar, kClassCenter), {0, 0, 0});  // a binding adds nothing
    {
        // In the scene's context with no function, level=5 arrives as a new value: the incremental
        // center adds 5 to y, while the scale maps 5 to the same 2.
        auto context = h->enter(kNone, s);
        IDataHandlerImpl::getFontis(static_cast<int>(s), false)->parseCommand("level=5;", 0);
    }
    expectXyz(transformation(bar, kClassScaling), {1, 2, 1});
    expectXyz(transformation(bar, kClassCenter), {0, 5, 0});
}

}  // namespace
