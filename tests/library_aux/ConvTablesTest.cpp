/*
 * Checks ConvTables, which reads conversion tables from FT_ConvTables*.csv files in one or more
 * folders and maps a key in a named table to its text. A file switches tables with __TABLE__
 * lines, holds key,value lines under them and may also set __VERSION__, __DEFAULT__ and
 * __DELIMITER__. Lookups trim the table name and key and return an empty string, never null, when
 * nothing matches. The fixture clears FT_OBJECTS_DIR before each test because that variable
 * changes the folder that is read.
 */
#include "fontis/ConvTables.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ConvTablesTest : public ::testing::Test {
protected:
    // Without clearing, a value left in the environment would redirect every table read in this
    // suite.
    void SetUp() override { unsetenv("FT_OBJECTS_DIR"); }
    TempFolder dir{"conv"};
};

TEST_F(ConvTablesTest, LooksUpKeysWithDefault) {
    dir.write("FT_ConvTables.csv",
              "__VERSION__,1.0\n__TABLE__,colors\n1,red\n2,green\n__DEFAULT__,black\n"
              "__TABLE__,plain\n1,one\n");
    // Loading prints a report to stdout. It is compared here; later tests capture it only to keep
    // output quiet.
    testing::internal::CaptureStdout();
    ConvTables t(dir.path().c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\nReading Fontis Conversion Tables file " + dir.path() +
                       "/FT_ConvTables.csv\n"
                       "    File format version : 1.0\n    Adding table : colors\n    Adding table : plain\n");

    // " 2 " and " colors\t" are found because blanks around names and keys are trimmed. "3" has no
    // entry and falls to black, the __DEFAULT__ of colors. "plain" has no default and so gives "".
    const struct {
        const char* table;
        const char* value;
        const char* expected;
    } cases[] = {
        {"colors", "1", "red"},   {"colors", " 2 ", "green"}, {" colors\t", "2", "green"},
        {"colors", "3", "black"}, {"plain", "2", ""},  // no entry, no default
        {"missing", "1", ""},                          // other tables' keys do not count
        {"Colors", "1", ""},                           // names are case-sensitive
    };
    for (const auto& c : cases) EXPECT_STREQ(t.lookup(c.table, c.value), c.expected) << c.table << "/" << c.value;
    // A null table or key gives an empty string rather than null.
    EXPECT_STREQ(t.lookup(nullptr, "1"), "");
    EXPECT_STREQ(t.lookup("colors", nullptr), "");
}

// Files are read in name order, _a before _b. So "first" beats both b's "second" and a's own later
// "again", keys found only in b are still added, and Other.csv does not match the file name
// pattern and is skipped.
TEST_F(ConvTablesTest, FilesMergeInNameOrderFirstKeyWins) {
    dir.write("FT_ConvTables_b.csv", "__TABLE__,t\nk,second\nonly_b,b\n");
    dir.write("FT_ConvTables_a.csv", "__TABLE__,t\nk,first\nk,again\n");
    dir.write("Other.csv", "__TABLE__,t\nx,y\n");
    testing::internal::CaptureStdout();
    ConvTables t(dir.path().c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(t.lookup("t", "k"), "first");
    EXPECT_STREQ(t.lookup("t", "only_b"), "b");
    EXPECT_STREQ(t.lookup("t", "x"), "");
}

// __DELIMITER__ replaces the comma with the listed characters, and a run of them counts as one
// separator; a __DELIMITER__ line with no comma brings the comma back. Values keep leading blanks
// while keys are trimmed. A __VERSION__ line is a directive only as the first line, and one with a
// blank value stops the read. The last two cases differ only in the line end after "__TABLE__,a":
// without it the line is data in t, with it k goes into table a.
TEST_F(ConvTablesTest, LineRules) {
    const struct {
        const char* what;
        const char* content;
        const char* key;
        const char* expected;
    } cases[] = {
        {"delimiter set", "__TABLE__,t\n__DELIMITER__,;\na;b\n", "a", "b"},
        {"comma inside key", "__TABLE__,t\n__DELIMITER__,;\na,b;c\n", "a,b", "c"},
        {"delimiter run", "__TABLE__,t\n__DELIMITER__,;:\na;;:b\n", "a", "b"},
        {"delimiter reset without comma", "__TABLE__,t\n__DELIMITER__,;\n__DELIMITER___\na,b\n", "a", "b"},
        {"value keeps leading blank", "__TABLE__,t\na, x\n", "a", " x"},
        {"crlf", "__TABLE__,t\r\na,x\r\n", "a", "x"},
        {"data before table ignored", "a,x\n__TABLE__,t\nb,y\n", "a", ""},
        {"comma line skipped", "__TABLE__,t\n,a,x\na,y\n", "a", "y"},
        {"third token ignored", "__TABLE__,t\na,x,z\n", "a", "x"},
        {"key without value", "__TABLE__,t\na\n", "a", ""},
        {"version without value ends file", "__VERSION__,   \n__TABLE__,t\na,x\n", "a", ""},
        {"version only as first line", "__TABLE__,t\n__VERSION__,2\n", "__VERSION__", "2"},
        {"short table line is data", "__TABLE__,t\n__TABLE__,a", "__TABLE__", "a"},
        {"table line with line end", "__TABLE__,t\n__TABLE__,a\nk,v\n", "k", ""},
    };
    for (const auto& c : cases) {
        // A new folder per case, so no case's file merges with another's.
        TempFolder d("conv_case");
        d.write("FT_ConvTables.csv", c.content);
        testing::internal::CaptureStdout();
        ConvTables t(d.path().c_str());
        testing::internal::GetCapturedStdout();
        EXPECT_STREQ(t.lookup("t", c.key), c.expected) << c.what;
    }
}

// The folder list is split at ';' and trimmed of blanks, tabs and CRLF, and the tables of both
// folders are read. With FT_OBJECTS_DIR set, the given folder is replaced rather than joined, so
// env finds only table u. A folder that doesn't exist gives zero tables and no error.
TEST_F(ConvTablesTest, FolderListAndEnvironment) {
    TempFolder other("conv_other");
    dir.write("FT_ConvTables.csv", "__TABLE__,t\na,here\n");
    other.write("FT_ConvTables.csv", "__TABLE__,u\na,there\n");
    const std::string list = " " + dir.path() + " ;\t" + other.path() + "\r\n";
    testing::internal::CaptureStdout();
    ConvTables both(list.c_str());
    setenv("FT_OBJECTS_DIR", other.path().c_str(), 1);
    ConvTables env(dir.path().c_str());
    unsetenv("FT_OBJECTS_DIR");
    ConvTables missing("/nonexistent/folder");
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(both.lookup("t", "a"), "here");
    EXPECT_STREQ(both.lookup("u", "a"), "there");
    EXPECT_STREQ(env.lookup("t", "a"), "");
    EXPECT_STREQ(env.lookup("u", "a"), "there");
    EXPECT_EQ(missing.getNumTables(), 0u);
}

TEST_F(ConvTablesTest, LongLinesAreReadInPieces) {
    // A 1023-character piece ends the first line; the rest is read as a line of its own.
    const std::string longKey(1100, 'k');
    dir.write("FT_ConvTables.csv", "__TABLE__,t\n" + longKey + ",v\nafter,ok\n");
    testing::internal::CaptureStdout();
    ConvTables t(dir.path().c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(t.lookup("t", "after"), "ok");
    // The first 1023 'k's form a piece with no comma; the remaining 1100 - 1023 = 77 'k's and ",v"
    // are read as their own key and value.
    EXPECT_STREQ(t.lookup("t", std::string(77, 'k').c_str()), "v");
}

}  // namespace
