// The reader log: the level filter, the file name and line prefix from an
// injected clock, owner-only permissions, the rotation after 5001 messages
// that never empties the previous file, the newest files kept, a read's
// share of the log, and a file that could not be opened tried again later.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/ReaderLog.h"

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

TEST_F(ReaderLog, AFileThatCouldNotBeOpenedIsTriedAgainLater) {
    const fs::path missing = dir / "missing";
    ReaderLogger log(missing.string(), [this] { return now; });
    log.log(kFatal, "lost\n");
    EXPECT_EQ(log.currentPath(), "");
    fs::create_directories(missing);
    // Not at every line: only once the retry is due.
    now += std::chrono::seconds(1);
    log.log(kFatal, "lost too\n");
    EXPECT_EQ(log.currentPath(), "");
    now += LogFiles::kRetryAfter;
    log.log(kFatal, "back\n");
    ASSERT_NE(log.currentPath(), "");
    EXPECT_EQ(slurp(log.currentPath()),
              "5/3 9:07:09 WARNING: \t\t\t2 lines were not logged: no log file could be opened in " + missing.string() +
                  " (No such file or directory).\n" + "5/3 9:07:09 FATAL: \t\t\tback\n");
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
