// The clock plug-ins that write their variables anew on a parameter's change
// (FeedClock, FeedCountdown, FeedTime, and FeedSerialClock reading a
// pseudo-terminal that stands in for its device), run by kestra-host on a
// pinned clock: a SET that leaves the value as it was, sent again and again by
// host command, writes nothing; a SET that changes it writes every variable
// again. A FeedCounter counts the writes of one variable that does not change
// meanwhile, and a FeedText shows the count.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <regex>
#include <string>

#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace {

struct Case {
    const char* name;
    const char* sceneFunction;  // besides the pool plug-in; empty for none
    const char* watchFunction;  // the plug-in on the container "Watch"; empty for none
    const char* variable;       // the variable whose writes are counted
    const char* target;         // "scene" or "Watch": whose id the command takes
    const char* parameter;      // the command's path after the id
    const char* same;           // the value the parameter has
    const char* other;          // another one
    // For FeedSerialClock: the clock frame its device sends after each SET
    // (port 5); empty for the others.
    const char* deviceFrame = "";
};

// A pseudo-terminal whose device stands for serial port 5.
struct FakeDevice {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    FakeDevice() {
        ::grantpt(master);
        ::unlockpt(master);
    }
    ~FakeDevice() { ::close(master); }
    std::string setting() const { return std::string("FONTIS_SERIAL_PORT_5=") + ::ptsname(master); }
    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Whether the plug-in has taken every byte sent, within 30 s: the bytes
    // still waiting at the terminal's end are counted there.
    bool taken() const {
        const int end = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (end < 0) return false;
        int waiting = 1;
        for (int tick = 0; tick < 3000 && ::ioctl(end, FIONREAD, &waiting) == 0 && waiting > 0; ++tick) ::usleep(10000);
        ::close(end);
        return waiting == 0;
    }
};

std::string sceneText(const Case& c, int port) {
    std::string functions = R"({ "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1",
      "UDPPort": )" + std::to_string(port) +
                            " } }";
    if (*c.sceneFunction != '\0') functions += std::string(", ") + c.sceneFunction;
    std::string watch = R"({ "name": "Watch", "functions": [ )";
    if (*c.watchFunction != '\0') watch += c.watchFunction;
    watch += " ] }";
    return R"({ "scene": "Test/SameValue",
  "functions": [ )" +
           functions + R"( ],
  "containers": [
    )" + watch +
           R"(,
    { "name": "Writes", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [
        { "plugin": "FeedCounter", "params": { "FieldName": ")" +
           c.variable + R"(", "outfield": "writes", "outScope": "Global" } },
        { "plugin": "FeedText", "params": { "FieldName": "writes" } } ] } ] }
)";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SameValueSet : public ::testing::TestWithParam<Case> {};

TEST_P(SameValueSet, WritesNothingAnewWhereAChangeWritesEverything) {
    const Case c = GetParam();
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    std::ofstream("scene.json") << sceneText(c, port);
    FakeDevice device;
    ASSERT_GE(device.master, 0);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR}, {},
        {"TZ=UTC0", "KESTRA_HOST_CLOCK=1797170400000+20", device.setting()});
    // What the device sends after each SET (nothing for the plug-ins without one).
    auto deviceSends = [&] {
        if (*c.deviceFrame != '\0') device.send(c.deviceFrame);
    };
    ASSERT_TRUE(host.waitFor("\" loaded\n", 60)) << host.output;
    std::smatch id;
    const std::string idLine = std::string("\\[frame 0\\] ") + c.target + ": id: \"(#[0-9]+)\"";
    ASSERT_TRUE(std::regex_search(host.output, id, std::regex(idLine))) << host.output;
    const std::string command = "0 " + id[1].str() + c.parameter + " SET ";
    const std::string written = "Writes: geometry TEXT.text:";
    // What the device sent is taken, and two frames have run after it: the
    // writes it makes are printed.
    const auto settled = [&] {
        return device.taken() && fontis_test::markAnsweredIn(host, port) >= 0 &&
               fontis_test::markAnsweredIn(host, port) >= 0;
    };
    // The variables' first writes.
    deviceSends();
    ASSERT_TRUE(host.waitFor(written, 30)) << host.output;
    ASSERT_TRUE(settled()) << host.output;

    // The same value three times, each in a frame of its own.
    const std::size_t before = host.output.size();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(fontis_test::sendUntilPrinted(host, port, command + c.same, c.same + std::string("\" -> ok")))
            << host.output;
        deviceSends();
        ASSERT_TRUE(settled()) << host.output;
    }
    EXPECT_EQ(host.output.find(written, before), std::string::npos) << host.output.substr(before);

    // Another value writes every variable again.
    const std::size_t changed = host.output.size();
    ASSERT_TRUE(fontis_test::sendUntilPrinted(host, port, command + c.other, c.other + std::string("\" -> ok")))
        << host.output;
    deviceSends();
    EXPECT_TRUE(host.waitFor(written, 30, changed)) << host.output.substr(changed);
    host.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, SameValueSet,
    ::testing::Values(Case{"FeedClock", R"({ "plugin": "FeedClock" })", "", "HOURS", "scene",
                           "*FUNCTION*FeedClock*LeadingZeroAll", "1", "0"},
                      Case{"FeedCountdown", "",
                           R"({ "plugin": "FeedCountdown", "params": { "VarPrefix": "CD1", "TargetYear": 2030 } })",
                           "CD1_DAYS", "Watch", "*FUNCTION*FeedCountdown*TargetYear", "2030", "2031"},
                      Case{"FeedTime", "",
                           R"({ "plugin": "FeedTime", "params": { "VarPrefix": "T1", "VarScope": 1,
                                "inputIsLocalTime": true, "UpdateMode": 1 } })",
                           "T1_YEAR", "Watch", "*FUNCTION*FeedTime*offset", "0", "1"},
                      Case{"FeedSerialClock", "",
                           R"({ "plugin": "FeedSerialClock", "params": { "VarPrefix": "CLK", "PortNumber": 5 } })",
                           "CLK_MINS", "Watch", "*FUNCTION*FeedSerialClock*LeadingZero", "1", "0",
                           "\x02"
                           "05093x"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
