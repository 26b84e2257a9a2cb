// What a sender on the network can make a running scene keep: the pools stop
// at their bound, and kestra-host keeps neither every command nor every stored
// value. A scene run by kestra-host, fed datagrams on loopback.
#include <memory>
#include <string>
#include <vector>

#include "host_run_support.h"

namespace {

// The pool plug-in listening on loopback, with the datagrams and the
// statements that changed nothing shown or not, and the containers given.
std::string sceneListening(int port, bool debug, const std::string& containers = "") {
    return R"({
  "scene": "Test/Bounds",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "DebugUDP": )" +
           std::string(debug ? "true" : "false") + R"(, "UDPHost": "127.0.0.1", "UDPPort": )" + std::to_string(port) +
           R"(}}
  ])" + (containers.empty() ? "" : ",\n  \"containers\": [" + containers + "]") +
           "\n}";
}
std::string listeningScene(int port) { return sceneListening(port, true); }
std::string quietScene(int port) { return sceneListening(port, false); }

// Each datagram asks for an object of 100,001 values and objects (the most one
// type may hold), charged 36 MB: the seventh no longer fits under the pools'
// 250 MB, nor does any after it, the sender is told so once, and the process
// stops growing.
TEST(PoolBounds, ThePoolsRefuseToGrowPastTheirBound) {
    const std::string folder = pool_run::makeFolder();
    pool_run::writeFile(folder + "/types.ft", "Wide = { string v[100000]; };\n");
    int port = -1;
    const auto host =
        pool_run::startListening(folder, listeningScene, {"FT_OBJECTS_FILE=" + folder + "/types.ft"}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    for (int i = 0; i < 7; ++i) fontis_test::sendDatagram(port, "Wide:w" + std::to_string(i) + "/v=x;");
    ASSERT_TRUE(host->waitFor("object \"w6\" of type Wide refused: the pools would take more than 250.0 MB (", 120))
        << host->output;
    ASSERT_TRUE(host->waitFor("statement \"Wide:w6/v=x\" changed nothing", 30)) << host->output;
    EXPECT_EQ(host->output.find("statement \"Wide:w5/v=x\" changed nothing"), std::string::npos) << host->output;

    const long before = test_support::residentKb(host->pid());
    for (int i = 10; i < 60; ++i) fontis_test::sendDatagram(port, "Wide:w" + std::to_string(i) + "/v=x;");
    ASSERT_TRUE(host->waitFor("statement \"Wide:w59/v=x\" changed nothing", 120)) << host->output;
    const long after = test_support::residentKb(host->pid());
    ASSERT_GT(before, 0);
    // Fifty objects more would take well over 100 MB.
    EXPECT_LT(after - before, 20 * 1024) << before << " kB before, " << after << " kB after";
    EXPECT_EQ(fontis_test::occurrences(host->output, "the pools would take more than"), 1u) << host->output;
}

// The pool plug-in listening on loopback without showing the datagrams, and a
// text showing the field "mark", by which a sender sees that what it sent
// before has been taken.
std::string markedScene(int port) {
    return sceneListening(port, false, R"(
    {"name": "Mark", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "mark"}}]})");
}

// A datagram of just under 60 kB making the keyed table t<table> and filling
// it with rows under keys of 480 bytes, each its own.
std::string rowsDatagram(int table) {
    const std::string name = "t" + std::to_string(table);
    std::string text;
    for (int row = 0; text.size() < 59000; ++row) {
        std::string key = std::to_string(table) + "-" + std::to_string(row) + "-";
        key.resize(480, 'k');
        text += (row == 0 ? "DataHashTable:" + name + ":" : name) + "[" + key + "]={{}};";
    }
    return text;
}

// Sends "mark=<mark>;" until the text shows it: then everything sent before
// it has been taken (or dropped by a full receive queue, which a sender that
// goes on until it is refused does not mind).
bool markShown(fontis_test::HostProcess& host, int port, const std::string& mark) {
    for (int attempt = 0; attempt < 60; ++attempt)
        if (fontis_test::sendUntilPrinted(host, port, "mark=" + mark + ";", "\"" + mark + "\"\n", 2)) return true;
    return false;
}

// What the host may take at the pools' bound beside the README's figure,
// 250 MB: the allocator's own count under the address sanitizer adds its
// headers, red zones and shadow memory to every block.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kAllowance = 1.6;
#else
constexpr double kAllowance = 1.1;
#endif

// A sender making many keyed tables of rows under long keys: each row is
// charged what it takes, its key too, so the host stops near the README's
// 250 MB, says so once, and goes on with its frames.
TEST(PoolBounds, RowsUnderLongKeysStopAtTheFigureTheReadmeGives) {
    const std::string folder = pool_run::makeFolder();
    int port = -1;
    // Freed blocks are reused at once, so what the pools keep shows.
    const auto host = pool_run::startListening(folder, markedScene,
                                               {"ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0"}, port, "200");
    ASSERT_TRUE(host) << "no port could be bound";
    const long before = test_support::residentKb(host->pid());
    ASSERT_GT(before, 0);

    const std::string refused = "refused: the pools would take more than 250.0 MB (";
    int table = 0;
    for (int burst = 0; host->output.find(refused) == std::string::npos; ++burst) {
        ASSERT_LT(burst, 2000) << "no refusal after " << table << " tables";
        for (int i = 0; i < 8; ++i) fontis_test::sendDatagram(port, rowsDatagram(table++));
        ASSERT_TRUE(markShown(*host, port, std::to_string(burst))) << "burst " << burst << " not taken";
    }
    const long atBound = test_support::residentKb(host->pid());

    // More rows are refused without a word more, and the frames go on.
    for (int i = 0; i < 8; ++i) fontis_test::sendDatagram(port, rowsDatagram(table++));
    ASSERT_TRUE(markShown(*host, port, "after"));
    EXPECT_EQ(fontis_test::occurrences(host->output, "the pools would take more than"), 1u);
    EXPECT_EQ(host->output.find("makes no object"), std::string::npos);

    const double grownMb = static_cast<double>(atBound - before) * 1024 / 1e6;
    EXPECT_LT(grownMb, 250 * kAllowance) << table << " tables";
    // Charged far above what they take, the rows would stop much earlier.
    EXPECT_GT(grownMb, 250 * 0.6) << table << " tables";
}

// Host commands from the network: stored renderer values stop at their bound
// (the SET is refused and the sender told it failed), and the commands
// already printed are not kept. Freed memory is reused at once (the address
// sanitizer would hold it back otherwise), so that what is kept shows.
TEST(PoolBounds, TheHostKeepsNeitherEveryCommandNorEveryStoredValue) {
    const std::string folder = pool_run::makeFolder();
    int port = -1;
    const auto host =
        pool_run::startListening(folder, quietScene, {"ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0"}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    // The printer shows each command whole: the output grows by megabytes, so
    // only its new part is searched.
    std::size_t searched = 0;
    auto waitQuietly = [&](const std::string& text) {
        for (int i = 0; i < 600; ++i) {
            host->readFor(200);
            const std::size_t from = searched > text.size() ? searched - text.size() : 0;
            if (host->output.find(text, from) != std::string::npos) return true;
            searched = host->output.size();
        }
        return false;
    };
    const std::string text(60000, 'x');
    auto send = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            fontis_test::sendDatagram(port, "0 RENDERER*V" + std::to_string(i) + " SET " + text);
            if (i % 20 == 19) host->readFor(100);  // leave the frames time to take them
        }
    };
    // 100 values of 60 kB: past the 4 MiB the stored values may take.
    send(0, 100);
    ASSERT_TRUE(waitQuietly("\"RENDERER*V99\" SET refused: stored values would take more than 4194304 bytes"));
    EXPECT_EQ(host->output.find("\"RENDERER*V60\" SET refused"), std::string::npos) << "refused too early";
    EXPECT_NE(host->output.find("\"RENDERER*V70\" SET refused"), std::string::npos) << "refused too late";

    const long before = test_support::residentKb(host->pid());
    send(100, 300);
    ASSERT_TRUE(waitQuietly("\"RENDERER*V299\" SET refused"));
    const long after = test_support::residentKb(host->pid());
    ASSERT_GT(before, 0);
    // 200 commands of 60 kB kept, or their values stored, would take 12 MB.
    EXPECT_LT(after - before, 4 * 1024) << before << " kB before, " << after << " kB after";
}

}  // namespace
