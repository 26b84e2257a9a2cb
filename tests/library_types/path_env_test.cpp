// FT_OBJECTS_PATH: each folder of the ';'-separated list, in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "fontis/FeedObject.h"

TEST(PathEnv, ReadsEveryFolderOfTheList) {
    std::filesystem::create_directories("p1");
    std::filesystem::create_directories("p2");
    test_support::writeFile("p1/base.ft", "Base = { string v; };");
    test_support::writeFile("p2/derived.ft", "Derived = { Base b; };");
    // The list has a blank after the ';', yet both folders are read, and the printed line repeats
    // the list exactly as given.
    setenv("FT_OBJECTS_PATH", "p1; p2", 1);
    // FT_OBJECTS_FILE and FT_OBJECTS_DIR are unset so the path list is the source init reads;
    // FT_DUMP_CONFIG makes it print the line checked at the end.
    unsetenv("FT_OBJECTS_FILE");
    unsetenv("FT_OBJECTS_DIR");
    setenv("FT_DUMP_CONFIG", "1", 1);
    test_support::capturePrints();
    FeedObject::init();
    FeedObjectType* d = FeedObject::getObjectTypeByName("Derived");
    ASSERT_NE(d, nullptr);
    // Derived's single field is a Base, which is declared only in p1/base.ft, so a Derived type
    // with its one field shows that both folders were read.
    EXPECT_EQ(d->fields().size(), 1u);
    EXPECT_NE(test_support::printed().find("Reading config files in path : p1; p2\n"), std::string::npos);
}
