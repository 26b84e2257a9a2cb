// What a sender on the network can make a running scene keep: the pools stop
// at their bound, and kestra-host keeps neither every command nor every stored
// value. A scene run by kestra-host, fed datagrams on loopback.
#include <memory>
#include <string>
#include <vector>

#include "host_run_support.h"

namespace {

// The pool plug-in listening on loopback, with the datagrams and the
// statements that changed nothing shown or not.
std::string sceneListening(int port, bool debug) {
    return R"({
  "scene": "Test/Bounds",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "DebugUDP": )" +
           std::string(debug ? "true" : "false") + R"(, "UDPHost": "127.0.0.1", "UDPPort": )" + std::to_string(port) +
           R"(}}
  ]
})";
}
std::string listeningScene(int port) { return sceneListening(port, true); }
std::string quietScene(int port) { return sceneListening(port, false); }

// Each datagram asks for an object of 100,001 values and objects (the most one
// type may hold): the tenth no longer fits under the pools' bound of
// 1,000,000, nor does any after it, and the process stops growing.
TEST(PoolBounds, ThePoolsRefuseToGrowPastTheirBound) {
    const std::string folder = pool_run::makeFolder();
    pool_run::writeFile(folder + "/types.ft", "Wide = { string v[100000]; };\n");
    int port = -1;
    const auto host =
        pool_run::startListening(folder, listeningScene, {"FT_OBJECTS_FILE=" + folder + "/types.ft"}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    for (int i = 0; i < 10; ++i) fontis_test::sendDatagram(port, "Wide:w" + std::to_string(i) + "/v=x;");
    ASSERT_TRUE(
        host->waitFor("object \"w9\" of type Wide refused: the pools would hold more than 1000000 values "
                      "and objects",
                      120))
        << host->output;
    ASSERT_TRUE(host->waitFor("statement \"Wide:w9/v=x\" changed nothing", 30)) << host->output;
    EXPECT_EQ(host->output.find("statement \"Wide:w8/v=x\" changed nothing"), std::string::npos) << host->output;

    const long before = test_support::residentKb(host->pid());
    for (int i = 10; i < 60; ++i) fontis_test::sendDatagram(port, "Wide:w" + std::to_string(i) + "/v=x;");
    ASSERT_TRUE(host->waitFor("statement \"Wide:w59/v=x\" changed nothing", 120)) << host->output;
    const long after = test_support::residentKb(host->pid());
    ASSERT_GT(before, 0);
    // Fifty objects more would take well over 100 MB.
    EXPECT_LT(after - before, 20 * 1024) << before << " kB before, " << after << " kB after";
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
