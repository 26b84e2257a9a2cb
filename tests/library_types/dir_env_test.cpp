// Object types from FT_OBJECTS_DIR: every "*.ft" file of the folder, in name order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "fontis/FeedObject.h"

using test_support::printed;

namespace {

TEST(DirEnv, ReadsDefinitionFilesInNameOrder) {
    // A subfolder whose name also ends in ".ft" sits among the definition files, so the folder
    // scan meets a directory that matches the file pattern.
    std::filesystem::create_directories("defs/sub.ft");
    // b.ft uses the type of a.ft: only name order makes that work every time.
    test_support::writeFile("defs/b.ft", "B = { A a; string w; };");
    // a.ft is written after b.ft, so creation order cannot be what puts A's definition first.
    test_support::writeFile("defs/a.ft", "A = { string v = 1; };");
    // Without the ".ft" ending this file is skipped, so type C must stay unknown.
    test_support::writeFile("defs/notes.txt", "C = { string c; };");
    // Only the folder variable is set; the other two sources are unset so that the folder alone
    // supplies the types.
    setenv("FT_OBJECTS_DIR", "defs", 1);
    unsetenv("FT_OBJECTS_FILE");
    unsetenv("FT_OBJECTS_PATH");
    // FT_DUMP_CONFIG makes init print its reading log, which the checks below search.
    setenv("FT_DUMP_CONFIG", "1", 1);
    test_support::capturePrints();

    FeedObject::init();
    FeedObjectType* b = FeedObject::getObjectTypeByName("B");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->fields().size(), 2u);
    EXPECT_STREQ(b->fields()[0]->getName(), "a");
    EXPECT_EQ(FeedObject::getObjectTypeByName("C"), nullptr);
    EXPECT_NE(printed().find("Reading config files in folder : defs\n"), std::string::npos);
    EXPECT_LT(printed().find("defs/a.ft"), printed().find("defs/b.ft"));
}

TEST(DirEnv, ExplicitFolderListIsTrimmedPieceByPiece) {
    std::filesystem::create_directories("more1");
    std::filesystem::create_directories("more2");
    test_support::writeFile("more1/m.ft", "M1 = { string m; };");
    test_support::writeFile("more2/m.ft", "M2 = { string m; };");
    // Pieces are split on ';', and the spaces, tab and newline around each one are dropped before
    // the folder is read.
    FeedObject::readConfigFilesPath(" more1 ;\tmore2\n");
    EXPECT_NE(FeedObject::getObjectTypeByName("M1"), nullptr);
    EXPECT_NE(FeedObject::getObjectTypeByName("M2"), nullptr);
    // B comes from the earlier test in this file, so this check relies on that test having run
    // first.
    EXPECT_NE(FeedObject::getObjectTypeByName("B"), nullptr);  // added to, not replaced
}

}  // namespace
