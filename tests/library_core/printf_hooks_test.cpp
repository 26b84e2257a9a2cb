/*
 * Tests the print hooks: DataPrintf and DataWPrintf pass their format and arguments to the
 * installed narrow or wide vprintf-style function and return its result. With no hook installed
 * they return 0. FontisGetVersion copies the version text into a caller's buffer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "fontis/DataPrintf.h"

namespace {

std::string g_narrow;
std::wstring g_wide;

// Formats into a local buffer, appends it to g_narrow and returns the count vsnprintf reports.
int recordV(const char* format, va_list args) {
    char buf[256];
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    g_narrow += buf;
    return n;
}

int recordVW(const wchar_t* format, va_list args) {
    wchar_t buf[256];
    int n = std::vswprintf(buf, 256, format, args);
    g_wide += buf;
    return n;
}

class PrintfHooks : public ::testing::Test {
protected:
    void SetUp() override {
        g_narrow.clear();
        g_wide.clear();
    }
    void TearDown() override {
        // The hooks are global, so each test removes them to leave the next test starting silent.
        DataSetVPrintfFunction(nullptr);
        DataSetVWPrintfFunction(nullptr);
    }
};

TEST_F(PrintfHooks, NothingIsPrintedBeforeAHookIsInstalled) {
    EXPECT_EQ(DataPrintf("%s", "lost"), 0);
    EXPECT_EQ(DataWPrintf(L"%ls", L"lost"), 0);
    EXPECT_TRUE(g_narrow.empty());
}

TEST_F(PrintfHooks, HooksReceiveFormatAndArguments) {
    DataSetVPrintfFunction(recordV);
    DataSetVWPrintfFunction(recordVW);
    EXPECT_EQ(DataPrintf("%s=%d", "x", 5), 3);
    EXPECT_EQ(g_narrow, "x=5");
    EXPECT_EQ(DataWPrintf(L"%ls-%d", L"w", 7), 3);
    EXPECT_EQ(g_wide, L"w-7");
    EXPECT_EQ(DataGetVPrintfFunction(), &recordV);

    // Text from outside is an argument: a "%n" in it is printed, never interpreted.
    DataPrintf("%s", "100%n");
    // Hooked output accumulates, so the earlier "x=5" stays in front.
    EXPECT_EQ(g_narrow, "x=5100%n");

    DataSetVPrintfFunction(nullptr);
    EXPECT_EQ(DataPrintf("%s", "silenced"), 0);
    EXPECT_EQ(g_narrow, "x=5100%n");
}

TEST(FontisVersion, NumbersAndOneTrailingBlank) {
    char buf[32];
    FontisGetVersion(buf, sizeof buf);
    EXPECT_STREQ(buf, "2.13.6.1473 ");
    char small[5];
    FontisGetVersion(small, sizeof small);
    // A five-byte buffer holds four characters and the terminator, so the text is cut to "2.13".
    EXPECT_STREQ(small, "2.13");
    FontisGetVersion(nullptr, 10);
}

}  // namespace
