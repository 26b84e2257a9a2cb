// The reader log: the level filter, the file name and line prefix from an
// injected clock, owner-only permissions and the rotation after 5001 messages
// that never empties the previous file.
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

std::tm at(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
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
    std::tm now = at(2027, 3, 5, 9, 7);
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
    EXPECT_EQ(slurp(file), "5/3 9:7 DEBUG: \t\t\tAnswer: x\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ReaderLog, RotationKeepsThePreviousFile) {
    ReaderLogger log(dir.string(), [this] { return now; });
    for (int i = 0; i < ReaderLogger::kMessagesPerFile; ++i) log.log(kError, "m\n");
    EXPECT_EQ(files(), 1u);
    // Message 5002 in the same minute: a second file, the first one intact.
    log.log(kError, "next\n");
    EXPECT_EQ(files(), 2u);
    const std::string first = slurp(dir / "2027-03-05-0907-FeedReader.log");
    EXPECT_EQ(static_cast<int>(std::count(first.begin(), first.end(), '\n')), ReaderLogger::kMessagesPerFile);
    EXPECT_EQ(slurp(dir / "2027-03-05-0907-FeedReader-1.log"), "5/3 9:7 ERROR: \t\t\tnext\n");
    // A later file is named from the time of its first message.
    for (int i = 1; i < ReaderLogger::kMessagesPerFile; ++i) log.log(kError, "m\n");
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

TEST_F(ReaderLog, AFolderThatCannotBeWrittenLosesTheLogQuietly) {
    ReaderLogger log((dir / "missing").string(), [this] { return now; });
    log.log(kFatal, "lost\n");
    EXPECT_EQ(log.currentPath(), "");
}
