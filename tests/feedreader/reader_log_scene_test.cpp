// The reader's log as scenes run by kestra-host leave it: reads of many
// records whose keys no statement can carry log one line per read with their
// count and the first key, cut, a password the cut ends hidden; a read that
// logs more than its share stops there and says so, and the next read's
// failure is still logged; however much is logged, only the newest files are
// kept; a log that could not be opened is tried again and the lines arrive
// later; every failure the console shows is in the log at the default level,
// in one form for every source, its time stamp padded. Neither a file-size
// limit below the log's files nor a full disk ends the host or costs a kept
// file, and the lines a full disk lost are counted once it has room again.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AnswerCount.h"
#include "HostUnderShell.h"
#include "LoopbackHttp.h"
#include "ReaderScene.h"
#include "SmallDisk.h"
#include "test_support/host_process.h"
#include "test_support/machine_skip.h"

namespace fs = std::filesystem;
using fontis_test::HostProcess;

namespace {

// What the reader's README states.
constexpr std::size_t kReadShare = std::size_t{1} << 20;
constexpr std::size_t kFilesKept = 8;
constexpr std::size_t kBytesPerFile = std::size_t{8} << 20;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A fresh folder holding the scene of `readers`.
fs::path sceneFolder(const std::string& name, const std::vector<std::string>& readers) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "scene.json") << reader_scene::sceneText("Test/Log", readers);
    return folder;
}

// The host in `folder`, started by the shell after `setUp` when one is given.
std::unique_ptr<HostProcess> startHost(const fs::path& folder, const std::string& setUp = {}) {
    const std::vector<std::string> host = {KESTRA_HOST_PROGRAM, "run",       "scene.json",     "--fps", "25",
                                           "--changes-only",    "--plugins", FONTIS_PLUGIN_DIR};
    return std::make_unique<HostProcess>(setUp.empty() ? host : reader_scene::underShell(setUp, host), folder.string());
}

// Runs the host until the folder's logs satisfy `done` (within a bound
// generous for a loaded machine) or the host has ended; the logs then.
std::string logsWhen(HostProcess& host, const fs::path& folder, const std::function<bool(const std::string&)>& done,
                     int seconds = 120) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string logs;
    while (!done(logs = reader_scene::folderLogs(folder)) && host.running() && std::chrono::steady_clock::now() < end)
        host.readFor(200);
    return logs;
}

// The log files of `folder`.
std::vector<fs::path> logFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".log") out.push_back(e.path());
    return out;
}

// A JSON document {"v": "aaa..."} of `bytes` letters.
void writeBigDocument(const fs::path& path, std::size_t bytes) {
    std::ofstream(path) << R"({"v": ")" << std::string(bytes, 'a') << R"("})";
}

// A loopback port that refuses every connection: bound, never listening.
class RefusingPort {
public:
    RefusingPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            m_port = ntohs(a.sin_port);
    }
    ~RefusingPort() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace

TEST(ReaderLogScene, KeysNoStatementCarriesGiveOneLinePerReadWithTheirCount) {
    constexpr int kRecords = 20000;
    std::string json = R"({"items": [)", xml = "<list>";
    for (int i = 0; i < kRecords; ++i) {
        json += (i ? "," : "") + std::string(R"({"k": "key;)") + std::to_string(i) + "\"}";
        xml += "<item><k>key;" + std::to_string(i) + "</k></item>";
    }
    const fs::path folder = sceneFolder(
        "skipped",
        {
            reader_scene::readerContainer(
                "J", R"("queryMode": 3, "filename": "keys.json", "xpath": "items", "key": "k")", false, "1.0"),
            reader_scene::readerContainer(
                "X", R"("queryMode": 2, "filename": "keys.xml", "xpath": "/list/item", "key": "k")", false, "1.0"),
            reader_scene::readerContainer(
                "S",
                reader_scene::sqlParams(
                    "Driver=SQLite3;Database=" + (fs::current_path() / "skipped" / "empty.db").string(),
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                        std::to_string(kRecords - 1) + ") SELECT 'key;' || i AS k FROM n") +
                    R"(, "key": "k")",
                false, "1.0"),
        });
    std::ofstream(folder / "keys.json") << json << "]}";
    std::ofstream(folder / "keys.xml") << xml << "</list>";
    std::ofstream(folder / "empty.db").flush();  // an empty file is an empty SQLite database

    const std::vector<std::string> lines = {"JSON", "XML", "SQL"};
    const auto line = [&](const std::string& source) {
        return "WARNING: \t\t\t" + source + ": a name that is no field name was skipped, " + std::to_string(kRecords) +
               " times in this read; the first: key;0\n";
    };
    auto host = startHost(folder);
    // Two reads of each source.
    const std::string logs = logsWhen(*host, folder, [&](const std::string& text) {
        for (const std::string& source : lines)
            if (count(text, line(source)) < 2) return false;
        return true;
    });
    for (const std::string& source : lines) {
        EXPECT_GE(count(logs, line(source)), 2u) << source << "\n" << logs.substr(0, 4000);
        // Each read's skipped keys are that one line.
        EXPECT_EQ(count(logs, source + ": a name that is no field name was skipped"), count(logs, line(source)))
            << source << "\n"
            << logs.substr(0, 4000);
    }
}

// The skipped name the count's line shows is cut to its first 80 bytes; a
// cut that ends inside a URL's password keeps what it reaches of it hidden.
TEST(ReaderLogScene, ASkippedNameCutInAPasswordKeepsItHidden) {
    const std::string key = "http://ann:" + std::string(9, 'p') + "hunter2" + std::string(80, 'p') + "@h/x";
    const fs::path folder = sceneFolder(
        "skippedSecret", {reader_scene::readerContainer(
                             "J", R"("queryMode": 3, "filename": "keys.json", "xpath": "items", "key": "k")", false)});
    std::ofstream(folder / "keys.json") << R"({"items": [{"k": ")" << key << R"("}, {"k": ")" << key << R"("}]})";
    auto host = startHost(folder);
    const std::string said =
        "WARNING: \t\t\tJSON: a name that is no field name was skipped, 2 times in this read; "
        "the first: http://ann:***...\n";
    const std::string logs =
        logsWhen(*host, folder, [&](const std::string& text) { return text.find(said) != std::string::npos; });
    EXPECT_NE(logs.find(said), std::string::npos) << logs.substr(0, 4000);
    EXPECT_EQ(logs.find("hunter2"), std::string::npos) << logs.substr(0, 4000);
    EXPECT_EQ(host->output.find("hunter2"), std::string::npos) << host->output;
}

TEST(ReaderLogScene, AReadStopsAtItsShareOfTheLogAndTheNextReadsFailureIsLogged) {
    const fs::path folder = sceneFolder(
        "share",
        {reader_scene::readerContainer(
            "Big", R"("queryMode": 3, "filename": "big.json", "xpath": "v", "mode": 4, "logLevel": 4)", false, "0.5")});
    writeBigDocument(folder / "big.json", kReadShare * 3 / 2);
    auto host = startHost(folder);
    const std::string said =
        "WARNING: \t\t\tThe rest of the line above is not logged (a read writes at most 1024 KiB "
        "into the log).\n";
    ASSERT_NE(logsWhen(*host, folder, [&](const std::string& text) { return text.find(said) != std::string::npos; })
                  .find(said),
              std::string::npos);
    // The document goes: the next read fails.
    fs::remove(folder / "big.json");
    const std::string failed = "ERROR: \t\t\tError: Failed to load JSON file from big.json.\n";
    const std::string logs =
        logsWhen(*host, folder, [&](const std::string& text) { return text.find(failed) != std::string::npos; });
    ASSERT_NE(logs.find(failed), std::string::npos)
        << logs.substr(logs.size() - std::min<std::size_t>(logs.size(), 4000));

    // The failing read has a share of its own: its lines are there, not only its failure.
    const std::size_t failure = logs.find(failed);
    EXPECT_GT(logs.rfind("INFO: \t\t\tCommand: ", failure), logs.rfind(said, failure));
    EXPECT_GT(logs.rfind("DEBUG: \t\t\tJSON: big.json\n", failure), logs.rfind(said, failure));

    // The answer's line is cut where the read's share ends, the note right after it.
    const std::size_t answer = logs.find("DEBUG: \t\t\tAnswer: aaa");
    ASSERT_NE(answer, std::string::npos);
    const std::size_t cut = logs.find(" [...]\n", answer);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_LT(cut - answer, kReadShare);
    ASSERT_NE(logs.find(said, cut), std::string::npos);
    EXPECT_LT(logs.find(said, cut) - cut, 64u);
    // Every read, from its command to the next one's, within its share.
    std::vector<std::size_t> commands;
    for (std::size_t at = logs.find("INFO: \t\t\tCommand: "); at != std::string::npos;
         at = logs.find("INFO: \t\t\tCommand: ", at + 1))
        commands.push_back(at);
    commands.push_back(logs.size());
    for (std::size_t i = 0; i + 1 < commands.size(); ++i) EXPECT_LE(commands[i + 1] - commands[i], kReadShare);
}

TEST(ReaderLogScene, OnlyTheNewestFilesAreKeptHoweverMuchIsLogged) {
    const fs::path folder = sceneFolder(
        "kept", {reader_scene::readerContainer(
                    "Big", R"("queryMode": 3, "filename": "big.json", "xpath": "v", "mode": 4, "logLevel": 4)", false,
                    "0.01")});
    writeBigDocument(folder / "big.json", kReadShare * 3 / 2);
    auto host = startHost(folder);
    // Each read logs about its share: more files than are kept are written.
    std::set<std::string> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (seen.size() <= kFilesKept + 1 && std::chrono::steady_clock::now() < end) {
        std::size_t files = 0, bytes = 0;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".log") {
                seen.insert(e.path().filename().string());
                ++files;
                std::error_code gone;  // the reader may remove it this moment
                const auto size = fs::file_size(e.path(), gone);
                if (!gone) bytes += size;
            }
        ASSERT_LE(files, kFilesKept);
        ASSERT_LE(bytes, kFilesKept * (kBytesPerFile + kReadShare));
        host->readFor(100);
    }
    EXPECT_GT(seen.size(), kFilesKept + 1);
}

TEST(ReaderLogScene, ALogThatCouldNotBeOpenedIsTriedAgainAndItsLinesArriveLater) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> block, unblock;
        const char* reason;
    };
    // Every name the log could take in the next minutes, as a full minute of
    // rotations would leave them.
    const auto takeNames = [](const fs::path& folder) {
        const auto now = std::chrono::system_clock::now();
        for (int minute = 0; minute < 4; ++minute) {
            const std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::minutes(minute));
            std::tm local{};
            localtime_r(&t, &local);
            char stem[64];
            std::strftime(stem, sizeof stem, "%Y-%m-%d-%H%M-FeedReader", &local);
            for (int n = 0; n < 1000; ++n)
                std::ofstream(folder / (stem + (n ? "-" + std::to_string(n) : std::string()) + ".log")).flush();
        }
    };
    const auto freeNames = [](const fs::path& folder) {
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".log" && fs::file_size(e.path()) == 0) fs::remove(e.path());
    };
    std::vector<Case> cases = {{"names", takeNames, freeNames, "(every name of the minute "}};
    // Root writes whatever a folder's mode says.
    if (::geteuid() != 0)
        cases.push_back({"mode",
                         [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec); },
                         [](const fs::path& f) { fs::permissions(f, fs::perms::owner_all); }, "(Permission denied)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = sceneFolder(
            std::string("retry_") + c.name,
            {reader_scene::readerContainer("Gone", R"("queryMode": 3, "filename": "gone.json")", false, "0.3"),
             reader_scene::answerCounter("Gone_READER_NUM_RECORDS")});
        c.block(folder);
        auto host = startHost(folder);
        ASSERT_TRUE(host->waitFor("FeedReader on container \"Gone\": the read failed: ", 120)) << host->output;
        // A few more reads, each of them lost.
        ASSERT_TRUE(reader_scene::waitForMoreAnswers(*host, 3)) << host->output;
        EXPECT_EQ(reader_scene::folderLogs(folder), "");
        c.unblock(folder);
        const std::string failed = "ERROR: \t\t\tError: Failed to load JSON file from gone.json.\n";
        const std::string logs =
            logsWhen(*host, folder, [&](const std::string& text) { return text.find(failed) != std::string::npos; });
        const std::string note =
            " lines were not logged: no log file could be opened in " + folder.string() + " " + c.reason;
        EXPECT_NE(logs.find(note), std::string::npos) << logs;
        EXPECT_LT(logs.find(note), logs.find(failed)) << logs;
        host->stop();
        fs::permissions(folder, fs::perms::owner_all);
    }
}

TEST(ReaderLogScene, EveryFailureTheConsoleShowsIsLoggedInOneFormWithPaddedTimeStamps) {
    RefusingPort refusing;
    ASSERT_GT(refusing.port(), 0);
    const std::string server = "http://127.0.0.1:" + std::to_string(refusing.port());
    const std::vector<std::pair<std::string, std::string>> readers = {
        {"Xml", R"("queryMode": 2, "filename": ")" + server + R"(/doc.xml", "xpath": "/a")"},
        {"Json", R"("queryMode": 3, "filename": ")" + server + R"(/doc.json")"},
        {"Html", R"("queryMode": 4, "filename": ")" + server + R"(/page.html")"},
        {"Sql", reader_scene::sqlParams("Driver=SQLite3;Database=" + (fs::current_path() / "missing.db").string(),
                                        "SELECT 1 AS x")},
        {"Excel", R"("queryMode": 0, "filename": "missing.xlsx", "sheet": "s")"},
    };
    std::vector<std::string> containers;
    for (const auto& [name, params] : readers) containers.push_back(reader_scene::readerContainer(name, params, false));
    const fs::path folder = sceneFolder("failures", containers);
    auto host = startHost(folder);
    // The default level (WARNING) for every reader.
    std::vector<std::string> failures;
    for (const auto& reader : readers) {
        const std::string said = "FeedReader on container \"" + reader.first + "\": the read failed: ";
        ASSERT_TRUE(host->waitFor(said, 120)) << host->output;
        host->waitFor("\n", 10, host->output.find(said));
        const std::size_t from = host->output.find(said) + said.size();
        std::string text = host->output.substr(from, host->output.find('\n', from) - from);
        // The log indents a message's later lines.
        for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n\t\t\t");
        failures.push_back(text);
    }
    const std::string logs = logsWhen(*host, folder, [&](const std::string& text) {
        for (const std::string& failure : failures)
            if (text.find("ERROR: \t\t\tError: " + failure + "\n") == std::string::npos) return false;
        return true;
    });
    for (const std::string& failure : failures)
        EXPECT_NE(logs.find("ERROR: \t\t\tError: " + failure + "\n"), std::string::npos) << failure << "\n" << logs;
    // Every line's stamp: day/month hour:minute:second, minute and second of two digits.
    const std::regex stamped(R"(^\d+/\d+ \d+:\d+)");
    const std::regex padded(R"(^\d{1,2}/\d{1,2} \d{1,2}:\d{2}:\d{2} (FATAL|ERROR|WARNING|INFO|DEBUG): \t\t\t)");
    std::istringstream lines(logs);
    std::size_t stamps = 0;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, stamped)) {
            ++stamps;
            EXPECT_TRUE(std::regex_search(line, padded)) << line;
        }
    EXPECT_GE(stamps, readers.size());
}

// Under a file-size limit below the log's files (`ulimit -f 64`: 64 KiB) the
// log's writes never end the host: a file ends before a line would pass the
// limit and the next one takes it, and a line that passes the limit alone is
// lost, and said to be, in the next file.
TEST(ReaderLogScene, AFileSizeLimitBelowTheLogsFilesNeverEndsTheHost) {
    constexpr std::size_t kLimit = std::size_t{64} << 10;
    const struct {
        const char* name;
        std::size_t answerBytes;
        std::function<bool(const fs::path&, const std::string&)> done;
    } cases[] = {
        {"limitedFiles", kLimit / 4,
         [](const fs::path& folder, const std::string&) { return logFiles(folder).size() >= 3; }},
        {"limitedLine", kLimit * 2,
         [](const fs::path&, const std::string& logs) {
             return logs.find(" not logged: the log file ") != std::string::npos;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = sceneFolder(
            c.name, {reader_scene::readerContainer(
                        "Big", R"("queryMode": 3, "filename": "big.json", "xpath": "v", "mode": 4, "logLevel": 4)",
                        false, "0.2")});
        writeBigDocument(folder / "big.json", c.answerBytes);
        auto host = startHost(folder, "ulimit -f " + std::to_string(kLimit >> 10));
        const std::string logs = logsWhen(*host, folder, [&](const std::string& text) { return c.done(folder, text); });
        ASSERT_TRUE(host->running()) << host->output.substr(0, 2000);
        EXPECT_TRUE(c.done(folder, logs)) << logs.substr(0, 2000);
        for (const fs::path& file : logFiles(folder)) EXPECT_LE(fs::file_size(file), kLimit) << file;
        host->stop();
    }
}

// A full disk (a small one of the test's own, filled up) while a reader
// reads five times a second, each read logging its command: the file the log
// was writing stays, no file opened meanwhile stays empty, and once the disk
// has room the log says how many lines it lost, every read of the outage
// counted (the server counts them).
TEST(ReaderLogScene, AFullDiskCostsNoKeptFileAndItsLostLinesAreCounted) {
    const fs::path folder = fs::current_path() / "fullDisk";
    fs::remove_all(folder);
    reader_scene::SmallDisk disk(folder, std::size_t{1} << 20);
    if (!disk.mounted()) MACHINE_SKIP() << "no tmpfs can be mounted here (root only)";
    int answered = 0;
    test_http::LoopbackHttp server([&](const std::string&) {
        return test_http::Reply(200, R"({"v": "answer-)" + std::to_string(++answered) + "\"}");
    });
    std::ofstream(folder / "scene.json") << reader_scene::sceneText(
        "Test/Log", {reader_scene::readerContainer("Feed",
                                                   R"("queryMode": 3, "filename": ")" + server.url("/feed.json") +
                                                       R"(", "xpath": "v", "mode": 4, "logLevel": 3)",
                                                   false, "0.2")});
    auto host = startHost(folder);
    const std::string command = "INFO: \t\t\tCommand: ";
    ASSERT_NE(logsWhen(*host, folder, [&](const std::string& text) { return text.find(command) != std::string::npos; })
                  .find(command),
              std::string::npos)
        << host->output.substr(0, 2000);
    const std::vector<fs::path> before = logFiles(folder);
    ASSERT_EQ(before.size(), 1u);
    const std::string kept = reader_scene::folderLogs(folder);

    // The disk full for several pauses of the log's retries.
    ASSERT_TRUE(disk.fill());
    const std::size_t from = server.requests().size();
    constexpr std::size_t kReadsWhileFull = 60;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (server.requests().size() < from + kReadsWhileFull && host->running() &&
           std::chrono::steady_clock::now() < end)
        host->readFor(100);
    const std::size_t whileFull = server.requests().size() - from;
    disk.free();

    const std::string note = " lines were not logged: the log file ";
    const std::string logs =
        logsWhen(*host, folder, [&](const std::string& text) { return text.find(note) != std::string::npos; });
    const std::size_t at = logs.find(note);
    ASSERT_NE(at, std::string::npos) << logs.substr(0, 4000);
    EXPECT_NE(logs.find(" could not be written (No space left on device).\n", at), std::string::npos) << logs;
    // A read the server saw after the disk was full may have logged its
    // command before.
    const std::size_t lineStart = logs.rfind('\t', at) + 1;
    EXPECT_GE(std::stoul(logs.substr(lineStart, at - lineStart)) + 1, whileFull)
        << logs.substr(lineStart, logs.find('\n', at) - lineStart);
    std::ifstream first(before.front());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}).rfind(kept, 0), 0u)
        << "the file written before lost lines";
    for (const fs::path& file : logFiles(folder)) EXPECT_GT(fs::file_size(file), 0u) << file;
    EXPECT_EQ(logFiles(folder).size(), 2u);
    host->stop();
}
