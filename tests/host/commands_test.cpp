// The command interpreter: grammar, one call = one command, the answers;
// SETs held back for plug-ins being called, and the bound on a geometry's
// values, through the stand-in host and through kestra-host.
#include <filesystem>
#include <fstream>

#include "host_test_support.h"
#include "kestra/host_api.h"
#include "test_support/host_process.h"

using namespace host_test;

namespace {

class CommandsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        s = h->create_scene("Show/Cmd");
        a = h->add_container(s, "A");
        b = h->add_container(a, "Big Box");
        fa = h->add_function(a, "HostProbe");
        sf = h->add_function(s, "HostProbeScene");
        h->set_geometry(a, "TEXT");
        h->clear_logs();
    }
    std::string id(Id v) const { return std::to_string(int32_t(v)); }
    Id s = 0, a = 0, b = 0, fa = 0, sf = 0;
};

TEST_F(CommandsTest, Grammar) {
    h->set_host_info("testhost", "10.1.2.3");
    h->set_layer("REND*FRONT_LAYER", s);
    h->set_pick(5, 6, a, 0.25f);
    h->add_script("hello", [](const std::string& args) { return "hi " + args; });
    struct Row {
        std::string command;
        int32_t result;
        std::string answer;
    };
    const Row rows[] = {
        {"#" + id(a) + "*FUNCTION*HostProbe*Count GET", 1, "3"},
        {"-1 #" + id(a) + "*FUNCTION*HostProbe*Label SET two words", 1, ""},
        {"#" + id(a) + "*FUNCTION*HostProbe*Label GET", 1, "two words"},
        {"#" + id(s) + "*FUNCTION*HostProbeScene*Ratio GET", 1, "0.5"},
        {"#" + id(a) + "*FUNCTION*HostProbe*Nope GET", 0, ""},
        {"#" + id(a) + "*FUNCTION*Missing*Count GET", 0, ""},
        {"#999999*FUNCTION*HostProbe*Count GET", 0, ""},
        {"1 A GET_OBJECT", 1, "#" + id(a)},
        {"1 Big Box GET_OBJECT", 1, "#" + id(b)},
        {"1 REND*FRONT_LAYER GET_OBJECT", 1, "#" + id(s)},
        {"1 Nowhere GET_OBJECT", 0, ""},
        {"0 MAIN*ONAIR GET_INFO", 1, "Hostname: testhost\nIP : 10.1.2.3"},
        {"0 RENDERER DROPINZ 5 6", 1, "#" + id(a) + " 0.25"},
        {"0 RENDERER DROP 7 7", 0, ""},
        {"-1 #" + id(a) + "*GEOM*text SET Score: 7", 1, ""},
        {"0 #" + id(a) + "*GEOM*text GET", 1, "Score: 7"},
        {"-1 #" + id(a) + "*GEOM*txt SET 7", 0, ""},  // the text geometry has no "txt"
        {"0 #" + id(a) + "*TRANSFORMATION*SCREEN_POSITION SET 1.5 2", 1, ""},
        {"0 #" + id(a) + "*TRANSFORMATION*SCREEN_POSITION GET", 1, "1.5 2"},
        {"1 #" + id(a) + "*SCRIPT INVOKE hello big world", 1, "hi big world"},
        {"1 #" + id(a) + "*SCRIPT INVOKE nobody", 0, ""},
        {"-1 #" + id(a) + "*VIEWPORT_MASK SET 3", 1, ""},
        {"-1 RENDERER*TEXT_EDITOR SET 1", 1, ""},
        {"-1 Show/Cmd*SCRIPT*INSTANCE*x SET 1", 1, ""},
        {"-1 #" + id(a) + "*NOSUCH SET 1", 0, ""},
        {"GARBAGE", 0, ""},
        {"12 GET_OBJECT", 0, ""},
        {"1  GET_OBJECT", 0, ""},
        {"", 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        const char* answer = nullptr;
        EXPECT_EQ(_api__kestra_send_command(r.command.c_str(), &answer), r.result);
        ASSERT_NE(answer, nullptr);
        if (r.result) {
            EXPECT_EQ(std::string(answer), r.answer);
        }
    }
    ASSERT_EQ(h->commands().size(), std::size(rows));  // every command is logged
    EXPECT_EQ(h->commands()[1].request, -1);
    EXPECT_TRUE(h->commands()[1].has_request);
    EXPECT_FALSE(h->commands()[0].has_request);
    EXPECT_EQ(h->commands()[7].request, 1);
}

// Line ends and ';' inside a SET value stay part of the value: a value can
// never carry a second command.
TEST_F(CommandsTest, OneCallIsOneCommand) {
    const std::string value = "x\n0 MAIN*ONAIR GET_INFO;-1 #" + id(a) + "*FUNCTION*HostProbe*Count SET 9";
    auto r = h->send_command("#" + id(a) + "*FUNCTION*HostProbe*Notes SET " + value);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(h->param(fa, "Notes"), value);
    EXPECT_EQ(h->param(fa, "Count"), "3");
    ASSERT_EQ(h->commands().size(), 1u);
    EXPECT_EQ(h->commands()[0].text, "#" + id(a) + "*FUNCTION*HostProbe*Notes SET " + value);
    // A path holding a line end is one unknown object, not two commands.
    EXPECT_EQ(h->send_command("1 #" + id(a) + "\n0 MAIN*ONAIR GET_INFO").result, 0);
}

TEST_F(CommandsTest, SetRaisesChangedAndInvokePressesButtons) {
    h->send_command("-1 #" + id(a) + "*FUNCTION*HostProbe*Step SET 4");
    h->send_command("-1 #" + id(a) + "*FUNCTION*HostProbe*Fire INVOKE");
    EXPECT_EQ(h->send_command("-1 #" + id(a) + "*FUNCTION*HostProbe*Count INVOKE").result, 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{probe_line("HostProbe", "CHANGED", fa, a, s, "n=14"),
                                                 probe_line("HostProbe", "EXEC_ACTION", fa, a, s, "action=5")}));
}

// From inside a plug-in: logged with the caller; the answer stays valid until
// the next command.
TEST_F(CommandsTest, CommandsFromPlugins) {
    const char* cmd = "0 MAIN*ONAIR GET_INFO";
    h->set_host_info("box", "1.2.3.4");
    h->dispatch(fa, KESTRA_CODE('C', 'M', 'N', 'D'), reinterpret_cast<uint64_t>(cmd));
    ASSERT_EQ(h->commands().size(), 1u);
    EXPECT_EQ(h->commands()[0].caller, fa);
    EXPECT_EQ(lines(), (std::vector<std::string>{probe_line("HostProbe", "DISPATCHER", fa, a, s, "code=CMND"),
                                                 probe_line("HostProbe", "COMMAND", fa, a, s,
                                                            "result=1 answer=Hostname: box\nIP : 1.2.3.4")}));
    const char* first = nullptr;
    _api__kestra_send_command("#1*FUNCTION*None*X GET", &first);
    EXPECT_STREQ(first, "");
}

// A SET of a plug-in that is being called (here by the plug-in itself) reaches
// it as an editor change does, between its calls: the value and the change
// callback come once the outermost call has returned, never inside it.
TEST_F(CommandsTest, SetOfAPlugInBeingCalledComesAfterTheCall) {
    const std::string set = "-1 #" + id(a) + "*FUNCTION*HostProbe*Count SET 9";
    h->dispatch(fa, KESTRA_CODE('C', 'M', 'N', 'D'), reinterpret_cast<uint64_t>(set.c_str()));
    EXPECT_EQ(lines(), (std::vector<std::string>{probe_line("HostProbe", "DISPATCHER", fa, a, s, "code=CMND"),
                                                 probe_line("HostProbe", "COMMAND", fa, a, s, "result=1 answer="),
                                                 probe_line("HostProbe", "CHANGED", fa, a, s, "n=1")}));
    EXPECT_EQ(h->param(fa, "Count"), "9");

    // Refused at once with the reason; nothing comes later.
    const std::string wrong = "-1 #" + id(a) + "*FUNCTION*HostProbe*Count SET 1001";
    h->clear_logs();
    h->dispatch(fa, KESTRA_CODE('C', 'M', 'N', 'D'), reinterpret_cast<uint64_t>(wrong.c_str()));
    EXPECT_EQ(lines(), (std::vector<std::string>{probe_line("HostProbe", "DISPATCHER", fa, a, s, "code=CMND"),
                                                 probe_line("HostProbe", "COMMAND", fa, a, s, "result=0 answer=")}));
    ASSERT_EQ(h->commands().size(), 1u);
    EXPECT_EQ(h->commands()[0].reason, "value refused: 1001 is outside the limits of Count: from 0 to 1000");
    EXPECT_EQ(h->param(fa, "Count"), "9");
}

// A SET held back for a plug-in being called is older than a SET sent to the
// same parameter after that plug-in returned: HostProbe sets its own Count
// inside a call of HostProbeB, then HostProbeB sets it; the last SET sent
// wins, and both arrive in order, each with its change callback. A SET to a
// parameter that has none waiting is still stored at once.
TEST_F(CommandsTest, TheLastSetSentToAParameterWins) {
    const Id fb = h->add_function(a, "HostProbeB");
    const std::string count = "-1 #" + id(a) + "*FUNCTION*HostProbe*Count SET ";
    const std::string own = count + "1";
    {
        const auto inside_b = h->enter(fb);
        h->dispatch(fa, KESTRA_CODE('C', 'M', 'N', 'D'), reinterpret_cast<uint64_t>(own.c_str()));
        EXPECT_EQ(h->send_command(count + "2").result, 1);
        EXPECT_EQ(h->send_command("-1 #" + id(a) + "*FUNCTION*HostProbe*Label SET now").result, 1);
        EXPECT_EQ(h->param(fa, "Label"), "now");
        EXPECT_EQ(h->param(fa, "Count"), "3");  // both wait for the outermost return
        EXPECT_EQ(h->send_command("-1 #" + id(a) + "*FUNCTION*HostProbe*Count GET").answer, "3");
    }
    EXPECT_EQ(h->param(fa, "Count"), "2");
    EXPECT_EQ(calls("CHANGED"), (std::vector<std::string>{probe_line("HostProbe", "CHANGED", fa, a, s, "n=2"),
                                                          probe_line("HostProbe", "CHANGED", fa, a, s, "n=1"),
                                                          probe_line("HostProbe", "CHANGED", fa, a, s, "n=1")}));
    // Nothing waits any more: the next SET is stored at once.
    EXPECT_EQ(h->send_command(count + "7").result, 1);
    EXPECT_EQ(h->param(fa, "Count"), "7");
}

// A value written straight into the parameter (by the editor, or by a
// plug-in through the host's function) while a SET waits for it is newer
// than that SET: it stays, and the SET waiting is dropped.
TEST_F(CommandsTest, AValueWrittenWhileASetWaitsIsNotOverwritten) {
    const std::string count = "-1 #" + id(a) + "*FUNCTION*HostProbe*Count SET ";
    {
        const auto inside = h->enter(fa);
        EXPECT_EQ(h->send_command(count + "1").result, 1);
        ASSERT_TRUE(h->set_param(fa, "Count", "5"));
        EXPECT_EQ(h->send_command(count + "6").result, 1);  // newer again: waits, as fa is being called
    }
    EXPECT_EQ(h->param(fa, "Count"), "6");
    {
        const auto inside = h->enter(fa);
        EXPECT_EQ(h->send_command(count + "1").result, 1);
        ASSERT_TRUE(h->set_param(fa, "Count", "5"));
    }
    EXPECT_EQ(h->param(fa, "Count"), "5");
    // Nothing waits: the next SET is stored at once.
    EXPECT_EQ(h->send_command(count + "7").result, 1);
    EXPECT_EQ(h->param(fa, "Count"), "7");
}

// The same through kestra-host: in its frame call HostProbeChange has the
// HostProbe on "T" set its own Count to 1, then sets it to 2 itself.
TEST(CommandsRun, TheLastSetSentToAParameterWins) {
    const std::string plugins =
        fontis_test::moduleFolder("probes", {FONTIS_PROBE_DIR "/HostProbe.so", FONTIS_PROBE_DIR "/HostProbeChange.so"});
    const std::string scene = (std::filesystem::current_path() / "last_set.json").string();
    std::ofstream(scene) << R"({ "scene": "Test/LastSet", "containers": [
        { "name": "T", "functions": [ { "plugin": "HostProbe", "params": { "LogFrames": false } } ] },
        { "name": "A", "functions": [ { "plugin": "HostProbeChange",
            "params": { "Change": "sets", "At": 2, "Target": "T" } } ] } ] })";
    const fontis_test::HostRun r = fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", scene, "--frames", "3", "--fps", "0", "--changes-only", "--plugins", plugins});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[frame 2] T: HostProbe.Count: \"3\" -> \"2\"\n"), std::string::npos) << r.output;
    EXPECT_EQ(fontis_test::occurrences(r.output, "HostProbe.Count:"), 1u) << r.output;
}

// What waits for a plug-in being called is bounded: senders on the network
// reach it. Past 4 MiB of values a SET is refused with the reason; the ones
// taken all arrive, in order, once the call is over.
TEST_F(CommandsTest, ValuesWaitingForAPlugInAreBounded) {
    const std::string value(60000, 'v');
    int taken = 0, refused = 0;
    {
        const auto inside = h->enter(fa);
        for (int i = 0; i < 80; ++i) {
            const std::string text = value + std::to_string(i);
            (h->send_command("-1 #" + id(a) + "*FUNCTION*HostProbe*Notes SET " + text).result ? taken : refused)++;
        }
        EXPECT_EQ(h->param(fa, "Notes"), "hello");  // nothing before the call is over
    }
    int fits = 0;
    for (std::size_t room = 4u << 20; fits < 80 && value.size() + std::to_string(fits).size() <= room; ++fits)
        room -= value.size() + std::to_string(fits).size();
    EXPECT_EQ(taken, fits);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(refused, 80 - taken);
    EXPECT_EQ(h->commands().back().reason, "more than 4194304 bytes of values wait for plug-ins being called");
    EXPECT_EQ(h->param(fa, "Notes"), value + std::to_string(taken - 1));
    EXPECT_EQ(calls("CHANGED").size(), std::size_t(taken));
}

// Short values count whole too: a flood of one-letter SETs while the plug-in
// is being called stops at the same bound instead of growing the queue.
TEST_F(CommandsTest, ManyShortValuesWaitingAreBounded) {
    const int sent = 100000;
    int taken = 0;
    {
        const auto inside = h->enter(fa);
        for (int i = 0; i < sent; ++i)
            taken += h->send_command("-1 #" + id(a) + "*FUNCTION*HostProbe*Notes SET x").result ? 1 : 0;
    }
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, sent);
    EXPECT_LT(std::size_t(taken), (4u << 20) / 40);  // each waiting SET costs more than its value
    EXPECT_EQ(h->param(fa, "Notes"), "x");
}

// A built-in type without a class keeps any name a host command gives it.
// Each SET sizes only the value it replaces and its own, however many the
// geometry holds: filling it costs work in proportion to the SETs.
TEST_F(CommandsTest, FillingAGeometrysValuesSizesOneValueASet) {
    const Id box = h->add_container(s, "Box");
    const Id g = h->set_geometry(box, "CUBE");
    uint64_t sized = 0;
    h->on_geometry_value_sized([&](Id geometry) { sized += geometry == g ? 1 : 0; });
    struct Restore {
        StandIn* h;
        ~Restore() { h->on_geometry_value_sized(nullptr); }
    } restore{h};
    const std::string path = "-1 #" + id(box) + "*GEOM*p";
    const int names = 3000;
    for (int i = 0; i < names; ++i) ASSERT_EQ(h->send_command(path + std::to_string(i) + " SET x").result, 1) << i;
    EXPECT_EQ(sized, uint64_t(names));  // a new name: its own value only
    for (int i = 0; i < names; ++i) ASSERT_EQ(h->send_command(path + std::to_string(i) + " SET yy").result, 1) << i;
    EXPECT_EQ(sized, uint64_t(3 * names));  // a replaced one: the old value too
    std::size_t total = 0;
    for (const auto& [name, value] : h->geometry(g)->params) total += name.size() + value.size() + 64;
    EXPECT_EQ(h->geometry(g)->param_bytes, total);
}

// Every value counts 64 bytes for its record besides its name and value, so
// a flood of short names stops at the bound as large values do. A copy of the
// container carries the count with its geometry's values.
TEST_F(CommandsTest, ManyShortNamesFillAGeometryOnlyToTheBound) {
    const Id box = h->add_container(s, "Box");
    const Id g = h->set_geometry(box, "CUBE");
    const std::string path = "-1 #" + id(box) + "*GEOM*";
    int fits = 0;
    for (std::size_t room = 4u << 20;; ++fits) {
        const std::size_t bytes = ("n" + std::to_string(fits)).size() + 1 + 64;
        if (bytes > room) break;
        room -= bytes;
    }
    int taken = 0;
    while (taken < 2 * fits && h->send_command(path + "n" + std::to_string(taken) + " SET x").result) ++taken;
    EXPECT_EQ(taken, fits);
    EXPECT_EQ(h->commands().back().reason, "geometry \"CUBE\": its parameters would take more than 4194304 bytes");
    EXPECT_EQ(h->send_command(path + "n" + std::to_string(taken) + " GET").result, 0);
    EXPECT_EQ(h->geometry(g)->params.size(), std::size_t(fits));

    ASSERT_EQ(_api__container_copy(box, a, 3), 1);
    const Id copy = h->container(a)->children.back();
    EXPECT_EQ(h->geometry(h->container(copy)->geometry)->params.size(), std::size_t(fits));
    EXPECT_EQ(h->send_command("-1 #" + id(copy) + "*GEOM*more SET x").result, 0);
    EXPECT_EQ(h->send_command("-1 #" + id(copy) + "*GEOM*n0 SET y").result, 1);  // a replaced value still fits
}

TEST_F(CommandsTest, FailureHookAndUnknownCommands) {
    h->set_command_failure([](const std::string& text) { return text.find("ONAIR") != std::string::npos; });
    EXPECT_EQ(h->send_command("0 MAIN*ONAIR GET_INFO").result, 0);
    EXPECT_EQ(h->send_command("1 A GET_OBJECT").result, 1);
    h->set_command_failure(nullptr);
    EXPECT_EQ(h->send_command("0 MAIN*ONAIR GET_INFO").result, 1);
    EXPECT_EQ(h->send_command("0 MAIN*NOTHING GET").result, 0);
    ASSERT_EQ(h->commands().size(), 4u);
    EXPECT_EQ(h->commands()[3].text, "0 MAIN*NOTHING GET");
    EXPECT_EQ(h->commands()[3].result, 0);
}

}  // namespace
