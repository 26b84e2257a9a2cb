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

}  // namespace
