// The reader's SQLite connection beside another user of SQLite in the same
// process (this test, using the library directly): the connection the reader
// opens has extension loading and the FTS3 tokenizer setting off, and the
// reader bounds its query's memory with SQLite's heap limit, which is the
// whole process's, without taking the other user's from it: a limit set
// higher (or none) is lowered while the query runs and put back, one set lower
// stays and holds, one changed meanwhile is kept, and what the other user
// holds is not counted against the query.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "SqlTestSupport.h"
#include "odbc/SqliteGuard.h"

using namespace sql_test;

namespace {

const char* const kMemory = "Driver=SQLite3;Database=:memory:";
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

const std::string kMemoryReason = "The query would use more than 256 MiB of memory, the most a query may use.";

// A value of 40 MB: well within the query's 256 MiB. (The reader's replace
// makes a large text quickly.)
const std::string kFits = "SELECT length(replace(printf('%.*c', 1000, 'a'), 'a', printf('%.*c', 40000, 'b'))) AS n";
// Five values of 60 MB: past it.
std::string pastTheBound() {
    std::string q = "SELECT ";
    for (char c : std::string("abcde"))
        q += std::string(c == 'a' ? "" : ", ") + "replace(printf('%.*c', 1000, 'a'), 'a', printf('%.*c', 60000, '" + c +
             "')) AS " + c;
    return q;
}

bool failsForMemory(const Answer& a) { return !a.ok && a.error.find(kMemoryReason) != std::string::npos; }

// The other user's limits, put back after each test.
class OtherUser : public ::testing::Test {
protected:
    void TearDown() override {
        sqlite3_hard_heap_limit64(0);
        sqlite3_soft_heap_limit64(0);
    }
};

}  // namespace

// The reader's own connection, opened as every read opens it: the settings
// that let a query load a library or hand out pointers are off.
TEST(ReaderSqliteConnection, ExtensionsAndTheTokenizerAreOff) {
    feedreader::odbc::Connection c;
    feedreader::odbc::Failure f;
    ASSERT_TRUE(c.open(kMemory, true, f));
    ASSERT_NE(c.sqliteHandle(), nullptr);
    for (const int setting : {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION}) {
        int on = -1;
        ASSERT_EQ(sqlite3_db_config(c.sqliteHandle(), setting, -1, &on), SQLITE_OK);
        EXPECT_EQ(on, 0) << setting;
    }
}

// Whatever heap limits the other user set, they are the same after the read;
// the query stops at its bound (shown once: the limits are lowered alike for
// every query), and what the other user holds meanwhile neither counts
// against the query nor is refused more afterwards.
TEST_F(OtherUser, ItsLimitsStayAndTheQueryStillStops) {
    const struct {
        const char* name;
        std::int64_t hard, soft;
    } limits[] = {
        {"none", 0, 0},
        {"higher, with a soft limit", 16384 * kMiB, 8192 * kMiB},
        {"a soft limit alone", 0, 8192 * kMiB},
    };
    for (const auto& l : limits) {
        SCOPED_TRACE(l.name);
        sqlite3_hard_heap_limit64(l.hard);
        sqlite3_soft_heap_limit64(l.soft);
        // As SQLite keeps them (a soft limit of 0 under a hard one is the hard one).
        const std::int64_t hard = sqlite3_hard_heap_limit64(-1), soft = sqlite3_soft_heap_limit64(-1);
        void* held = sqlite3_malloc64(static_cast<sqlite3_uint64>(240 * kMiB));
        ASSERT_NE(held, nullptr);
        const Answer fits = run(options(kMemory, kFits, 4));
        EXPECT_TRUE(fits.ok) << fits.error;
        EXPECT_EQ(fits.text, "40000000");
        if (l.hard == 0 && l.soft == 0) {
            EXPECT_TRUE(failsForMemory(run(options(kMemory, pastTheBound(), 4))));
        }
        EXPECT_EQ(sqlite3_hard_heap_limit64(-1), hard);
        EXPECT_EQ(sqlite3_soft_heap_limit64(-1), soft);
        void* more = sqlite3_malloc64(static_cast<sqlite3_uint64>(64 * kMiB));
        EXPECT_NE(more, nullptr);
        sqlite3_free(more);
        sqlite3_free(held);
    }
}

// A limit the other user set lower than the query's share holds while the
// query runs (the query stops at it) and stays.
TEST_F(OtherUser, ALowerLimitHoldsAndStays) {
    const std::int64_t lower = sqlite3_memory_used() + 16 * kMiB;
    sqlite3_hard_heap_limit64(lower);
    EXPECT_TRUE(failsForMemory(run(options(kMemory, kFits, 4))));
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), lower);
}

// A limit the other user sets while the reader's query runs is its own and
// stays when the query ends.
TEST_F(OtherUser, ALimitSetMeanwhileStays) {
    const char* const endless =
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) AS n FROM c";
    const std::int64_t mine = 32768 * kMiB;
    bool running = false;
    const Answer a = runStopped(options(kMemory, endless, 4), true, running, [&] { sqlite3_hard_heap_limit64(mine); });
    EXPECT_TRUE(running);
    EXPECT_EQ(a.error, "The read was stopped.\n");
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), mine);
}
