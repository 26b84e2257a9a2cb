// The real FeedPosition and FeedWPosition modules in the stand-in host.
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "kestra/host_parts.h"

using namespace output_test;
using kestra::host::kClassPosition;

namespace {

// Fixture that loads both position modules; position and place read and write a container's
// position through the fixture's generic transformation helpers, with the position getter and
// setter pair.
class PositionOutputs : public OutputTest {
protected:
    PositionOutputs() : OutputTest({"FeedPosition", "FeedWPosition"}) {}
    Xyz position(Id ct) const { return transformation(ct, kClassPosition); }
    void place(Id ct, Xyz v) { setTransformation(ct, _api__container_get_position, _api__set_position, v); }
};

TEST_F(PositionOutputs, RegistersItsParameters) {
    const kestra::host::PluginClass* cls = h->plugin("FeedPosition");
    ASSERT_NE(cls, nullptr);
    // Ten host parameters come first, so the module's own 21 begin at index 10 and are checked by
    // name, in order.
    ASSERT_EQ(cls->params.size(), 10u + 21u);
    const char* names[] = {"Format",  "incremental", "radius", "separate", "dataMin", "dataMax", "posMin",
                           "posMax",  "xMin",        "xMax",   "posXMin",  "posXMax", "yMin",    "yMax",
                           "posYMin", "posYMax",     "zMin",   "zMax",     "posZMin", "posZMax", "clamp"};
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(cls->params[10 + i].name, names[i]);
    EXPECT_EQ(cls->find("radius")->label, "Sphere Radius");
    EXPECT_EQ(cls->find("posZMax")->label, "Z Position Max");
    // The Format entries are compared as exact strings, including the spaces around X Y Z; the
    // entry index is what the cases below pass as Format.
    EXPECT_EQ(cls->find("Format")->entries,
              (std::vector<std::string>{"X", "Y", "Z", "X Y", "X Z", "Y Z", " X Y Z ", "LL", "LLZ", "Sphere"}));
    const kestra::host::PluginClass* w = h->plugin("FeedWPosition");
    ASSERT_NE(w, nullptr);
    // FeedWPosition adds just one parameter after the ten host ones, its format radio, whose entry
    // 0 reads longitude first and entry 1 latitude first.
    ASSERT_EQ(w->params.size(), 11u);
    EXPECT_EQ(w->params[10].name, "format");
    EXPECT_EQ(w->params[10].entries, (std::vector<std::string>{" Long Lat [Altitude] ", " Lat Long [Altitude] "}));
}

// One placement case: extra parameters, the field's text, the position expected from a start of
// (1, 2, 3), and whether exactly one scene redraw should follow.
struct PlaceCase {
    std::vector<std::pair<std::string, std::string>> params;
    const char* value;
    Xyz want;
    bool redraw;
};

TEST_F(PositionOutputs, PlacesByFormat) {
    // Example: Format 4 (X Z) with 0..10 mapped onto 0..100 turns "1 2" into x 10 and z 20 while y
    // keeps 2. Texts with too few numbers for the format, or none, must leave (1, 2, 3) untouched
    // and ask no redraw.
    const PlaceCase cases[] = {
        {{}, "5", {1, 5, 3}, true},  // default "Y"
        {{{"Format", "6"}}, "4 5 6", {4, 5, 6}, true},
        {{{"Format", "4"}, {"dataMax", "10"}, {"posMax", "100"}}, "1 2", {10, 2, 20}, true},
        // Separate ranges: x maps 0..10 onto 0..100, y and z keep the identity.
        {{{"Format", "6"}, {"separate", "1"}, {"xMax", "10"}, {"posXMax", "100"}}, "1 1 1", {10, 1, 1}, true},
        {{{"Format", "6"},
          {"separate", "1"},
          {"zMin", "0"},
          {"zMax", "1"},
          {"posZMin", "-1"},
          {"posZMax", "1"},
          {"clamp", "1"}},
         "1 1 5",
         {1, 1, 1},
         true},
        // Flat geo-reference: one degree is 100 units; LL keeps z.
        {{{"Format", "7"}}, "2.5 -1", {250, -100, 3}, true},
        {{{"Format", "7"}}, "5", {1, 2, 3}, false},
        {{{"Format", "8"}}, "2.5 -1 7", {250, -100, 7}, true},
        {{{"Format", "8"}}, "2.5 -1", {1, 2, 3}, false},
        // LLZ maps z with axis 0's range even when the axes are separate.
        {{{"Format", "8"}, {"separate", "1"}, {"xMax", "10"}, {"posXMax", "100"}}, "0 0 1", {0, 0, 10}, true},
        {{{"Format", "9"}}, "0 0", {0, 0, 100}, true},
        {{{"Format", "9"}}, "90 0", {0, 100, 0}, true},
        {{{"Format", "9"}}, "0 0 6378135", {0, 0, 200}, true},
        {{{"Format", "9"}, {"radius", "10"}}, "0 90", {10, 0, 0}, true},
        {{{"Format", "9"}}, "45", {1, 2, 3}, false},
        {{{"Format", "6"}}, "a b c", {1, 2, 3}, false},
    };
    int n = 0;
    // Each case gets its own container and field name, so a later write cannot reach an earlier
    // case's module; FieldName is appended last to bind the field.
    for (const PlaceCase& k : cases) {
        SCOPED_TRACE(k.value);
        const Id ct = h->add_container(scene, "P" + std::to_string(n));
        const std::string field = "p" + std::to_string(n++);
        place(ct, {1, 2, 3});
        auto params = k.params;
        params.emplace_back("FieldName", field);
        add(ct, "FeedPosition", params);
        // The redraw count is taken after the module is added, so only a redraw caused by the
        // write is counted.
        const auto redraws = h->redraws(scene);
        write(field + "=" + k.value + ";");
        // The 2e-3 tolerance allows for float error in the mapped and spherical results.
        expectXyz(position(ct), k.want, 2e-3f);
        EXPECT_EQ(h->redraws(scene), redraws + (k.redraw ? 1 : 0));
    }
}

// Incremental mode adds each mapped value to the current position: y goes 2 + 5 + 5 = 12, and
// later 12 + 1 = 13.
TEST_F(PositionOutputs, IncrementalWithoutDrift) {
    place(c, {1, 2, 3});
    Id f = add(c, "FeedPosition", {{"FieldName", "y"}, {"incremental", "1"}});
    write("y=5;");
    write("y=5;");
    expectXyz(position(c), {1, 12, 3});
    // Every parameter shows the value again; none of that moves the container.
    setParam(f, "radius", "50");
    setParam(f, "clamp", "1");
    setParam(f, "clamp", "0");
    // A scene load and two frames deliver the value again as well; y must still be 12 afterwards.
    h->load(scene);
    h->run_frames(2);
    expectXyz(position(c), {1, 12, 3});
    write("y=1;");
    expectXyz(position(c), {1, 13, 3});
}

// Incremental LL adds 100 units per degree: (1, 2) becomes (101, 102). The Sphere point for 0 0
// lies at z 100 with the default parameters, so z goes from 3 to 103.
TEST_F(PositionOutputs, IncrementalGeographicAndSphere) {
    place(c, {1, 2, 3});
    add(c, "FeedPosition", {{"FieldName", "g"}, {"Format", "7"}, {"incremental", "1"}});
    write("g=1 1;");
    expectXyz(position(c), {101, 102, 3});
    const Id s = h->add_container(scene, "S");
    place(s, {1, 2, 3});
    add(s, "FeedPosition", {{"FieldName", "sp"}, {"Format", "9"}, {"incremental", "1"}});
    write("sp=0 0;");
    expectXyz(position(s), {1, 2, 103}, 2e-3f);
}

// Format 3 is X Y; with separate set, only the x and y range parameters are shown, while radius,
// the common range and the z range are hidden.
TEST_F(PositionOutputs, ShowRulesFollowFormatAndSeparate) {
    Id f = add(c, "FeedPosition", {{"Format", "3"}, {"separate", "1"}});
    h->clear_logs();
    h->gui_status(f);
    std::vector<std::string> shown, hidden;
    // Only show calls for the module's own parameters (numbers above 10) are collected. Because
    // both lists are compared whole, Format, incremental, separate and clamp must send no show
    // call at all.
    for (const auto& r : h->gui())
        if (r.call == "evSendGuiParameterShow" && h->plugin("FeedPosition")->find(r.name)->number > 10)
            (r.value != 0 ? shown : hidden).push_back(r.name);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"xMin", "xMax", "posXMin", "posXMax", "yMin", "yMax", "posYMin", "posYMax"}));
    EXPECT_EQ(hidden, (std::vector<std::string>{"radius", "dataMin", "dataMax", "posMin", "posMax", "zMin", "zMax",
                                                "posZMin", "posZMax"}));
}

// A WPosition function on the container receives the message. Format 1 reads latitude first, so
// "47.1 8.5" gives longitude 8.5 and latitude 47.1, with altitude 0 when no third number is given.
TEST_F(PositionOutputs, WorldPositionMessages) {
    const Id receiver = h->add_function(c, "WPosition");
    Id f = add(c, "FeedWPosition", {{"FieldName", "w"}, {"format", "1"}});
    auto redraws = h->redraws(scene);
    write("w=47.1 8.5;");
    ASSERT_EQ(h->world_positions().size(), 1u);
    const auto& r = h->world_positions()[0];
    EXPECT_FLOAT_EQ(r.longitude, 8.5f);
    EXPECT_FLOAT_EQ(r.latitude, 47.1f);
    EXPECT_FLOAT_EQ(r.altitude, 0);
    EXPECT_EQ(r.reply, 0u);
    EXPECT_EQ(r.function, receiver);
    EXPECT_EQ(h->redraws(scene), redraws + 1);
    // The code as the receiver packs it: three letters, the first in bits 16-23.
    EXPECT_EQ(h->dispatches().back().code, 0x00534554u);
    EXPECT_TRUE(h->dispatches().back().delivered);

    // Format 0 reads longitude first and takes the third number as altitude; this second message
    // is expected to carry reply 1.
    setParam(f, "format", "0");
    write("w=8.5 47.1 420;");
    ASSERT_EQ(h->world_positions().size(), 2u);
    EXPECT_FLOAT_EQ(h->world_positions()[1].longitude, 8.5f);
    EXPECT_FLOAT_EQ(h->world_positions()[1].altitude, 420);
    EXPECT_EQ(h->world_positions()[1].reply, 1u);

    // Fewer than two numbers, or text that is not numeric, sends no message and asks no redraw.
    redraws = h->redraws(scene);
    write("w=8.5;");  // too few numbers
    write("w=abc;");
    EXPECT_EQ(h->world_positions().size(), 2u);
    EXPECT_EQ(h->redraws(scene), redraws);
}

// With no WPosition function on the container, the value is dropped: no message, no dispatch and
// no redraw.
TEST_F(PositionOutputs, NoWorldPositionFunctionNoMessage) {
    add(c, "FeedWPosition", {{"FieldName", "w"}});
    const auto redraws = h->redraws(scene);
    write("w=8.5 47.1;");
    EXPECT_TRUE(h->world_positions().empty());
    EXPECT_TRUE(h->dispatches().empty());
    EXPECT_EQ(h->redraws(scene), redraws);
}

}  // namespace
