// The real FeedGraph, FeedGraphPoint and FeedArrow modules in the stand-in
// host, writing into its built-in "Graph", "2DPatch", "2DRibbon" and "Arrow"
// geometries.
#include <cstring>
#include <string>
#include <vector>

#include "FeedGraphParams.h"
#include "FeedGraphPointParams.h"
#include "OutputHostFixture.h"
#include "RibbonPointMessage.h"

using namespace outputtest;
using feedgraphpoint::RibbonPointMessage;

namespace {

// Exercises the FeedGraph, FeedGraphPoint and FeedArrow modules: what they register, how a pool
// value is split into numbers and mapped from the data range onto the position range, and which
// geometry parameters or ribbon messages result. GraphHost loads the three modules once per test,
// writes geometry parameters by host command, decodes the raw messages a geometry received and
// counts the parameters written into it. GraphPoint adds one FeedGraphPoint per call on a fresh
// geometry-less container, with its own pool field, so that cases on one target do not share
// input. kData is the message code the ribbon is told to take.
constexpr std::uint64_t kData = KESTRA_CODE('D', 'A', 'T', 'A');

class GraphHost : public OutputHost {
protected:
    GraphHost() : OutputHost({"FeedGraph", "FeedGraphPoint", "FeedArrow"}) {}
    // The geometry is addressed by its own id ("#<id>*GEOM*<name> SET <value>"), not by the
    // container. An ASSERT inside this void helper ends only the helper, not the test.
    void set(Id c, const std::string& name, const std::string& v) {
        ASSERT_TRUE(h->send_command("#" + std::to_string(geometryOf(c)) + "*GEOM*" + name + " SET " + v).result)
            << name;
    }
    // Each message must be exactly one RibbonPointMessage; a size mismatch is reported, and the
    // bytes are copied into a value because the raw buffer need not be aligned for the struct.
    std::vector<RibbonPointMessage> messages(Id c) const {
        std::vector<RibbonPointMessage> out;
        for (const auto& bytes : h->geometry_messages(geometryOf(c))) {
            RibbonPointMessage m;
            EXPECT_EQ(bytes.size(), sizeof m);
            std::memcpy(&m, bytes.data(), sizeof m);
            out.push_back(m);
        }
        return out;
    }
    // Counts every parameter written into the geometry, so a test can prove that nothing beyond
    // the expected points was touched.
    int written(Id c) const { return static_cast<int>(h->geometry(geometryOf(c))->params.size()); }
};

TEST_F(GraphHost, RegistrationValues) {
    const struct {
        const char* plugin;
        std::size_t own;
        int userData;
        const char* format;
        std::vector<std::string> entries;
    } cases[] = {
        {"FeedGraph", 7, 12832, "Format", {"X", "Y", "  X Y  "}},
        {"FeedGraphPoint", 11, 512, "Format", {"X", "Y", "W", "X Y", " X Y W "}},
        {"FeedArrow", 6, 280, "Format", {"Point1", "Point2", "Point1&2"}},
    };
    // Every plug-in class has ten common parameters first, then its own, then one trailing block
    // whose size is the user data size; 197 and 198 check that layout.
    for (const auto& c : cases) {
        const kestra::host::PluginClass* cls = h->plugin(c.plugin);
        ASSERT_NE(cls, nullptr) << c.plugin;
        EXPECT_EQ(cls->folder, "Data");
        EXPECT_EQ(cls->type, 2);
        ASSERT_EQ(cls->params.size(), 10 + c.own + 1) << c.plugin;
        EXPECT_EQ(cls->params.back().size, c.userData) << c.plugin;
        EXPECT_EQ(cls->find(c.format)->entries, c.entries) << c.plugin;
        const kestra::host::ParamDef* dataMin = cls->find("dataMin");
        ASSERT_NE(dataMin, nullptr);
        EXPECT_EQ(dataMin->label, "Data Min");
        EXPECT_EQ(dataMin->float_min, -100000000.0f);
        EXPECT_EQ(cls->find("dataMax")->float_min, -10000000.0f);
        EXPECT_EQ(cls->find("dataMax")->float_default, 100.0f);
        EXPECT_EQ(cls->find("posMin")->label, "Position Min");
        EXPECT_EQ(cls->find("posMax")->float_max, 10000.0f);
        EXPECT_EQ(cls->find("clamp")->label, "Clamp");
    }
    const kestra::host::PluginClass* point = h->plugin("FeedGraphPoint");
    EXPECT_EQ(point->find("fontis_cont")->allowed, "A-Za-z0-9\\/_");
    EXPECT_EQ(point->find("graph_cont")->label, "Graph Container");
    EXPECT_EQ(point->find("point_id")->int_min, -1);
    EXPECT_EQ(point->find("point_offset")->int_max, 299);
    // Default 1 selects the second entry, "Y", which is why FeedGraph cases without a Format write
    // only Y parameters.
    EXPECT_EQ(h->plugin("FeedGraph")->find("Format")->int_default, 1);
    EXPECT_EQ(h->plugin("FeedGraph")->find("normalize")->label, "Normalize");
}

// With normalize on, the value "1 5 3" sets dataMin 1 and dataMax 5; with position 0..10, 1 maps
// to 0, 5 to 10 and 3 to (3-1)/(5-1)*10 = 5.
TEST_F(GraphHost, GraphNormalizeFitsTheRangeToTheValues) {
    const Id g = container("G", "Graph");
    const Id f = add(g, "FeedGraph", {{"FieldName", "g"}, {"normalize", "1"}, {"posMax", "10"}});
    write("g=1 5 3;");
    EXPECT_EQ(*h->param(f, "dataMin"), "1");
    EXPECT_EQ(*h->param(f, "dataMax"), "5");
    EXPECT_EQ(value(g, "Y0"), "0");
    EXPECT_EQ(value(g, "Y1"), "10");
    EXPECT_EQ(value(g, "Y2"), "5");
    EXPECT_EQ(value(g, "X0"), "<unset>");
    // No numbers: the range stays, nothing is written, the scene is redrawn.
    const std::int64_t redraws = h->redraws(scene);
    // A value of blanks and a tab gives no numbers, yet still counts one redraw, while the range
    // and the written points stay.
    write("g= \t ;");
    EXPECT_EQ(*h->param(f, "dataMin"), "1");
    EXPECT_EQ(*h->param(f, "dataMax"), "5");
    EXPECT_EQ(value(g, "Y1"), "10");
    EXPECT_EQ(h->redraws(scene), redraws + 1);
}

TEST_F(GraphHost, GraphFormats) {
    const struct {
        Params params;
        std::string value;
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        // X values go unmapped, Y values through the range (0..10 onto 0..100).
        {{{"Format", "X"}, {"dataMax", "10"}}, "1 2 3", {{"X0", "1"}, {"X2", "3"}, {"Y0", "<unset>"}}},
        {{{"Format", "Y"}, {"dataMax", "10"}}, "1 2 3", {{"Y0", "10"}, {"Y2", "30"}, {"X0", "<unset>"}}},
        {{{"Format", "2"}, {"dataMax", "10"}},
         "0 1 1 2 2 3",
         {{"X0", "0"}, {"X1", "1"}, {"X2", "2"}, {"Y0", "10"}, {"Y2", "30"}, {"X3", "<unset>"}}},
        // An odd count leaves the last number out.
        {{{"Format", "2"}}, "0 10 1", {{"X0", "0"}, {"Y0", "10"}, {"X1", "<unset>"}}},
        // Normalize in format X changes no range; in "  X Y  " it takes the Ys.
        {{{"Format", "X"}, {"normalize", "1"}}, "4 8", {{"X0", "4"}, {"X1", "8"}}},
        {{{"Format", "2"}, {"normalize", "1"}}, "0 10 1 30 2 20", {{"Y0", "0"}, {"Y1", "100"}, {"Y2", "50"}}},
        // Tokens that are no numbers read 0; very long tokens are bounded.
        {{{"Format", "Y"}}, "x 7 " + std::string(5000, '9'), {{"Y0", "0"}, {"Y1", "7"}, {"Y2", "3.40282347e+38"}}},
    };
    int i = 0;
    // Each case gets its own container and field "g<i>", so the values of one case cannot land in
    // another's geometry. Format "2" is the entry index of "  X Y  ": pairs fill X<n> unmapped and
    // Y<n> mapped, e.g. "1 1" gives X1 1 and Y1 10 with 0..10 onto 0..100.
    for (const auto& c : cases) {
        const Id g = container("G" + std::to_string(i), "Graph");
        Params params = c.params;
        params.emplace_back("FieldName", "g" + std::to_string(i));
        add(g, "FeedGraph", params);
        write("g" + std::to_string(i) + "=" + c.value + ";");
        for (const auto& [name, expected] : c.expected)
            EXPECT_EQ(value(g, name), expected) << "case " << i << " " << name;
        ++i;
    }
}

// Of 250 numbers only the first 200 (0..199) are read and only 100 points written. Y99 is
// 99/199*100 = 49.748745, since normalize took the range from all 200.
TEST_F(GraphHost, GraphWritesAtMostAHundredPoints) {
    const Id g = container("G", "Graph");
    const Id f = add(g, "FeedGraph", {{"FieldName", "many"}, {"normalize", "1"}});
    std::string numbers;
    for (int i = 0; i < 250; ++i) numbers += std::to_string(i) + " ";
    write("many=" + numbers + ";");
    EXPECT_EQ(written(g), 100);
    EXPECT_EQ(value(g, "Y99"), "49.748745");  // 99 within 0..199, onto 0..100
    // The range is taken over all 200 numbers read, not only the shown ones.
    EXPECT_EQ(*h->param(f, "dataMax"), "199");
}

// A range parameter change maps the last value again: 50 in 0..100 onto 0..10 gives 5. With clamp
// on, 500 lands on posMax 10 instead of 50.
TEST_F(GraphHost, GraphRangeChangesShowTheValueAgain) {
    const Id g = container("G", "Graph");
    const Id f = add(g, "FeedGraph", {{"FieldName", "g"}});
    write("g=50;");
    EXPECT_EQ(value(g, "Y0"), "50");
    ASSERT_TRUE(h->set_param(f, "posMax", "10"));
    EXPECT_EQ(value(g, "Y0"), "5");
    ASSERT_TRUE(h->set_param(f, "clamp", "1"));
    write("g=500;");
    EXPECT_EQ(value(g, "Y0"), "10");
}

class GraphPoint : public GraphHost {
protected:
    // A FeedGraphPoint on its own container, writing into `target`.
    Id point(Id target, Params params) {
        // Containers and fields are numbered by made, so every call has a distinct name "P<n>" and
        // field "p<n>"; field keeps only the latest one, which send then drives.
        const Id on = container("P" + std::to_string(++made), "");
        params.emplace_back("FieldName", "p" + std::to_string(made));
        params.emplace_back("graph_cont", "#" + std::to_string(target));
        field = "p" + std::to_string(made);
        return add(on, "FeedGraphPoint", params);
    }
    void send(const std::string& v) { write(field + "=" + v + ";"); }
    int made = 0;
    std::string field;
};

// point_id 3 plus point_offset 2 gives point 5: controlPoint*_5 on patch and ribbon, but X4/Y4 on
// the graph, whose names count from 0. In "X Y" the X is written as read (7) and only Y is mapped
// (5 onto 50).
TEST_F(GraphPoint, WritesThePointOfEachGeometryKind) {
    const Id graph = container("Graph", "Graph");
    const Id patch = container("Patch", "2DPatch");
    const Id ribbon = container("Ribbon", "2DRibbon");
    // The comma expression creates the point and then sends to its field, once per target.
    for (Id target : {graph, patch, ribbon})
        point(target, {{"point_id", "3"}, {"point_offset", "2"}, {"Format", "X Y"}, {"dataMax", "10"}}), send("7 5");
    EXPECT_EQ(value(graph, "X4"), "7");
    EXPECT_EQ(value(graph, "Y4"), "50");
    EXPECT_EQ(written(graph), 2);
    EXPECT_EQ(value(patch, "controlPointX_5"), "7");
    EXPECT_EQ(value(patch, "controlPointY_5"), "50");
    // A ribbon that does not take the message gets its parameters written.
    EXPECT_EQ(value(ribbon, "controlPointX_5"), "7");
    EXPECT_EQ(value(ribbon, "controlPointY_5"), "50");
    EXPECT_EQ(value(ribbon, "controlPointW_5"), "<unset>");
    EXPECT_EQ(written(ribbon), 2);
}

TEST_F(GraphPoint, ARibbonThatTakesTheMessageGetsNoParameterWrites) {
    const Id ribbon = container("Ribbon", "2DRibbon");
    // After this the ribbon takes point messages instead of parameter writes, which the rest of
    // the test relies on.
    ASSERT_TRUE(h->take_geometry_messages(geometryOf(ribbon), kData, sizeof(RibbonPointMessage), 1));
    const struct {
        const char* format;
        const char* value;
        bool x, y, w;
        float vx, vy, vw;
    } cases[] = {
        {"X", "2", true, false, false, 20, 0, 0},          {"Y", "2", false, true, false, 0, 20, 0},
        {"W", "2", false, false, true, 0, 0, 20},          {"X Y", "2 3", true, true, false, 2, 30, 0},
        {"X Y", "2", true, false, false, 2, 0, 0},         {" X Y W ", "1 2 3", true, true, true, 1, 20, 30},
        {" X Y W ", "1 2", false, false, false, 1, 20, 0}, {"Y", "", false, false, false, 0, 0, 0},
    };
    const std::int64_t redraws = h->redraws(scene);
    // Every case adds a new point on the same ribbon, so messages arrive one per case in case
    // order. The cases show: a format of one letter maps that value (2 onto 20); in "X Y" the X
    // stays as read; a short value flags only the values it fills, except " X Y W " with two
    // numbers, which flags none; an empty value still sends a message with no flags.
    for (const auto& c : cases)
        point(ribbon, {{"point_id", "3"}, {"point_offset", "2"}, {"Format", c.format}, {"dataMax", "10"}}),
            send(c.value);
    const std::vector<RibbonPointMessage> got = messages(ribbon);
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        const auto& c = cases[i];
        const RibbonPointMessage& m = got[i];
        // first and last are both 4: point 5 as a zero-based index.
        EXPECT_EQ(m.first, 4) << c.format << " " << c.value;
        EXPECT_EQ(m.last, 4);
        EXPECT_EQ(m.xGiven, c.x ? 1 : 0) << c.format << " " << c.value;
        EXPECT_EQ(m.yGiven, c.y ? 1 : 0) << c.format << " " << c.value;
        EXPECT_EQ(m.wGiven, c.w ? 1 : 0) << c.format << " " << c.value;
        if (c.x) {
            EXPECT_EQ(m.x[0], c.vx) << c.format;
        }
        if (c.y) {
            EXPECT_EQ(m.y[0], c.vy) << c.format;
        }
        if (c.w) {
            EXPECT_EQ(m.w[0], c.vw) << c.format;
        }
    }
    EXPECT_EQ(written(ribbon), 0);
    // One redraw per message, flags or not.
    EXPECT_EQ(h->redraws(scene), redraws + static_cast<std::int64_t>(std::size(cases)));
}

TEST_F(GraphPoint, PointNumbersOutsideWhatAGeometryHolds) {
    const Id graph = container("Graph", "Graph");
    const Id ribbon = container("Ribbon", "2DRibbon");
    const Id text = container("Text", "TEXT");
    const std::int64_t redraws = h->redraws(scene);
    // point_id below 1 writes nothing; 300 plus 2 is index 301 and also nothing; a TEXT geometry
    // has no points. None of these redraws.
    point(graph, {{"point_id", "0"}, {"point_offset", "0"}}), send("5");     // below 1: nothing
    point(graph, {{"point_id", "-1"}, {"point_offset", "0"}}), send("5");    // below 1: nothing
    point(ribbon, {{"point_id", "300"}, {"point_offset", "2"}}), send("5");  // index 301: nothing
    point(text, {{"point_id", "1"}}), send("5");                             // no point geometry
    EXPECT_EQ(h->redraws(scene), redraws);
    EXPECT_EQ(written(graph) + written(ribbon), 0);
    // The graph binds its first 50 points only; the ribbon up to 301.
    point(graph, {{"point_id", "51"}}), send("5");
    EXPECT_EQ(written(graph), 0);
    // 300 plus 1 names controlPointY_301, the last the ribbon holds; on the graph point 50 is Y49
    // and point 51 is refused.
    point(ribbon, {{"point_id", "300"}, {"point_offset", "1"}}), send("5");
    EXPECT_EQ(value(ribbon, "controlPointY_301"), "5");
    point(graph, {{"point_id", "50"}}), send("5");
    EXPECT_EQ(value(graph, "Y49"), "5");
}

TEST_F(GraphPoint, PointChangesBindAgain) {
    const Id ribbon = container("Ribbon", "2DRibbon");
    const Id f = point(ribbon, {{"point_id", "2"}});
    send("1");
    EXPECT_EQ(value(ribbon, "controlPointY_2"), "1");
    // Changing point_offset rebinds at once and shows the last value (1) at point 5 without a new
    // pool write; point 2 keeps its old value afterwards.
    ASSERT_TRUE(h->set_param(f, "point_offset", "3"));  // shown again at the new point
    EXPECT_EQ(value(ribbon, "controlPointY_5"), "1");
    send("2");
    EXPECT_EQ(value(ribbon, "controlPointY_5"), "2");
    EXPECT_EQ(value(ribbon, "controlPointY_2"), "1");
}

TEST_F(GraphPoint, ContainerFromParameterOrPoolField) {
    const Id a = container("GraphA", "Graph");
    const Id b = container("GraphB", "Graph");
    // By name, and the acting container when the name finds none.
    const Id own = container("Own", "Graph");
    // graph_cont holds a container name; when that name finds no container, the point writes into
    // the container it sits on.
    const Id byName = add(own, "FeedGraphPoint", {{"FieldName", "v"}, {"graph_cont", "GraphA"}});
    write("v=3;");
    EXPECT_EQ(value(a, "Y0"), "3");
    ASSERT_TRUE(h->set_param(byName, "graph_cont", "Nowhere"));
    write("v=4;");
    EXPECT_EQ(value(own, "Y0"), "4");

    // Named by a pool field next to the plug-in's field.
    const Id byField =
        add(container("Q", ""), "FeedGraphPoint",
            {{"FieldName", "w"}, {"use_fontis_cont", "1"}, {"fontis_cont", "target"}, {"point_id", "2"}});
    // With use_fontis_cont the target comes from the pool field named by fontis_cont, read in the
    // same write: a name, or "#<id>". An empty target writes nowhere, so both graphs keep their
    // earlier values.
    write("target=GraphB;w=6;");
    EXPECT_EQ(value(b, "Y1"), "6");
    write("target=#" + std::to_string(a) + ";w=7;");
    EXPECT_EQ(value(a, "Y1"), "7");
    write("target=;w=8;");  // names no container: nothing
    EXPECT_EQ(value(a, "Y1"), "7");
    EXPECT_EQ(value(b, "Y1"), "6");
    (void)byField;
}

TEST_F(GraphPoint, GuiStatusHidesTheFramesContainerChoice) {
    const Id graph = container("Graph", "Graph");
    const Id f = point(graph, {{"use_fontis_cont", "1"}});
    // Logs are cleared first so only records from this gui_status call count; with use_fontis_cont
    // on, ContType and graph_cont are hidden and fontis_cont shown.
    h->clear_logs();
    h->gui_status(f);
    std::vector<std::pair<std::string, int>> shown;
    for (const auto& r : h->gui())
        if (r.instance == f && r.call == "evSendGuiParameterShow" &&
            (r.name == "ContType" || r.name == "graph_cont" || r.name == "fontis_cont"))
            shown.emplace_back(r.name, r.value);
    EXPECT_EQ(shown,
              (std::vector<std::pair<std::string, int>>{{"ContType", 0}, {"graph_cont", 0}, {"fontis_cont", 1}}));
}

TEST_F(GraphHost, ArrowMapsOnlyTheNumbersItReads) {
    const Id arrow = container("Arrow", "Arrow");
    set(arrow, "Point1X", "3");
    set(arrow, "Point1Y", "4");
    set(arrow, "Point2Y", "7");
    // Format Point2 with one number fills only Point2X (5 onto 50); Point2Y and Point1 keep what
    // the host set.
    add(arrow, "FeedArrow", {{"FieldName", "a"}, {"Format", "Point2"}, {"dataMax", "10"}});
    write("a=5;");
    EXPECT_EQ(value(arrow, "Point2X"), "50");
    EXPECT_EQ(value(arrow, "Point2Y"), "7");  // not given: kept as it is
    EXPECT_EQ(value(arrow, "Point1X"), "3");
    EXPECT_EQ(value(arrow, "Point1Y"), "4");
    // Updates do not drift under the range.
    write("a=5 ;");
    write("a=5;");
    EXPECT_EQ(value(arrow, "Point2X"), "50");
    EXPECT_EQ(value(arrow, "Point2Y"), "7");
}

TEST_F(GraphHost, ArrowFormats) {
    const struct {
        const char* format;
        const char* value;
        const char* p1x;
        const char* p1y;
        const char* p2x;
        const char* p2y;
    } cases[] = {
        {"Point1", "1 2", "10", "20", "0", "0"},         {"Point2", "1 2", "0", "0", "10", "20"},
        {"Point1&2", "1 2 3 4", "10", "20", "30", "40"}, {"Point1&2", "1 2 3", "10", "20", "30", "0"},
        {"Point1", "x 2", "0", "0", "0", "0"},           {"Point1", "1x2", "10", "0", "0", "0"},
    };
    int i = 0;
    // Each case uses its own arrow and field. A number count short of the format leaves the rest
    // at 0; reading stops at the first text that is no number, so "x 2" fills nothing and "1x2"
    // only Point1X.
    for (const auto& c : cases) {
        const Id arrow = container("A" + std::to_string(i), "Arrow");
        add(arrow, "FeedArrow", {{"FieldName", "a" + std::to_string(i)}, {"Format", c.format}, {"dataMax", "10"}});
        write("a" + std::to_string(i) + "=" + c.value + ";");
        EXPECT_EQ(value(arrow, "Point1X"), c.p1x) << c.format << " " << c.value;
        EXPECT_EQ(value(arrow, "Point1Y"), c.p1y) << c.format << " " << c.value;
        EXPECT_EQ(value(arrow, "Point2X"), c.p2x) << c.format << " " << c.value;
        EXPECT_EQ(value(arrow, "Point2Y"), c.p2y) << c.format << " " << c.value;
        ++i;
    }
}

TEST_F(GraphHost, NoGeometryNoUpdate) {
    const Id bare = container("Bare", "");
    add(bare, "FeedGraph", {{"FieldName", "v"}});
    add(bare, "FeedArrow", {{"FieldName", "v"}});
    // A container without geometry gives neither plug-in anything to write, and no redraw follows.
    const std::int64_t redraws = h->redraws(scene);
    write("v=1 2;");
    EXPECT_EQ(h->redraws(scene), redraws);
}

}  // namespace
