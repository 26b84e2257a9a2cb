// The command interpreter: grammar, one call = one command, the answers.
#include "host_test_support.h"
#include "kestra/host_api.h"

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
