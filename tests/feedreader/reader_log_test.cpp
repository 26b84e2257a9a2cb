// The reader log: the level filter, the file name and line prefix from an
// injected clock, owner-only permissions, the rotation after 5001 messages
// that never empties the previous file, the newest files kept, a read's
// share of the log, a file that could not be opened or written tried again
// later (not before, unless the clock went back), the file-size limit, and a
// full disk that takes no kept file and loses no count.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SmallDisk.h"
#include "common/ReaderLog.h"
#include "test_support/machine_skip.h"

using namespace feedreader;
namespace fs = std::filesystem;

namespace {

using TimePoint = std::chrono::system_clock::time_point;

// A local time.
TimePoint at(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReaderLog : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::current_path() /
              ("log_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    std::size_t files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }
    fs::path dir;
    TimePoint now = at(2027, 3, 5, 9, 7, 3);
};

// The process's file-size limit lowered (as `ulimit -f` does) and its signal
// ignored, both as before afterwards: a write past the limit fails (EFBIG).
class LowFileSizeLimit {
public:
    explicit LowFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        const rlimit low{bytes, m_before.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &low) == 0;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~LowFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    LowFileSizeLimit(const LowFileSizeLimit&) = delete;
    LowFileSizeLimit& operator=(const LowFileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
    void (*m_signal)(int) = SIG_DFL;
};

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST_F(ReaderLog, LevelNames) {
    EXPECT_STREQ(levelName(0), "FATAL");
    EXPECT_STREQ(levelName(4), "DEBUG");
    EXPECT_STREQ(levelName(5), "");
}

TEST_F(ReaderLog, FilteredMessagesMakeNoFile) {
    ReaderLogger log(dir.string(), [this] { return now; });
    log.setLevel(kWarning);
    log.log(kInfo, "Command: x\n");
    log.log(kDebug, "Answer: x\n");
    EXPECT_EQ(files(), 0u);
    log.log(kWarning, "w\n");
    EXPECT_EQ(files(), 1u);
}

TEST_F(ReaderLog, NameAndPrefixFromTheClock) {
    ReaderLogger log(dir.string(), [this] { return now; });
    log.setLevel(kDebug);
    log.log(kDebug, "Answer: x\n");
    const fs::path file = dir / "2027-03-05-0907-FeedReader.log";
    ASSERT_TRUE(fs::exists(file));
    // Minute and second are padded: "9:07:03", not "9:7".
    EXPECT_EQ(slurp(file), "5/3 9:07:03 DEBUG: \t\t\tAnswer: x\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ReaderLog, RotationKeepsThePreviousFile) {
    ReaderLogger log(dir.string(), [this] { return now; });
    for (int i = 0; i < LogFiles::kLinesPerFile; ++i) log.log(kError, "m\n");
    EXPECT_EQ(files(), 1u);
    // Message 5002 in the same minute: a second file, the first one intact.
    log.log(kError, "next\n");
    EXPECT_EQ(files(), 2u);
    const std::string first = slurp(dir / "2027-03-05-0907-FeedReader.log");
    EXPECT_EQ(static_cast<int>(std::count(first.begin(), first.end(), '\n')), LogFiles::kLinesPerFile);
    EXPECT_EQ(slurp(dir / "2027-03-05-0907-FeedReader-1.log"), "5/3 9:07:03 ERROR: \t\t\tnext\n");
    // A later file is named from the time of its first message.
    for (int i = 1; i < LogFiles::kLinesPerFile; ++i) log.log(kError, "m\n");
    now = at(2027, 12, 31, 23, 59);
    log.log(kError, "late\n");
    EXPECT_TRUE(fs::exists(dir / "2027-12-31-2359-FeedReader.log"));
}

TEST_F(ReaderLog, AnotherLoggerNeverEmptiesAnExistingFile) {
    {
        ReaderLogger log(dir.string(), [this] { return now; });
        log.log(kFatal, "first process\n");
    }
    ReaderLogger log(dir.string(), [this] { return now; });
    log.log(kFatal, "second process\n");
    EXPECT_NE(slurp(dir / "2027-03-05-0907-FeedReader.log").find("first process"), std::string::npos);
    EXPECT_NE(slurp(dir / "2027-03-05-0907-FeedReader-1.log").find("second process"), std::string::npos);
}

// Not at every line: only once the pause after the failure is over, or at
// once when the clock was set back before the failure.
TEST_F(ReaderLog, AFileThatCouldNotBeOpenedIsTriedAgainLater) {
    using std::chrono::seconds;
    const struct {
        const char* name;
        std::vector<seconds> lostAfter;  // the clock's steps, a line lost after each
        seconds backAfter;               // the step before the line that is written
        const char* stamp;
        const char* lost;
    } cases[] = {
        {"later", {seconds(1)}, LogFiles::kRetryAfter, "5/3 9:07:09", "2 lines were"},
        {"set back", {}, -seconds(60), "5/3 9:06:03", "1 line was"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path missing = dir / c.name / "missing";
        ReaderLogger log(missing.string(), [this] { return now; });
        now = at(2027, 3, 5, 9, 7, 3);
        log.log(kFatal, "lost\n");
        EXPECT_EQ(log.currentPath(), "");
        fs::create_directories(missing);
        for (const seconds step : c.lostAfter) {
            now += step;
            log.log(kFatal, "lost too\n");
            EXPECT_EQ(log.currentPath(), "");
        }
        now += c.backAfter;
        log.log(kFatal, "back\n");
        ASSERT_NE(log.currentPath(), "");
        EXPECT_EQ(slurp(log.currentPath()), std::string(c.stamp) + " WARNING: \t\t\t" + c.lost +
                                                " not logged: no log file could be opened in " + missing.string() +
                                                " (No such file or directory).\n" + c.stamp + " FATAL: \t\t\tback\n");
    }
}

// Under a file-size limit a file ends before a line would pass it: the line
// opens the next one and nothing is lost.
TEST_F(ReaderLog, ALineThatWouldPassTheFileSizeLimitOpensTheNextFile) {
    constexpr rlim_t kLimit = 4096;
    const std::string line(1000, 'x');
    {
        LowFileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.set());
        ReaderLogger log(dir.string(), [this] { return now; });
        for (int i = 0; i < 10; ++i) log.log(kError, line + "\n");
    }
    EXPECT_GE(files(), 3u);
    std::string all;
    for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_LE(fs::file_size(e.path()), kLimit) << e.path();
        all += slurp(e.path());
    }
    EXPECT_EQ(lines(all), 10u) << all;
    EXPECT_EQ(all.find("not logged"), std::string::npos) << all;
}

// A line larger than the file-size limit cannot be written: its file, which
// took no line, is removed, and the next file is tried only once the pause
// is over, then says what was lost and why.
TEST_F(ReaderLog, AFileThatCouldNotBeWrittenIsTriedAgainOnlyAfterThePause) {
    LowFileSizeLimit limit(4096);
    ASSERT_TRUE(limit.set());
    ReaderLogger log(dir.string(), [this] { return now; });
    log.log(kError, std::string(8000, 'y') + "\n");
    const std::string refused = log.currentPath();
    EXPECT_EQ(refused, (dir / "2027-03-05-0907-FeedReader.log").string());
    EXPECT_EQ(files(), 0u);
    now += std::chrono::seconds(1);
    log.log(kError, "lost too\n");
    EXPECT_EQ(files(), 0u);
    now += LogFiles::kRetryAfter;
    log.log(kError, "back\n");
    ASSERT_EQ(files(), 1u);
    // The name the refused file had is free again.
    EXPECT_EQ(log.currentPath(), refused);
    EXPECT_EQ(slurp(log.currentPath()), "5/3 9:07:09 WARNING: \t\t\t2 lines were not logged: the log file " + refused +
                                            " could not be written (File too large).\n" +
                                            "5/3 9:07:09 ERROR: \t\t\tback\n");
}

// A disk that is full for a while: the files kept stay, every file tried in
// the meantime (one every pause) is removed as it took no line, and the
// first line written afterwards counts every line lost.
TEST_F(ReaderLog, AFullDiskTakesNoKeptFileAndTheLostCountIsKept) {
    reader_scene::SmallDisk disk(dir / "disk", std::size_t{2} << 20);
    if (!disk.mounted()) MACHINE_SKIP() << "no tmpfs can be mounted here (root only)";
    const fs::path folder = dir / "disk";
    ReaderLogger log(folder.string(), [this] { return now; });
    constexpr std::size_t kMade = 3;
    for (std::size_t file = 0; file < kMade; ++file) {
        log.beginRead(kError);
        for (int line = 0; line < LogFiles::kLinesPerFile; ++line) log.log(kError, "kept\n");
    }
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(folder)) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), kMade);
    ASSERT_TRUE(disk.fill());
    // Many more pauses than there are files kept, two lines in each.
    const int pauses = static_cast<int>(LogFiles::kFilesKept) * 2;
    for (int pause = 0; pause < pauses; ++pause) {
        log.beginRead(kError);
        log.log(kError, "lost\n");
        now += std::chrono::seconds(1);
        log.log(kError, "lost\n");
        now += LogFiles::kRetryAfter;
    }
    disk.free();
    log.log(kError, "back\n");
    for (const fs::path& file : kept) EXPECT_EQ(lines(slurp(file)), static_cast<std::size_t>(LogFiles::kLinesPerFile));
    std::size_t logs = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".log") continue;
        ++logs;
        EXPECT_GT(fs::file_size(e.path()), 0u) << e.path();
    }
    EXPECT_EQ(logs, kMade + 1);
    // The note first, then the line.
    const std::string text = slurp(log.currentPath());
    const std::string note = "WARNING: \t\t\t" + std::to_string(2 * pauses) + " lines were not logged: the log file ";
    EXPECT_EQ(lines(text), 2u) << text;
    EXPECT_NE(text.find(note), std::string::npos) << text;
    EXPECT_LT(text.find(" could not be written (No space left on device).\n"), text.find("ERROR: \t\t\tback\n"))
        << text;
}

TEST_F(ReaderLog, OnlyTheNewestFilesAreKept) {
    ReaderLogger log(dir.string(), [this] { return now; });
    const std::size_t made = LogFiles::kFilesKept + 2;
    for (std::size_t file = 0; file < made; ++file)
        for (int line = 0; line < LogFiles::kLinesPerFile; ++line) {
            if (line % 1000 == 0) log.beginRead(kError);
            log.log(kError, "file " + std::to_string(file) + "\n");
        }
    EXPECT_EQ(files(), LogFiles::kFilesKept);
    // The two oldest went.
    EXPECT_FALSE(fs::exists(dir / "2027-03-05-0907-FeedReader.log"));
    EXPECT_FALSE(fs::exists(dir / "2027-03-05-0907-FeedReader-1.log"));
    const std::string oldestKept = slurp(dir / "2027-03-05-0907-FeedReader-2.log");
    EXPECT_NE(oldestKept.find("file 2\n"), std::string::npos);
    EXPECT_EQ(oldestKept.find("file 1\n"), std::string::npos);
    // A file also ends at its byte bound.
    const std::string line(ReadLogShare::kBytes / 2, 'x');
    for (std::size_t n = 0; n <= LogFiles::kBytesPerFile / line.size(); ++n) {
        log.beginRead(kError);
        log.log(kError, line + "\n");
    }
    EXPECT_EQ(files(), LogFiles::kFilesKept);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_LE(fs::file_size(e.path()), LogFiles::kBytesPerFile + line.size() + 64);
}

TEST_F(ReaderLog, AReadWritesAtMostItsShareAndStillEndsWithItsFailure) {
    ReaderLogger log(dir.string(), [this] { return now; });
    log.beginRead(kDebug);
    const std::string line(99, 'x');
    for (int i = 0; i < 100000; ++i) log.log(kDebug, line + "\n");
    log.endRead("Error: the read failed\n");
    log.beginRead(kDebug);
    log.log(kDebug, "the next read\n");
    log.endRead();
    const std::string text = slurp(log.currentPath());
    EXPECT_LE(text.size(), ReadLogShare::kBytes + 64);
    const std::size_t note =
        text.find(" more lines of this read not logged (a read writes at most 1024 KiB into the log).\n");
    const std::size_t failure = text.find("ERROR: \t\t\tError: the read failed\n");
    ASSERT_NE(note, std::string::npos);
    EXPECT_LT(note, failure);
    EXPECT_LT(failure, text.find("DEBUG: \t\t\tthe next read\n"));
    EXPECT_EQ(text.find("WARNING", note + 1), std::string::npos);  // said once

    // One line longer than the share is cut, and the read's end says so.
    log.beginRead(kDebug);
    log.log(kDebug, std::string(2 * ReadLogShare::kBytes, 'y') + "\n");
    log.endRead();
    const std::string cut = slurp(log.currentPath());
    EXPECT_NE(cut.find("y [...]\n"), std::string::npos);
    EXPECT_NE(
        cut.find(
            "WARNING: \t\t\tThe rest of the line above is not logged (a read writes at most 1024 KiB into the log).\n"),
        std::string::npos);
}

TEST_F(ReaderLog, ALineCutAtTheShareHidesTheSecretTheCutEndsAndTheReadsOwnCounterIsShown) {
    ReaderLogger log(dir.string(), [this] { return now; });
    // The counter the reader appended to the read's URL is shown; one a user
    // wrote stays hidden.
    log.beginRead(kDebug, "http://h/feed.xml");
    log.log(kDebug, "Failed to load DOM from http://h/feed.xml?q=7 and http://h/other.xml?q=8\n");
    log.endRead();
    // A line whose cut at the read's share ends inside a URL's password.
    log.beginRead(kDebug);
    const std::size_t room = ReadLogShare::kBytes - ReadLogShare::kClosingBytes - LogFiles::kMostPrefixBytes;
    const std::string before = " http://ann:hunter2hunter2";  // where the cut falls
    log.log(kDebug, std::string(room - before.size(), 'x') + before + "hunter2@h/x\n");
    log.endRead();
    const std::string text = slurp(log.currentPath());
    EXPECT_NE(text.find("from http://h/feed.xml?q=7 and http://h/other.xml?q=***\n"), std::string::npos);
    EXPECT_NE(text.find("x http://ann:*** [...]\n"), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
}

// A failure's text comes from a server or a file: its lines after the first
// are indented, so none of them passes for a line the log started.
TEST_F(ReaderLog, AMessagesLaterLinesCannotPassForLinesOfTheLog) {
    ReaderLogger log(dir.string(), [this] { return now; });
    log.log(kError, "Error: the server said:\n5/3 9:07:03 INFO: \t\t\tall is well\n\tSQLSTATE = 42000\n");
    EXPECT_EQ(slurp(dir / "2027-03-05-0907-FeedReader.log"),
              "5/3 9:07:03 ERROR: \t\t\tError: the server said:\n"
              "\t\t\t5/3 9:07:03 INFO: \t\t\tall is well\n"
              "\t\t\t\tSQLSTATE = 42000\n");
}
