// The reader's own SQLite functions beside SQLite's: the same calls on two
// in-memory connections, one with the reader's functions in place, give the
// same answers on texts of continuation bytes (where instr matches only at
// the start of a character) and of ordinary UTF-8; once the read is over the
// connection still answers every call as SQLite does; and what the
// functions allocate comes from SQLite, where the query's memory bound
// counts it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "SqliteCall.h"
#include "odbc/Odbc.h"
#include "odbc/SqliteGuard.h"
#include "odbc/SqliteStoppableFunctions.h"

using sqlite_call::Argument;

namespace {

// The bytes allocated through operator new on this thread while counted.
thread_local bool t_counting = false;
thread_local std::size_t t_newBytes = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (t_counting) t_newBytes += size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Database {
    sqlite3* db = nullptr;
    Database() { EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK); }
    ~Database() { sqlite3_close(db); }
};

// A connection with the reader's functions, and one with SQLite's own.
class ReaderSqliteFunctions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(functions.installed()); }

    // The call gives the same answer on both connections; its answer.
    std::string same(const char* sql, std::initializer_list<Argument> arguments) {
        const std::string own = sqlite_call::outcome(reader.db, sql, arguments);
        const std::string sqlite = sqlite_call::outcome(plain.db, sql, arguments);
        EXPECT_EQ(own, sqlite) << sql << " on " << shown(arguments);
        return own;
    }

    static std::string shown(std::initializer_list<Argument> arguments) {
        std::string out;
        for (const Argument& a : arguments) {
            out += "[";
            for (unsigned char c : a.bytes) {
                if (c >= 0x20 && c < 0x7F) {
                    out += static_cast<char>(c);
                } else {
                    out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
                }
            }
            out += "] ";
        }
        return out;
    }

    Database reader, plain;
    feedreader::odbc::StoppableFunctions functions{reader.db, {}};
};

// Every text of up to `most` bytes taken from `alphabet`.
std::vector<std::string> everyText(const std::string& alphabet, std::size_t most) {
    std::vector<std::string> texts{""};
    for (std::size_t from = 0; texts.back().size() < most;) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
        from = to;
    }
    return texts;
}

const Argument::Kind kText = Argument::Kind::Text, kBlob = Argument::Kind::Blob;

}  // namespace

// Texts of an ASCII letter, a continuation byte and a start byte, every one
// of them up to six bytes against every needle up to three: instr matches
// where a character starts (for a blob, at any byte), replace at any byte.
TEST_F(ReaderSqliteFunctions, AnswerAsSqliteOnEveryShortTextOfContinuationBytes) {
    const std::vector<std::string> haystacks = everyText("a\x80\xc3", 6), needles = everyText("a\x80\xc3", 3);
    for (const std::string& h : haystacks) {
        for (const std::string& n : needles) {
            for (const auto& [hk, nk] : {std::pair{kText, kText}, {kBlob, kBlob}, {kBlob, kText}})
                same("SELECT instr(?1, ?2)", {{hk, h}, {nk, n}});
            same("SELECT replace(?1, ?2, ?3)", {{kText, h}, {kText, n}, {kText, "\xc3\xa9"}});
        }
    }
}

// Ordinary UTF-8 (two-, three- and four-byte characters among ASCII), every
// piece of up to nine bytes as the needle, from any byte on: one that starts
// inside a character is found only at the start of the text.
TEST_F(ReaderSqliteFunctions, AnswerAsSqliteOnUtf8Texts) {
    const std::string texts[] = {
        "na\xc3\xafve caf\xc3\xa9 \xc3\xa9t\xc3\xa9",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x97\xa5\xe6\x9c\xac",
        "\xf0\x9f\x98\x80x\xf0\x9f\x98\x80\xf0\x9f\x98\x81 \xc2\xa9\xc2\xa9",
        "\xa9\xc3\xa9\xa9\xc3\xa9",  // starting and going on with stray continuation bytes
    };
    for (const std::string& t : texts) {
        for (std::size_t from = 0; from < t.size(); ++from) {
            for (std::size_t length = 1; length <= 9 && from + length <= t.size(); ++length) {
                const std::string needle = t.substr(from, length);
                same("SELECT instr(?1, ?2)", {sqlite_call::text(t), sqlite_call::text(needle)});
                same("SELECT replace(?1, ?2, ?3)",
                     {sqlite_call::text(t), sqlite_call::text(needle), sqlite_call::text("\xce\xa9")});
            }
        }
    }
}

// Longer texts of few different bytes, so that needles repeat themselves
// and their matches overlap (the search's every path), needles taken from
// the text or made alike.
TEST_F(ReaderSqliteFunctions, AnswerAsSqliteOnRepetitiveTexts) {
    std::mt19937 random(20240611);
    const std::string alphabets[] = {"ab", "a\x80", "a\x80\xc3", "aab"};
    for (int round = 0; round < 4000; ++round) {
        const std::string& alphabet = alphabets[round % 4];
        const auto made = [&](std::size_t length) {
            std::string s;
            for (std::size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
            return s;
        };
        const std::string h = made(random() % 80);
        std::string n;
        if (round % 2 == 0 && !h.empty()) {
            const std::size_t from = random() % h.size();
            n = h.substr(from, 1 + random() % std::min<std::size_t>(h.size() - from, 24));
        } else {
            n = made(1 + random() % 12);
        }
        same("SELECT instr(?1, ?2)", {sqlite_call::text(h), sqlite_call::text(n)});
        same("SELECT instr(?1, ?2)", {{kBlob, h}, {kBlob, n}});
        same("SELECT replace(?1, ?2, ?3)", {sqlite_call::text(h), sqlite_call::text(n), sqlite_call::text("x")});
    }
}

// The long texts that made the search start again inside every character:
// a letter before runs of continuation bytes, runs of one two-byte character.
TEST_F(ReaderSqliteFunctions, AnswerAsSqliteOnLongRunsOfContinuationBytes) {
    const std::size_t n = 20000;
    const std::string run(n, '\x80'), twice(2 * n, '\x80');
    std::string accents;
    for (std::size_t i = 0; i < n; ++i) accents += "\xc3\xa9";
    const struct {
        std::string haystack, needle;
        const char* answer;
    } cases[] = {
        {"a" + twice, run, "0"},
        {twice + "a", run, "1"},
        {"a" + twice + "a", run + "a", "0"},
        {accents + "x", accents.substr(0, 2000) + "x", "19001"},
        {accents, accents.substr(1, 2001), "0"},
        {"\xa9" + accents, accents.substr(1, 2001), "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(same("SELECT instr(?1, ?2)", {sqlite_call::text(c.haystack), sqlite_call::text(c.needle)}),
                  "100:1:" + std::string(c.answer));
        same("SELECT length(replace(?1, ?2, 'x'))", {sqlite_call::text(c.haystack), sqlite_call::text(c.needle)});
    }
    same("SELECT length(replace(?1, ?2, 'xyz'))", {sqlite_call::text(twice), sqlite_call::text("\x80\x80\x80")});
}

// After the read the reader's functions cannot be taken away again (SQLite
// then knows their names no more) and stay, untied from the read: its end,
// which comes later, leaves them answering as SQLite's own.
TEST(ReaderSqliteConnectionAfterTheRead, AnswersEveryCallAsSqlite) {
    feedreader::odbc::Connection connection;
    feedreader::odbc::Failure failure;
    ASSERT_TRUE(connection.open("Driver=SQLite3;Database=:memory:", true, failure));
    sqlite3* const db = connection.sqliteHandle();
    ASSERT_NE(db, nullptr);
    std::atomic<bool> stop{false};
    feedreader::odbc::StatementCanceller canceller;
    { feedreader::odbc::SqliteQueryRules rules(db, &stop, &canceller); }
    stop = true;
    canceller.cancel();
    Database plain;
    const std::string many(300000, 'a');
    const struct {
        const char* sql;
        std::vector<Argument> arguments;
    } calls[] = {
        {"SELECT instr('abc', 'c')", {}},
        {"SELECT replace('abcb', 'b', 'x')", {}},
        {"SELECT trim('xyaxy', 'xy') || ltrim('xa', 'x') || rtrim('ax', 'x') || trim('  a ')", {}},
        {"SELECT like('a%', 'abc') + glob('a*', 'abc') + like('a!%', 'a%', '!')", {}},
        {"SELECT 'abc' LIKE 'A%' AND 'abc' GLOB 'a*' AND 'a_' LIKE 'a!_' ESCAPE '!'", {}},
        // Long enough that a function tied to the read would ask it whether it has ended.
        {"SELECT ?1 LIKE '%b' OR ?1 GLOB '*b' OR length(trim(?1, 'b')) = 0", {sqlite_call::text(many)}},
    };
    for (const auto& c : calls) {
        const std::string after = sqlite_call::outcome(db, c.sql, c.arguments);
        EXPECT_EQ(after, sqlite_call::outcome(plain.db, c.sql, c.arguments)) << c.sql;
        EXPECT_EQ(after.rfind("100:", 0), 0u) << c.sql << ": " << after;
    }
}

// What the functions allocate comes from SQLite: replace keeps none of its
// matches (a million here) and trim its set in SQLite's memory, so nothing
// is taken through the program's own allocator while they run.
TEST_F(ReaderSqliteFunctions, TakeMemoryOnlyFromSqlite) {
    const std::string many(1000000, 'a');
    std::string set;
    for (int i = 0; i < 100000; ++i) set += "\xc3\xa9";
    const struct {
        const char* sql;
        std::vector<Argument> arguments;
        const char* answer;
    } calls[] = {
        {"SELECT length(replace(?1, 'a', 'bc'))", {sqlite_call::text(many)}, "100:1:2000000"},
        {"SELECT length(trim(?1, ?2))", {sqlite_call::text(many), sqlite_call::text(set)}, "100:1:1000000"},
        {"SELECT instr(?1 || 'b', 'ab')", {sqlite_call::text(many)}, "100:1:1000000"},
        {"SELECT ?1 LIKE '%a_b' OR ?1 GLOB '*a?b'", {sqlite_call::text(many)}, "100:1:0"},
    };
    for (const auto& c : calls) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(reader.db, c.sql, -1, &statement, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_bind_text64(statement, 1, c.arguments[0].bytes.data(), c.arguments[0].bytes.size(),
                                      SQLITE_STATIC, SQLITE_UTF8),
                  SQLITE_OK);
        if (c.arguments.size() > 1)
            sqlite3_bind_text64(statement, 2, c.arguments[1].bytes.data(), c.arguments[1].bytes.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
        t_newBytes = 0;
        t_counting = true;
        const int rc = sqlite3_step(statement);
        t_counting = false;
        EXPECT_EQ(rc, SQLITE_ROW) << c.sql;
        EXPECT_EQ(t_newBytes, 0u) << c.sql;
        sqlite3_finalize(statement);
        EXPECT_EQ(sqlite_call::outcome(reader.db, c.sql, c.arguments), c.answer) << c.sql;
    }
}
