// Every read runs in the reader's helper process, which the worker ends when
// the read passes its deadline and a grace, whatever the read is doing: in a
// scene run by kestra-host with the transfer bound shortened through the
// host's environment, one XPath comparison inside libxml2 and one call of a
// slow SQLite function end within the bound and the grace, a read past the
// memory bound or the answer bound and a helper that crashes end with their
// reasons, and in each case a JSON file reader of the same scene, held up
// meanwhile by the one worker, answers right after. A host asked to stop by
// SIGTERM stops within 2 s while such a read runs, and one that is killed
// leaves no helper behind (scene_unload_test.cpp unloads a scene). The
// helper holds its own descriptors and signals whatever the host holds or
// ignores (SIGCHLD too), and neither a low limit of the file size nor a
// helper that shrinks the answer file under the worker brings the host down.
// A read that the host's stop ends is logged as stopped, whatever the helper
// sends after the stop.
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HelperProcesses.h"
#include "HostUnderShell.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;
using reader_scene::secondsSince;
using reader_scene::underShell;

namespace {

// The bound the tests set, and the worker's grace after it.
constexpr int kBound = 4;
constexpr double kGrace = 2.0;
// What a loaded machine may add to a read's end before the test sees it.
constexpr double kMargin = 1.5;

const std::string kBoundPassed =
    "The read ran longer than the transfer bound of " + std::to_string(kBound) + " s and was stopped.";

struct SlowRead {
    const char* name;
    std::string params;   // the reader's parameters
    std::string failure;  // the failure its console shows
};

std::string consoleFailure(const std::string& name, const std::string& reason) {
    return name + "/Console: geometry TEXT.text: \"\" -> \"" + name + "_READER_NUM_RECORDS=0;" + reason;
}

// `/r[//a != //b]` over about 1 MB: one comparison of two node sets of
// 60,000 equal texts each, which libxml2 makes in one operation.
SlowRead xpathComparison(const fs::path& folder) {
    std::ofstream doc(folder / "compare.xml");
    doc << "<r>";
    for (int i = 0; i < 60000; ++i) doc << "<a>x</a>";
    for (int i = 0; i < 60000; ++i) doc << "<b>x</b>";
    doc << "</r>";
    return {"Compare",
            R"("queryMode": 2, "filename": "compare.xml", "xpath": "/r[//a != //b]", "mode": 4, "logLevel": 0)",
            consoleFailure("Compare", kBoundPassed)};
}

// One LIKE of a 40,000-character pattern over 30 MB, which SQLite cannot
// interrupt (the reader's own like gives up at the deadline).
SlowRead sqliteLike() {
    const std::string query = "SELECT printf('%.*c', 30000000, 'a') LIKE '%' || printf('%.*c', 40000, 'a') || 'b' AS a";
    return {"Like",
            reader_scene::sqlParams("Driver=SQLite3;Database=:memory:", query) + R"(, "mode": 4, "logLevel": 0)",
            consoleFailure("Like", "Failed to open recordset with query " + query +
                                       "\\nThe query ran longer than the transfer bound of " + std::to_string(kBound) +
                                       " s and was stopped.")};
}

// A folder of the case's own in the test's working folder, holding feed.json.
fs::path caseFolder(const std::string& name) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "feed.json") << R"({"v": "first-answer"})";
    return folder;
}

// A scene of the JSON file reader, asking every second, and the slow one.
void writeScene(const fs::path& folder, const SlowRead& slow, const std::string& interval = "100.0") {
    const std::string file = reader_scene::readerContainer(
        "File", R"("queryMode": 3, "filename": "feed.json", "xpath": "v", "mode": 3, "logLevel": 0)", true, "1.0");
    std::ofstream(folder / "scene.json") << reader_scene::sceneText(
        "Test/ReadProcess", {file, reader_scene::readerContainer(slow.name, slow.params, true, interval)});
}

std::vector<std::string> hostArgs(const std::string& plugins = FONTIS_PLUGIN_DIR) {
    return {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--changes-only", "--plugins", plugins};
}

// The host started with `signals` ignored (as a service manager or a parent
// that ignores them leaves them), which the host, and so what it starts,
// inherits.
std::vector<std::string> ignoring(const std::vector<std::string>& signals, const std::vector<std::string>& host) {
    std::vector<std::string> args = {"/usr/bin/env"};
    for (const std::string& signal : signals) args.push_back("--ignore-signal=" + signal);
    args.insert(args.end(), host.begin(), host.end());
    return args;
}

// A folder of modules holding a copy of the reader's module, so that the
// helper program it starts is the one put beside it (none until then).
fs::path moduleFolder(const fs::path& folder) {
    const fs::path modules = folder / "modules";
    fs::create_directories(modules);
    fs::copy_file(fs::path(FONTIS_PLUGIN_DIR) / "FeedReader.so", modules / "FeedReader.so");
    fs::create_symlink(fs::path(FONTIS_PLUGIN_DIR) / "FeedText.so", modules / "FeedText.so");
    return modules;
}

// A module folder whose helper program is the stand-in `helper`, and a scene
// of one reader "Any" of feed.json at `logLevel`; the module folder.
fs::path standInModules(const fs::path& folder, const fs::path& helper, const std::string& logLevel) {
    const fs::path modules = moduleFolder(folder);
    fs::create_symlink(helper, modules / "FeedReaderHelper");
    std::ofstream(folder / "scene.json") << reader_scene::sceneText(
        "Test/StandIn", {reader_scene::readerContainer(
                            "Any", R"("queryMode": 3, "filename": "feed.json", "mode": 4, "logLevel": )" + logLevel)});
    return modules;
}

// The open descriptors of a process and what each names.
std::map<int, std::string> descriptorsOf(pid_t pid) {
    std::map<int, std::string> out;
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        out[std::stoi(fd.path().filename().string())] = fs::read_symlink(fd.path(), error).string();
    return out;
}

// A set of signals of a process as /proc shows it (bit n-1 for signal n):
// "SigIgn" those it ignores, "SigBlk" those it blocks, "SigCgt" those it
// catches.
std::uint64_t signalSet(pid_t pid, const std::string& set) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(set + ":", 0) == 0) return std::stoull(line.substr(set.size() + 1), nullptr, 16);
    return ~std::uint64_t{0};
}
constexpr std::uint64_t bit(int signal) { return std::uint64_t{1} << (signal - 1); }

// A limit of a process, as /proc shows it: its soft value ("unlimited" too).
std::string limitOf(pid_t pid, const std::string& name) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);)
        if (line.rfind(name, 0) == 0) {
            std::istringstream values(line.substr(name.size()));
            std::string soft;
            values >> soft;
            return soft;
        }
    return {};
}

// The one helper of `host` once it has answered a read.
pid_t theHelper(fontis_test::HostProcess& host) {
    if (!host.waitFor("first-answer", 120)) return -1;
    const std::vector<pid_t> helpers = reader_scene::helperProcesses(host.pid());
    return helpers.size() == 1 ? helpers.front() : -1;
}

// A read whose answer (a value of 1 MB) goes through the answer memory file.
SlowRead largeRead(const fs::path& folder) {
    std::ofstream(folder / "large.json") << R"({"v": ")" << std::string(1 << 20, 'x') << R"(large-end"})";
    return {"Large", R"("queryMode": 3, "filename": "large.json", "xpath": "v", "mode": 4, "logLevel": 0)", ""};
}
const std::string kLargeAnswerShown =
    "scene shared memory: VAR: \"\" -> \"s:" + std::string(1 << 20, 'x') + "large-end\"";

const std::vector<std::string> kShortBound = {"FEEDREADER_TRANSFER_BOUND=" + std::to_string(kBound)};
// A bound that a read past the memory or answer bound never meets first, however slow the machine.
const std::vector<std::string> kLongBound = {"FEEDREADER_TRANSFER_BOUND=600"};

// The file reader answered first, so the slow read starts now; the file
// changes at once, and the reader shows the change only once the worker is
// free again. The slow read fails with its reason after `least` to `most`
// seconds, and the file reader answers right after.
void expectFailureThenFileReader(fontis_test::HostProcess& host, const fs::path& folder, const SlowRead& slow,
                                 double least, double most) {
    ASSERT_TRUE(host.waitFor("first-answer", 120)) << host.output;
    const auto start = std::chrono::steady_clock::now();
    std::ofstream(folder / "feed.json") << R"({"v": "second-answer"})";
    ASSERT_TRUE(host.waitFor(slow.failure, 120)) << host.output;
    const double took = secondsSince(start);
    EXPECT_GE(took, least) << slow.name;
    EXPECT_LE(took, most) << slow.name;
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.waitFor("second-answer", 60)) << host.output;
    // The failure is said (at once, on the error output) before the file reader answers.
    EXPECT_LT(host.output.find("FeedReader on container \"" + std::string(slow.name) + "\": the read failed"),
              host.output.find("second-answer"))
        << "the file reader answered meanwhile\n"
        << host.output;
    // The file reader asks every second.
    EXPECT_LE(secondsSince(ended), 1.0 + kMargin) << host.output;
}

// The slow read runs in the helper when it crashes (SIGSEGV): the read fails
// with how the helper ended, and the file reader answers right after, in a
// new helper.
void crashIsTold(fontis_test::HostProcess& host, const fs::path& folder) {
    ASSERT_TRUE(host.waitFor("first-answer", 120)) << host.output;
    const pid_t helper = reader_scene::workingHelper(host.pid());
    ASSERT_GT(helper, 0) << host.output;
    std::ofstream(folder / "feed.json") << R"({"v": "second-answer"})";
    ASSERT_EQ(::kill(helper, SIGSEGV), 0);
    ASSERT_TRUE(host.waitFor(consoleFailure("Compare",
                                            "The process that ran the read ended unexpectedly (signal 11, "
                                            "Segmentation fault)."),
                             60))
        << host.output;
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.waitFor("second-answer", 60)) << host.output;
    EXPECT_LE(secondsSince(ended), 1.0 + kMargin) << host.output;
}

// Waits for the host to end, reading its output meanwhile; the seconds it took.
double secondsToEnd(fontis_test::HostProcess& host, std::chrono::steady_clock::time_point from) {
    while (host.running() && secondsSince(from) < 30) host.readFor(10);
    return secondsSince(from);
}

// The slow read ends within the bound and the grace, and the other reader
// answers right after; the same read again holds the host's stop for less
// than 2 s, and no helper stays.
void slowReadEndsAtTheBound(const fs::path& folder, const SlowRead& slow) {
    writeScene(folder, slow, "5.0");
    fontis_test::HostProcess host(hostArgs(), folder.string(), kShortBound);
    expectFailureThenFileReader(host, folder, slow, kBound - 0.5, kBound + kGrace + kMargin);
    // Its next read (it asks every 5 s) runs in a helper now.
    const pid_t helper = reader_scene::workingHelper(host.pid());
    ASSERT_GT(helper, 0) << host.output;
    const std::vector<pid_t> helpers = reader_scene::helperProcesses(host.pid());
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(host.pid(), SIGTERM), 0);
    EXPECT_LT(secondsToEnd(host, asked), 2.0) << host.output;
    EXPECT_FALSE(host.running());
    EXPECT_TRUE(reader_scene::noneRuns(helpers));
}

}  // namespace

TEST(ReadProcess, AnXPathComparisonEndsAtTheBoundAndHoldsNothing) {
    const fs::path folder = caseFolder("compare");
    slowReadEndsAtTheBound(folder, xpathComparison(folder));
}

TEST(ReadProcess, ASlowSqliteFunctionCallEndsAtTheBoundAndHoldsNothing) {
    slowReadEndsAtTheBound(caseFolder("like"), sqliteLike());
}

// A host that is killed takes its helper along.
TEST(ReadProcess, AKilledHostLeavesNoHelper) {
    const fs::path folder = caseFolder("killed");
    writeScene(folder, xpathComparison(folder));
    fontis_test::HostProcess host(hostArgs(), folder.string());
    ASSERT_TRUE(host.waitFor("first-answer", 120)) << host.output;
    ASSERT_GT(reader_scene::workingHelper(host.pid()), 0) << host.output;
    const std::vector<pid_t> helpers = reader_scene::helperProcesses(host.pid());
    ASSERT_EQ(::kill(host.pid(), SIGKILL), 0);
    EXPECT_TRUE(reader_scene::noneRuns(helpers));
}

// A JSON document of 48 MiB of zeros would take the parser about 1.5 GB. An
// HTML table of 18,000 rows of 100 empty cells (7 MB) fits, but as an array
// each cell is written with its column's name of 76 characters: about 150 MB.
// A helper that crashes ends its read too. Each fails with its reason, and
// the file reader answers right after.
TEST(ReadProcess, TheMemoryAndAnswerBoundsAndACrashEndTheReadWithTheirReasons) {
    const auto zeros = [](const fs::path& path, std::size_t bytes) {
        std::ofstream out(path);
        out << "{\"v\":[0";
        for (std::size_t i = 10; i < bytes; i += 2) out << ",0";
        out << "]}";
    };
    {
        const fs::path folder = caseFolder("memory");
        zeros(folder / "zeros.json", std::size_t{48} << 20);
        const SlowRead memory{
            "Memory", R"("queryMode": 3, "filename": "zeros.json", "mode": 4, "logLevel": 0)",
            consoleFailure("Memory",
                           "The read would use more than 1024 MiB of memory, the most a read may use, "
                           "and was stopped.")};
        writeScene(folder, memory);
        fontis_test::HostProcess host(hostArgs(), folder.string(), kLongBound);
        expectFailureThenFileReader(host, folder, memory, 0, 120);
    }
    {
        const fs::path folder = caseFolder("answer");
        std::ofstream page(folder / "table.html");
        page << "<html><body><table><tr>";
        for (int c = 0; c < 100; ++c) page << "<th>" << std::string(72, 'h') << 1000 + c << "</th>";
        page << "</tr>";
        for (int r = 0; r < 18000; ++r) {
            page << "<tr>";
            for (int c = 0; c < 100; ++c) page << "<td></td>";
            page << "</tr>";
        }
        page << "</table></body></html>";
        page.close();
        const SlowRead answer{"Answer", R"("queryMode": 4, "filename": "table.html", "mode": 1, "logLevel": 0)",
                              consoleFailure("Answer",
                                             "The answer is larger than 128 MiB, the most a read may hand "
                                             "back, and the read was stopped.")};
        writeScene(folder, answer);
        fontis_test::HostProcess host(hostArgs(), folder.string(), kLongBound);
        expectFailureThenFileReader(host, folder, answer, 0, 120);
    }
    {
        const fs::path folder = caseFolder("crash");
        writeScene(folder, xpathComparison(folder));
        fontis_test::HostProcess host(hostArgs(), folder.string());
        crashIsTold(host, folder);
    }
}

// A host may ignore SIGCHLD, which has the system reap its children as they
// end, with how they ended: the helper's end sends no such signal, so the
// worker still learns that it crashed.
TEST(ReadProcess, AHostThatIgnoresChildSignalsStillSeesACrash) {
    const fs::path folder = caseFolder("ignoring");
    writeScene(folder, xpathComparison(folder));
    fontis_test::HostProcess host(ignoring({"CHLD"}, hostArgs()), folder.string());
    crashIsTold(host, folder);
}

// The helper holds its own descriptors only, none of the files the host
// keeps open into the programs it starts, ignores no signal the host ignores
// (only SIGPIPE, its own choice), blocks none, catches the signal of the file
// bound (a write past it is noted, not its end), and runs within its limits
// of memory, files and core files.
TEST(ReadProcess, TheHelperHoldsItsOwnDescriptorsAndSignalsOnly) {
    const fs::path folder = caseFolder("descriptors");
    std::ofstream(folder / "host.txt") << "the host's own";
    writeScene(folder, largeRead(folder));
    fontis_test::HostProcess host(
        underShell("exec 7<>host.txt 9<host.txt", ignoring({"TSTP", "TTOU", "WINCH"}, hostArgs())), folder.string());
    const pid_t helper = theHelper(host);
    ASSERT_GT(helper, 0) << host.output;
    std::map<int, std::string> descriptors = descriptorsOf(helper);
    // Caught mid-read, the helper also holds the document it reads, its own open.
    std::erase_if(descriptors,
                  [&](const auto& d) { return d.first > 5 && d.second == (folder / "large.json").string(); });
    EXPECT_EQ(descriptors.size(), 6u);
    for (const auto& [fd, path] : descriptors) EXPECT_LE(fd, 5) << path;
    EXPECT_EQ(descriptors[0], "/dev/null");
    EXPECT_EQ(descriptors[3].rfind("socket:", 0), 0u) << descriptors[3];
    EXPECT_EQ(descriptors[4].rfind("pipe:", 0), 0u) << descriptors[4];
    EXPECT_EQ(descriptors[5].rfind("/memfd:FeedReader answer", 0), 0u) << descriptors[5];
    EXPECT_EQ(descriptors.count(7) + descriptors.count(9), 0u) << descriptors[7] << descriptors[9];
    EXPECT_EQ(signalSet(helper, "SigIgn"), bit(SIGPIPE));
    EXPECT_EQ(signalSet(helper, "SigBlk"), 0u);
    EXPECT_NE(signalSet(helper, "SigCgt") & bit(SIGXFSZ), 0u);
    EXPECT_EQ(limitOf(helper, "Max address space"), std::to_string(std::uint64_t{1} << 30));
    EXPECT_EQ(limitOf(helper, "Max file size"), std::to_string(std::uint64_t{64} << 20));
    EXPECT_EQ(limitOf(helper, "Max core file size"), "0");
    EXPECT_TRUE(host.waitFor(kLargeAnswerShown, 120)) << host.output.substr(0, 2000);
}

// Under a limit of the file size below the answer memory file's 128 MiB (a
// shell's ulimit -f, a service's LimitFSIZE=), growing that file would send
// the host SIGXFSZ, which ends it: the host makes no such file and answers
// cross the socket; the helper's descriptor 5 is then /dev/null, never a file
// the host holds open there, which the helper would write the answer into.
TEST(ReadProcess, UnderALowFileSizeLimitAnswersCrossTheSocket) {
    const fs::path folder = caseFolder("limited");
    const std::string hostFile(std::size_t{2} << 20, 'h');
    std::ofstream(folder / "host.txt") << hostFile;
    writeScene(folder, largeRead(folder));
    fontis_test::HostProcess host(underShell("ulimit -f 2048; exec 5<>host.txt", hostArgs()), folder.string());
    EXPECT_TRUE(host.waitFor(kLargeAnswerShown, 120)) << host.output.substr(0, 2000);
    EXPECT_TRUE(host.running());
    std::ifstream in(folder / "host.txt");
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == hostFile) << "the host's file was written";
    const std::vector<pid_t> helpers = reader_scene::helperProcesses(host.pid());
    ASSERT_EQ(helpers.size(), 1u);
    EXPECT_EQ(descriptorsOf(helpers.front())[5], "/dev/null");
}

// A helper taken over by what it reads may turn on the worker. One that
// shrinks the answer file before the worker copies the answer out (a
// stand-in does so) is refused by the file's seals: the host neither dies of
// the missing pages nor loses the answer.
TEST(ReadProcess, AHelperCannotShrinkTheAnswerFileUnderTheHost) {
    const fs::path folder = caseFolder("shrinking");
    fontis_test::HostProcess host(hostArgs(standInModules(folder, FEEDREADER_SHRINKING_HELPER, "0")), folder.string());
    EXPECT_TRUE(
        host.waitFor("scene shared memory: VAR: \"\" -> \"s:" + std::string(1 << 20, 'y') + "shrunk-end\"", 120))
        << host.output.substr(0, 2000);
    EXPECT_TRUE(host.running());
}

// A read that writes past the file bound (a stand-in's does so, watched as
// the helper watches its writes) fails with the bound's reason: the write is
// refused and noted, and ends neither the helper nor the host.
TEST(ReadProcess, AWritePastTheFileBoundFailsTheReadWithItsReason) {
    const fs::path folder = caseFolder("fileBound");
    fontis_test::HostProcess host(hostArgs(standInModules(folder, FEEDREADER_FILE_BOUND_HELPER, "2")), folder.string());
    const std::string said = "FeedReader on container \"Any\": the read failed: ";
    ASSERT_TRUE(host.waitFor(said, 120)) << host.output;
    host.waitFor("\n", 10, host.output.find(said));
    const std::size_t from = host.output.find(said) + said.size();
    EXPECT_EQ(host.output.substr(from, host.output.find('\n', from) - from),
              "The read would write a file larger than 64 MiB, the most a read may write, and was stopped.");
    EXPECT_TRUE(host.running());
}

// The host's stop ends the read in progress, and the log says so, whatever
// the read meets on its way to its end: a helper that turns on the worker
// (a stand-in does so) sends its last message once the stop has killed it,
// which the worker takes as the stopped read's last: what no message is, or,
// where a low limit of the file size leaves the worker no answer memory file,
// a result whose answer lies in such a file.
TEST(ReadProcess, AReadEndedByTheStopSaysSoWhateverTheHelperSendsAfterIt) {
    struct Case {
        const char* name;
        std::string setUp;  // the shell's, before the host starts
        const char* lateMessage;
    };
    for (const Case& c :
         {Case{"stopped", "true", "unreadable"}, Case{"stopped-shared", "ulimit -f 2048", "shared-answer"}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = caseFolder(c.name);
        const fs::path modules = moduleFolder(folder);
        fs::create_symlink(FEEDREADER_LATE_MESSAGE_HELPER, modules / "FeedReaderHelper");
        std::ofstream(folder / "scene.json") << reader_scene::sceneText(
            "Test/Stopped", {reader_scene::readerContainer(
                                "Any", R"("queryMode": 3, "filename": "feed.json", "mode": 4, "logLevel": 1)")});
        fontis_test::HostProcess host(underShell(c.setUp, hostArgs(modules.string())), folder.string(),
                                      {kLongBound.front(), std::string("FEEDREADER_LATE_MESSAGE=") + c.lateMessage});
        const auto start = std::chrono::steady_clock::now();
        while (!fs::exists(folder / "request-taken") && secondsSince(start) < 120) host.readFor(20);
        ASSERT_TRUE(fs::exists(folder / "request-taken")) << host.output;
        ASSERT_TRUE(host.stopsWithin(std::chrono::seconds(30))) << host.output;
        const std::string log = reader_scene::folderLogs(folder);
        EXPECT_NE(log.find("Error: The read was stopped.\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("cannot read"), std::string::npos) << log;
    }
}

// Under a hard limit of the host's address space below the helper's 1 GiB
// (`ulimit -v`), in a host without the right to raise a hard limit, the
// helper starts within the host's limit and the read answers. A host built
// with AddressSanitizer cannot run under such a limit (it reserves terabytes
// of address space at its start): the test runs in a build without it.
TEST(ReadProcess, UnderALowerAddressSpaceLimitTheHelperTakesTheHostsLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a host built with AddressSanitizer cannot run under an address-space limit";
#endif
    const fs::path folder = caseFolder("addressSpace");
    writeScene(folder, largeRead(folder));
    constexpr int kHostLimitKiB = 900000;
    fontis_test::HostProcess host(
        {"/usr/bin/setpriv", "--bounding-set=-sys_resource", "--inh-caps=-sys_resource", "/bin/sh", "-c",
         "ulimit -v " + std::to_string(kHostLimitKiB) + "; exec \"$0\" \"$@\"", KESTRA_HOST_PROGRAM, "run",
         "scene.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        folder.string());
    const pid_t helper = theHelper(host);
    ASSERT_GT(helper, 0) << host.output.substr(0, 2000);
    EXPECT_EQ(limitOf(helper, "Max address space"), std::to_string(std::uint64_t{kHostLimitKiB} << 10));
    EXPECT_EQ(host.output.find("cannot be started"), std::string::npos) << host.output.substr(0, 2000);
}

// A module copied without the helper program beside it reads nothing and
// says why, and the host runs on.
TEST(ReadProcess, AModuleWithoutItsHelperSaysSo) {
    const fs::path folder = caseFolder("alone");
    const fs::path modules = moduleFolder(folder);
    writeScene(folder, {"None", R"("queryMode": 3, "filename": "feed.json", "logLevel": 0)", ""});
    fontis_test::HostProcess host(hostArgs(modules.string()), folder.string());
    const std::string reason = "The reader's helper program " + (modules / "FeedReaderHelper").string() +
                               " cannot be started: No such file or directory.";
    EXPECT_TRUE(host.waitFor(consoleFailure("File", reason), 120)) << host.output;
    EXPECT_TRUE(host.waitFor(consoleFailure("None", reason), 120)) << host.output;
    EXPECT_TRUE(host.running());
}

// A large answer (one value of 1 MB) arrives whole, its last bytes too (the
// shared-memory variable holds it all; a text geometry would show the first
// 64 kB).
TEST(ReadProcess, ALargeAnswerArrivesWhole) {
    const fs::path folder = caseFolder("large");
    writeScene(folder, largeRead(folder));
    fontis_test::HostProcess host(hostArgs(), folder.string());
    EXPECT_TRUE(host.waitFor(kLargeAnswerShown, 120)) << host.output.substr(0, 2000);
}
