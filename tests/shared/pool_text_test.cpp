// The pool-text writer against the pool's own reading of its output: hostile
// values (NUL bytes between quotes, closing braces, statement separators) set
// the one field their statement names and nothing else, and every text the
// command language can carry arrives unchanged.
#include <gtest/gtest.h>

#include <string>

#include "fontis_shared/PoolText.h"
#include "test_support/pool_text_check.h"

namespace {

using namespace std::string_literals;

class PoolTextWriter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test_support::PoolTextProbe::readTypes("pool_text_types.ft"); }
    test_support::PoolTextProbe probe;
};

TEST_F(PoolTextWriter, HostileValuesSetOnlyTheirOwnField) {
    for (const std::string& value : {
             "a\"\0\";pwn=injected;cmd=touch x;x=\"\0\"b"s,  // a NUL between two quotes once closed the stretch
             "\"\0\"}},{w=\"\0\"pwn\"\0\"}}"s,               // ... and left an array element's braces
             "\0\"\"\0;pwn=1;"s,
             "\"\"\"\";pwn=1;\"\"\"\""s,
             "a\"\"b"s,
             "\"\""s,
             "\"\"\""s,
             "}}};pwn=1;{{"s,
             "\0"s,
         })
        EXPECT_EQ(probe.check(value), "") << testing::PrintToString(value);
}

TEST_F(PoolTextWriter, EveryCarriableTextArrivesUnchanged) {
    for (const std::string& value : {
             "B \"quoted\""s,  // a quote at either end of the value
             "\""s,
             "\"a"s,
             "a\""s,
             "\"a\"b\"c\""s,
             "a,b;c=d{e}f"s,
             "  blanks at both ends \t"s,
             "line\nend\r\n"s,
             "''"s,
             "\x01\x1f\x7f\xff"s,
             "H\xc3\xb6he"s,
             ""s,
         }) {
        EXPECT_EQ(probe.check(value), "") << testing::PrintToString(value);
        std::string out;
        fontis::appendQuotedValue(out, value);
        EXPECT_EQ(out, "\"\"" + value + "\"\"");
    }
}

TEST(PoolTextCarried, WhatTwoQuotesSideBySideBecome) {
    const struct {
        std::string value, written;
    } cases[] = {
        {"a\"\"b", "\"\"a\"'b\"\""},
        {"a\"\"\"b", "\"\"a\"'\"b\"\""},
        {"\"\0\""s, "\"\"\"'\"\""},  // the NUL is gone before the quotes are looked at
        {"x\"\"", "\"\"x\"'\"\""},
    };
    for (const auto& k : cases) {
        std::string out;
        fontis::appendQuotedValue(out, k.value);
        EXPECT_EQ(out, k.written) << testing::PrintToString(k.value);
    }
}

// Short and long texts are searched in different ways: a quote pair or a NUL is
// found wherever it stands, beside any byte.
TEST(PoolTextCarried, QuotesAndNulsAreFoundAtEveryPlace) {
    for (std::size_t size = 2; size <= 40; ++size)
        for (std::size_t at = 0; at + 1 < size; ++at)
            for (const char filler : {'x', '\x80', '\xff', '!'}) {
                std::string pair(size, filler), nul(size, filler);
                pair[at] = pair[at + 1] = '"';
                nul[at] = '\0';
                std::string pairWritten = pair, nulWritten = nul;
                pairWritten[at + 1] = '\'';
                nulWritten.erase(at, 1);
                std::string out;
                fontis::appendQuotedValue(out, pair);
                EXPECT_EQ(out, "\"\"" + pairWritten + "\"\"") << testing::PrintToString(pair);
                out.clear();
                fontis::appendQuotedValue(out, nul);
                EXPECT_EQ(out, "\"\"" + nulWritten + "\"\"") << testing::PrintToString(nul);
            }
}

// A table key written as the pool's statements take it makes the row under
// that key (its white space at the ends left out) and sets nothing else; a
// key no statement can carry is refused and nothing is written.
TEST_F(PoolTextWriter, TableKeysReachTheirRowOrAreRefused) {
    struct Key {
        std::string text, row;  // row empty: refused
    };
    const Key keys[] = {
        {"Queen's Park", "Queen's Park"},
        {"St. Mirren", "St. Mirren"},
        {"  Old Town \t", "Old Town"},
        {"*#$%'..\xc3\xb6", "*#$%'..\xc3\xb6"},
        {"1", "1"},
        {"", ""},
        {" \t", ""},
        {"a\nb", ""},
        {std::string(509 - 3, 'k'), std::string(509 - 3, 'k')},  // "tbl[...]" of 511 bytes
        {std::string(509 - 2, 'k'), ""},
    };
    for (const Key& k : keys) {
        std::string out;
        EXPECT_EQ(fontis::appendKeyedPath(out, "tbl", k.text), !k.row.empty()) << testing::PrintToString(k.text);
        EXPECT_EQ(out, k.row.empty() ? "" : "tbl[" + k.row + "]") << testing::PrintToString(k.text);
    }
    for (const char refused : {'"', ';', '=', ',', '{', '}', '[', ']', '/', ':', '\x01', '\x7f'}) {
        const std::string key = "a"s + refused + "b";
        std::string out;
        EXPECT_FALSE(fontis::appendKeyedPath(out, "tbl", key)) << testing::PrintToString(key);
        EXPECT_EQ(out, "");
    }
    Fontis pool("Fontis");
    pool.getField("string:x", 0, 1);
    auto* table = static_cast<DataHashTable*>(pool.getField("DataHashTable:tbl:PoolTextItem", 0, 1));
    ASSERT_NE(table, nullptr);
    std::string before, x;
    ASSERT_TRUE(pool.getFieldData("x", &before));
    for (const Key& k : keys) {
        std::string statement;
        if (!fontis::appendKeyedPath(statement, "tbl", k.text)) continue;
        pool.parseCommand((statement + "={{v=1;}};").c_str(), 0);
        FeedObject* row = table->getObject(k.row.c_str());
        ASSERT_NE(row, nullptr) << statement;
        std::string v;
        EXPECT_TRUE(row->getFieldData("v", &v));
        EXPECT_EQ(v, "1") << statement;
    }
    EXPECT_TRUE(pool.getFieldData("x", &x));
    EXPECT_EQ(x, before);
    EXPECT_EQ(table->getSize(), 6);
    pool.deleteChildren();
}

}  // namespace
