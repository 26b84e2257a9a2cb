// FeedParameter and FeedParamTracker loaded into the stand-in host: the
// commands for every target kind, range mapping, the type rules, the guard,
// and the tracker's sources, publishing rules and 'SVAL' messages.
#include <string>

#include "param_host.h"

using namespace param_test;

namespace {

// Built-in classes with a parameter of each type the plug-ins treat apart.
void addTestClasses() {
    static bool added = [] {
        StandIn& h = StandIn::get();
        h.add_geometry_class("Gauge", "GAUGE",
                             {{"level", 1, 4},
                              {"count", 2, 4},
                              {"on", 3, 4},
                              {"tint", 4, 4},
                              {"label", 8, 100},
                              {"fire", 6, 4},
                              {"notes", 11, 200},
                              {"steps", 30, 4},
                              {"glyph", 99, 144}});
        h.add_geometry_class("Glow", "GLOW", {{"gain", 1, 4}});
        return true;
    }();
    (void)added;
}

constexpr std::uint64_t kSetValue = KESTRA_CODE('S', 'V', 'A', 'L');

}  // namespace

TEST_F(ParamHost, ModulesRegisterTheirParameters) {
    struct Expected {
        const char* name;
        std::size_t own;
        int userData;
    } const plugins[] = {{"FeedParameter", 10, 128}, {"FeedParamTracker", 9, 240}, {"FeedMultiParam", 2, 0},
                         {"FeedDispatcher", 3, 40},  {"FeedSHM", 18, 120},         {"FeedSHMTracker", 3, 72}};
    for (const Expected& e : plugins) {
        const kestra::host::PluginClass* cls = h->plugin(e.name);
        ASSERT_NE(cls, nullptr) << e.name;
        EXPECT_EQ(cls->folder, "Data");
        EXPECT_EQ(cls->type, 2);
        EXPECT_EQ(cls->params.size(), 10 + e.own) << e.name;
        if (e.userData > 0) {
            EXPECT_EQ(cls->params.back().size, e.userData) << e.name;
        }
    }
    const kestra::host::PluginClass* fp = h->plugin("FeedParameter");
    EXPECT_EQ(fp->find("paramType")->entries,
              (Strings{" Geometry ", " Function ", " Scene ", " Shader ", " Script ", " Scene Script "}));
    EXPECT_EQ(fp->find("dataMax")->float_min, -10000000.0f);
    // Without a presets file the list has no entries and is hidden.
    EXPECT_TRUE(fp->find("PreSets")->entries.empty());
    EXPECT_TRUE(fp->find("PreSets")->hidden);
    EXPECT_EQ(h->plugin("FeedParamTracker")->find("paramName")->text_default, "text");
    EXPECT_EQ(h->plugin("FeedMultiParam")->find("Separator")->max_length, 1);
    EXPECT_FALSE(h->plugin("FeedMultiParam")->find("Separator")->any_character);
    EXPECT_EQ(h->plugin("FeedSHM")->find("ShmType")->entries, (Strings{"Scene", "Global", " Distributed  "}));
}

// The review's case: the value into the text geometry's "text", read back.
TEST_F(ParamHost, GeometryTextTakesTheValue) {
    h->set_geometry(c, "TEXT");
    add(c, "FeedParameter", {{"FieldName", "score"}, {"paramType", "0"}, {"paramName", "text"}});
    start();
    write("score=abc;");
    EXPECT_EQ(commands().back(), "-1 " + id(c) + "*GEOM*text SET abc");
    EXPECT_EQ(geometryValue(c, "text"), "abc");
    // "TEXT" binds as the class "Text": no invalid-parameter report.
    EXPECT_EQ(h->console_text().find("Invalid"), std::string::npos);
}

// Numeric parameters of the text geometry are mapped through the ranges too.
TEST_F(ParamHost, TextGeometryKerningIsMapped) {
    h->set_geometry(c, "TEXT");
    add(c, "FeedParameter", {{"FieldName", "k"}, {"paramName", "kerning"}, {"valMax", "1"}});
    start();
    write("k=50;");
    EXPECT_EQ(commands().back(), "-1 " + id(c) + "*GEOM*kerning SET 0.5000");
}

// Every target kind and the value text by parameter type.
TEST_F(ParamHost, CommandsForEveryTargetKind) {
    addTestClasses();
    h->set_geometry(c, "GAUGE");
    h->set_shader(c, "Glow");
    Id script = h->add_script_instance(c, "Spin", {{"speed", 1, 4}, {"label", 8, 50}});
    Id sceneScript = h->add_script_instance(scene, "Clock", {{"speed", 2, 4}});
    Id dispatcher = add(c, "FeedDispatcher", {});
    add(scene, "FeedSHMTracker", {});
    struct Case {
        Params params;
        std::string value;
        std::string command;
    };
    const std::string C = id(c), S = id(scene);
    const Case cases[] = {
        {{{"paramName", "level"}, {"valMax", "1"}}, "50", "-1 " + C + "*GEOM*level SET 0.5000"},
        {{{"paramName", "level"}, {"valMax", "1"}, {"clamp", "1"}}, "150", "-1 " + C + "*GEOM*level SET 1.0000"},
        {{{"paramName", "count"}, {"valMax", "10"}}, "55", "-1 " + C + "*GEOM*count SET 5"},
        {{{"paramName", "on"}}, "7", "-1 " + C + "*GEOM*on SET 7"},
        {{{"paramName", "label"}}, "hello world", "-1 " + C + "*GEOM*label SET hello world"},
        {{{"paramName", "fire"}}, "1", "-1 " + C + "*GEOM*fire INVOKE"},
        {{{"paramType", "1"}, {"functionName", "FeedDispatcher"}, {"paramName", "functionName"}},
         "Target",
         "-1 " + C + "*FUNCTION*FeedDispatcher*functionName SET Target"},
        {{{"paramType", "2"}, {"functionName", "FeedSHMTracker"}, {"paramName", "ShmName"}},
         "K1",
         "-1 " + S + "*FUNCTION*FeedSHMTracker*ShmName SET K1"},
        {{{"paramType", "3"}, {"paramName", "gain"}, {"valMax", "1"}}, "25", "-1 " + C + "*SHADER*gain SET 0.2500"},
        {{{"paramType", "4"}, {"paramName", "speed"}, {"valMax", "10"}},
         "50",
         "-1 " + C + "*SCRIPT*INSTANCE*speed SET 5.0000"},
        {{{"paramType", "4"}, {"paramName", "label"}}, "fast", "-1 " + C + "*SCRIPT*INSTANCE*label SET fast"},
        // The scene's script is addressed by the scene id; the binding goes by name.
        {{{"paramType", "5"}, {"paramName", "speed"}}, "50", "-1 " + S + "*SCRIPT*INSTANCE*speed SET 50"},
    };
    Id own = kNone;
    for (const Case& k : cases) {
        if (own != kNone) h->delete_function(own);
        Params params = {{"FieldName", "v"}};
        params.insert(params.end(), k.params.begin(), k.params.end());
        own = add(c, "FeedParameter", params);
        h->load(scene);
        h->clear_logs();
        set("v", k.value);
        ASSERT_FALSE(commands().empty()) << k.command;
        EXPECT_EQ(commands().back(), k.command);
    }
    // The SETs reached their targets.
    EXPECT_EQ(h->param(dispatcher, "functionName"), "Target");
    EXPECT_EQ(h->param(h->function(scene, "FeedSHMTracker"), "ShmName"), "K1");
    EXPECT_EQ(geometryValue(c, "label"), "hello world");
    EXPECT_EQ(h->shader_param(c, "gain"), "0.2500");
    EXPECT_EQ(h->script_param(script, "speed"), "5.0000");
    EXPECT_EQ(h->script_param(script, "label"), "fast");
    EXPECT_EQ(h->script_param(sceneScript, "speed"), "50");
}

// A shader or script instance that lacks the parameter is reported for the
// shader; the command goes out and the host refuses it.
TEST_F(ParamHost, ShaderAndScriptWithoutTheParameter) {
    addTestClasses();
    add(c, "FeedParameter", {{"FieldName", "v"}, {"paramType", "3"}, {"paramName", "gain"}});
    start();
    testing::internal::CaptureStdout();
    write("v=1;");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\t No shader on this container\n"), std::string::npos);
    h->set_shader(c, "Glow");
    setParam(h->function(c, "FeedParameter"), "paramName", "missing");
    testing::internal::CaptureStdout();
    write("v=2;");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\t No parameter missing in shader Glow\n"),
              std::string::npos);
    EXPECT_EQ(h->commands().back().text, "-1 " + id(c) + "*SHADER*missing SET 2");
    EXPECT_EQ(h->commands().back().result, 0);
}

// An unknown parameter is reported and the value still goes out as it came.
TEST_F(ParamHost, InvalidParameterIsReportedAndSent) {
    add(c, "FeedParameter", {{"FieldName", "v"}, {"paramName", "text"}});
    start();
    testing::internal::CaptureStdout();
    write("v=12;");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("FeedParameter::onDataChange(): Invalid Parameter\n\t No geometry on this container\n"),
              std::string::npos);
    EXPECT_EQ(commands().back(), "-1 " + id(c) + "*GEOM*text SET 12");

    h->set_geometry(c, "TEXT");
    setParam(h->function(c, "FeedParameter"), "paramName", "nothing");
    testing::internal::CaptureStdout();
    write("v=13;");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\t No parameter nothing in geometry TEXT\n"),
              std::string::npos);
}

// A value that would break the command line is refused; nothing is sent.
TEST_F(ParamHost, ValuesThatWouldBreakTheCommandAreRefused) {
    h->set_geometry(c, "TEXT");
    add(c, "FeedParameter", {{"FieldName", "v"}, {"paramName", "text"}});
    start();
    for (const std::string& bad :
         {std::string("a\r\n0 MAIN*X SET 1"), std::string("say \"hi\""), std::string(5000, 'x')}) {
        h->clear_logs();
        set("v", bad);
        EXPECT_TRUE(commands().empty()) << bad.substr(0, 20);
        EXPECT_NE(h->console_text().find("FeedParameter: the value is not sent"), std::string::npos);
    }
    EXPECT_EQ(geometryValue(c, "text"), "");
}

// A changed range takes effect at once: the value is sent again.
TEST_F(ParamHost, RangeChangeSendsAgain) {
    addTestClasses();
    h->set_geometry(c, "GAUGE");
    Id f = add(c, "FeedParameter", {{"FieldName", "v"}, {"paramName", "level"}});
    start();
    write("v=40;");
    EXPECT_EQ(commands().back(), "-1 " + id(c) + "*GEOM*level SET 40.0000");
    setParam(f, "valMax", "10");
    EXPECT_EQ(commands().back(), "-1 " + id(c) + "*GEOM*level SET 4.0000");
}

// The tracker publishes the text without its line end, in change-only and
// always modes, and binds once rather than every frame.
TEST_F(ParamHost, TrackerChangeOnlyAndAlways) {
    h->set_geometry(c, "TEXT");
    h->send_command(id(c) + "*GEOM*text SET hi\n");
    Id tracker = add(c, "FeedParamTracker", {{"FieldName", "out"}, {"alwaysUpdate", "0"}});
    // A second container shows every write of "out" as a command.
    Id d = h->add_container(scene, "D");
    add(d, "FeedParameter", {{"FieldName", "out"}, {"paramType", "4"}, {"paramName", "x"}});
    start();
    EXPECT_EQ(value("out"), "hi");
    h->clear_logs();
    h->run_frames(3);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(callsOf("_api__set_plugin_parameter_2"), 0);

    setParam(tracker, "alwaysUpdate", "1");
    h->clear_logs();
    h->run_frames(3);
    EXPECT_EQ(commands(), Strings(3, "-1 " + id(d) + "*SCRIPT*INSTANCE*x SET hi"));

    setParam(tracker, "alwaysUpdate", "0");
    h->send_command(id(c) + "*GEOM*text SET there");
    h->clear_logs();
    h->run_frames(2);
    EXPECT_EQ(value("out"), "there");
    EXPECT_EQ(commands().size(), 1u);
}

// Function parameters by type, and the alpha.
TEST_F(ParamHost, TrackerReadsFunctionsAndAlpha) {
    add(c, "FeedSHM", {{"Number", "-12"}, {"ShmName", "key one"}});
    Id tracker = add(c, "FeedParamTracker",
                     {{"FieldName", "n"}, {"paramType", "1"}, {"functionName", "FeedSHM"}, {"paramName", "Number"}});
    start();
    EXPECT_EQ(value("n"), "-12");
    setParam(tracker, "paramName", "ShmName");
    h->run_frames(1);
    EXPECT_EQ(value("n"), "key one");

    h->add_part(c, "ALPHA");
    setParam(tracker, "paramType", "2");
    h->run_frames(1);
    EXPECT_EQ(value("n"), "100.000");
}

// With an object container the value goes as 'SVAL' "name||||value" to its
// FeedObject, or else its FeedStructure.
TEST_F(ParamHost, TrackerSendsSetValueToTheObjectAbove) {
    h->record_dispatch_text(kSetValue);
    Id parent = h->add_container(scene, "P");
    Id child = h->add_container(parent, "Item");
    h->set_geometry(child, "TEXT");
    h->send_command(id(child) + "*GEOM*text SET 42\n");
    Id object = h->add_function(parent, "FeedObject");
    Id tracker = add(child, "FeedParamTracker", {{"FieldName", "score"}, {"useObjContainer", "1"}});
    start();
    const auto& log = h->dispatches();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().target, object);
    EXPECT_EQ(log.back().code, kSetValue);
    EXPECT_EQ(log.back().text, "score||||42");

    // GrPARENT: "P" is top-level, so there is no grandparent and nothing is sent.
    const std::size_t before = h->dispatches().size();
    setParam(tracker, "whichObjContainer", "GrPARENT");
    setParam(tracker, "alwaysUpdate", "1");
    h->run_frames(1);
    EXPECT_EQ(h->dispatches().size(), before);

    // REMOTE names the container; it has only a FeedStructure.
    Id remote = h->add_container(scene, "Remote");
    Id structure = h->add_function(remote, "FeedStructure");
    setParam(tracker, "whichObjContainer", "REMOTE");
    setParam(tracker, "objContainer", "Remote");
    h->run_frames(1);
    EXPECT_EQ(h->dispatches().back().target, structure);
    EXPECT_EQ(h->dispatches().back().text, "score||||42");
    h->record_dispatch_text(kSetValue, false);
}

// Colour and character-property parameters are not published.
TEST_F(ParamHost, TrackerRefusesColourAndCharacterProperties) {
    addTestClasses();
    h->set_geometry(c, "GAUGE");
    Id tracker = add(c, "FeedParamTracker", {{"FieldName", "g"}, {"paramName", "tint"}});
    h->load(scene);
    testing::internal::CaptureStdout();
    h->run_frames(1);
    setParam(tracker, "paramName", "glyph");
    h->run_frames(1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("PARAMETER of type COLOR not supported.\n"), std::string::npos);
    EXPECT_NE(out.find("PARAMETER of type EV_CHARACTER_PROPERTY not supported."), std::string::npos);
    // Types of the wider families are published.
    h->send_command(id(c) + "*GEOM*steps SET 9");
    setParam(tracker, "paramName", "steps");
    h->run_frames(1);
    EXPECT_EQ(value("g"), "9");
    h->send_command(id(c) + "*GEOM*notes SET long text");
    setParam(tracker, "paramName", "notes");
    h->run_frames(1);
    EXPECT_EQ(value("g"), "long text");
}
