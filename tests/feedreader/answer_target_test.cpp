// The record count an answer ends with, as the instance reads it back to
// compare with the field the records go to.
#include <gtest/gtest.h>

#include "common/AnswerTarget.h"

TEST(AnswerRecordCount, TheCountStatementThatEndsTheAnswer) {
    const struct {
        const char* answer;
        const char* countName;
        long long count;  // -1: none
    } cases[] = {
        {R"(T[0-2]=""a"",""b"",""c""; R_READER_NUM_RECORDS=3;)", "R_READER_NUM_RECORDS", 3},
        {R"(T[0]={{a=""1"";};};READER_NUM_RECORDS=1;)", "READER_NUM_RECORDS", 1},
        {"READER_NUM_RECORDS=0;", "READER_NUM_RECORDS", 0},
        {"READER_NUM_RECORDS=12", "READER_NUM_RECORDS", -1},           // no ';' at the end
        {"T=1;XREADER_NUM_RECORDS=2;", "READER_NUM_RECORDS", -1},      // another name that ends alike
        {R"(T=""READER_NUM_RECORDS=2;"")", "READER_NUM_RECORDS", -1},  // inside a value
        {"T=1;READER_NUM_RECORDS=;", "READER_NUM_RECORDS", -1},
        {"T=1;READER_NUM_RECORDS=1x;", "READER_NUM_RECORDS", -1},
        {"T=1;READER_NUM_RECORDS=9999999999999999999;", "READER_NUM_RECORDS", -1},
        {"T={{a=1;};};", "READER_NUM_RECORDS", -1},
        {"", "READER_NUM_RECORDS", -1},
        {"=3;", "", -1},
    };
    for (const auto& c : cases) {
        const std::optional<long long> n = feedreader::answerRecordCount(c.answer, c.countName);
        EXPECT_EQ(n.value_or(-1), c.count) << c.answer;
    }
}
