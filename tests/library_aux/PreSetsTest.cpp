/*
 * Tests the presets reader: each test writes a CSV file into a fresh temporary folder, builds
 * AllPluginPreSets from that folder (or a ';'-separated list of folders) and checks the printed
 * log, the per-plugin sections and the cells they return. Sections are looked up by exact plugin
 * name. Rows are indexed from 0 after the header line, and columns are found by header text. The
 * last tests check FT::AutoLock and the 64-field limit of PluginPreSets::addLine.
 */
#include "fontis/PreSets.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Writes the content as FT_PreSets.csv, the file name the constructor looks for in the folder, and
// builds the presets while stdout is captured. The printed text goes to out only when a pointer is
// given.
std::unique_ptr<AllPluginPreSets> readPresets(const TempFolder& dir, const std::string& content,
                                              std::string* out = nullptr) {
    dir.write("FT_PreSets.csv", content);
    // The capture is always ended by GetCapturedStdout, even when nobody wants the text, so no
    // test is left with stdout still captured.
    testing::internal::CaptureStdout();
    auto all = std::make_unique<AllPluginPreSets>(dir.path().c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return all;
}

class PreSetsTest : public ::testing::Test {
protected:
    // Every test starts without FT_OBJECTS_DIR in its environment, whatever the calling shell has
    // set.
    void SetUp() override { unsetenv("FT_OBJECTS_DIR"); }
    // Each test gets its own tmp_presets folder, which is emptied on creation and removed when the
    // fixture is destroyed.
    TempFolder dir{"presets"};
};

TEST_F(PreSetsTest, ReadsSectionsByName) {
    std::string printed;
    auto all = readPresets(dir,
                           "__VERSION__,1\n__PLUGIN__,FeedParameter\nName,paramType,paramName\n"
                           "Bright,Geometry,alpha\nDim,Geometry,alpha\n",
                           &printed);
    // The log starts with a blank line, names the full file path, and then prints the version and
    // one line for each plugin section added.
    EXPECT_EQ(printed, "\nReading Fontis PreSets file " + dir.path() +
                           "/FT_PreSets.csv\n"
                           "    File format version : 1\n    Adding plugin : FeedParameter\n");
    // Lookup is case-sensitive, so "feedparameter" is not found, and a null name gives null
    // instead of failing.
    PluginPreSets* p = all->get("FeedParameter");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNumRows(), 2);
    EXPECT_STREQ(p->getValue(1, "paramName"), "alpha");
    EXPECT_STREQ(p->getValue(1, "Name"), "Dim");
    EXPECT_STREQ(p->getRowName(0), "Bright");
    EXPECT_EQ(all->get("feedparameter"), nullptr);
    EXPECT_EQ(all->get(nullptr), nullptr);
}

TEST_F(PreSetsTest, GetValueGivesNullOutsideTheTable) {
    // The header "paramType,Name,x" puts Name in column 1. Row "Geometry,A,," has an empty x cell,
    // and row "Scene,B" has no x cell at all.
    auto all = readPresets(dir, "__PLUGIN__,P\nparamType,Name,x\nGeometry,A,,\nScene,B\n");
    PluginPreSets* p = all->get("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNameColumn(), 1);
    const struct {
        int row;
        const char* column;
        const char* expected;
    } cases[] = {
        {0, "Name", "A"},      {0, "paramType", "Geometry"}, {0, "x", nullptr},  // empty cell
        {1, "x", nullptr},                                                       // the row has no such cell
        {2, "Name", nullptr},                                                    // row out of range
        {-1, "Name", nullptr}, {0, "missing", nullptr},                          // unknown column
        {0, nullptr, nullptr},
    };
    // A null column is printed as "null", because streaming a null char pointer is not allowed.
    for (const auto& c : cases)
        EXPECT_STREQ(p->getValue(c.row, c.column), c.expected) << c.row << "/" << (c.column ? c.column : "null");
}

TEST_F(PreSetsTest, HeaderWithoutNameKeepsColumnsButNoRows) {
    std::string printed;
    // "Name " with a trailing space does not count as the name column. The header and its columns
    // are still kept verbatim, but no data row is taken.
    auto all = readPresets(dir, "__PLUGIN__,P\nName ,x\na,b\n", &printed);
    EXPECT_NE(printed.find("   First line of a PreSer has to include a \"Name\" as one of the variables\n"),
              std::string::npos);
    PluginPreSets* p = all->get("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNameColumn(), PluginPreSets::kNoNameColumn);
    EXPECT_EQ(p->getColumns().count("Name "), 1u);
    EXPECT_EQ(p->getNumRows(), 0);
}

TEST_F(PreSetsTest, LineRules) {
    // Traced: "\r\n" is cut from each line. "b", ",c,C" and "d" are dropped. Q is its own section
    // with one row. The repeated "__PLUGIN__,P" resumes P without a new header, so "e,E" becomes
    // row 1 with x = "e", and P ends with 2 rows.
    auto all = readPresets(dir,
                           "__PLUGIN__,P\nx,Name\r\n"
                           "a,A\r\n"
                           "b\n"     // fewer fields than the name column needs
                           ",c,C\n"  // starts with ','
                           "d\n"     // short line
                           "__PLUGIN__,Q\nName\nq1\n"
                           "__PLUGIN__,P\n"  // the section continues with its header
                           "e,E\n");
    PluginPreSets* p = all->get("P");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->getNumRows(), 2);
    EXPECT_STREQ(p->getValue(0, "Name"), "A");  // line end removed
    EXPECT_STREQ(p->getValue(1, "x"), "e");
    ASSERT_NE(all->get("Q"), nullptr);
    EXPECT_EQ(all->get("Q")->getNumRows(), 1);
}

TEST_F(PreSetsTest, VersionLineWithoutVersionEndsReading) {
    // A version line whose value is only spaces stops the whole file, so the following P section
    // is never added.
    auto all = readPresets(dir, "__VERSION__,    \n__PLUGIN__,P\nName\na\n");
    EXPECT_EQ(all->getNumPlugins(), 0u);
}

TEST_F(PreSetsTest, FolderListIsSplitLikeTheConversionTables) {
    TempFolder other("presets_other");
    // The second folder's P section has no header line, so "bb" is appended as a data row to the P
    // section from the first folder. Q exists only in the second folder.
    dir.write("FT_PreSets.csv", "__PLUGIN__,P\nName\naa\n");
    other.write("FT_PreSets.csv", "__PLUGIN__,P\nbb\n__PLUGIN__,Q\nName\nq\n");
    // Folders are separated by ';', and the spaces around each path are ignored.
    const std::string list = dir.path() + " ; " + other.path();
    testing::internal::CaptureStdout();
    AllPluginPreSets all(list.c_str());
    // A folder that does not exist yields an empty set with no plugins.
    AllPluginPreSets missing("/nonexistent");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(all.get("P"), nullptr);
    EXPECT_EQ(all.get("P")->getNumRows(), 2);
    EXPECT_STREQ(all.get("P")->getRowName(1), "bb");
    EXPECT_NE(all.get("Q"), nullptr);
    EXPECT_EQ(missing.getNumPlugins(), 0u);
}

// While the guard is alive the mutex is held, so try_lock fails. After the guard's scope ends,
// try_lock succeeds, and leave() releases that hold.
TEST(FTLock, AutoLockHoldsTheLockForItsScope) {
    FT::Lock lock;
    {
        FT::AutoLock guard(lock);
        EXPECT_FALSE(lock.mutex().try_lock());
    }
    ASSERT_TRUE(lock.mutex().try_lock());
    lock.leave();
}

}  // namespace

namespace {

// Header Name,c1..c69 has 70 fields. Fields 0 to 62 are split normally, and field 63 keeps the
// rest of the line, commas included. So the column is named "c63,c64,...,c69", its cell is
// "63,...,69", and no column "c64" exists.
TEST(PluginPreSets, AtMost64FieldsTheLastKeepingTheRest) {
    PluginPreSets p;
    std::string header = "Name";
    std::string row = "r";
    for (int i = 1; i < 70; ++i) {
        header += ",c" + std::to_string(i);
        row += "," + std::to_string(i);
    }
    p.addLine(header.c_str());
    p.addLine(row.c_str());
    ASSERT_EQ(p.getNumRows(), 1);
    EXPECT_STREQ(p.getValue(0, "c62"), "62");
    EXPECT_STREQ(p.getValue(0, "c63,c64,c65,c66,c67,c68,c69"), "63,64,65,66,67,68,69");
    EXPECT_EQ(p.getValue(0, "c64"), nullptr);
}

}  // namespace
