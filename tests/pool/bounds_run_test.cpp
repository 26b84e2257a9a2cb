// What a sender on the network can make a running scene keep: the pools stop
// at their bound, and kestra-host keeps neither every command nor every stored
// value. A scene run by kestra-host, fed datagrams on loopback.
#include <memory>
#include <string>
#include <vector>

#include "bounds_run_support.h"

namespace {

using pool_bounds::sceneListening;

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

// A sender making many keyed tables of rows under long keys: each row is
// charged what it takes, its key too, so the host stops near the README's
// 250 MB, says so once, and goes on with its frames.
TEST(PoolBounds, RowsUnderLongKeysStopAtTheFigureTheReadmeGives) {
    int port = -1;
    const auto host = pool_bounds::startMarked(port);
    ASSERT_TRUE(host) << "no port could be bound";
    const long before = test_support::residentKb(host->pid());
    ASSERT_GT(before, 0);

    int table = pool_bounds::fillUntilRefused(*host, port, before, rowsDatagram);
    ASSERT_GT(table, 0);
    const double grownMb = pool_bounds::grownMb(*host, before);

    // More rows are refused without a word more, and the frames go on.
    for (int i = 0; i < 8; ++i) fontis_test::sendDatagram(port, rowsDatagram(table++));
    ASSERT_TRUE(pool_bounds::markShown(*host, port, "after"));
    EXPECT_EQ(fontis_test::occurrences(host->output, "the pools would take more than"), 1u);
    EXPECT_EQ(host->output.find("makes no object"), std::string::npos);

    EXPECT_LT(grownMb, 250 * pool_bounds::kAllowance) << table << " tables";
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
