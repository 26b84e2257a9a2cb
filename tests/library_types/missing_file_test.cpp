// FT_OBJECTS_FILE naming a missing file: no types, a message, and typed paths resolve
// to nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"

using test_support::printed;

TEST(MissingFile, NoTypesAndAMessage) {
    // The named file does not exist in the working folder, and FT_DUMP_CONFIG is cleared so no
    // configuration dump is asked for; the captured prints are searched below for the read
    // failure.
    setenv("FT_OBJECTS_FILE", "no-such-types.ft", 1);
    unsetenv("FT_DUMP_CONFIG");
    test_support::capturePrints();
    FeedObject::init();
    ASSERT_NE(FeedObject::getTypesTable(), nullptr);
    // A failed read still leaves a table, only an empty one.
    EXPECT_EQ(FeedObject::getTypesTable()->size(), 0);
    EXPECT_NE(printed().find("FeedObject: Couldn't read objects configuration file: no-such-types.ft\n"),
              std::string::npos);
    Fontis pool("Fontis");
    // With no types known, typed paths resolve to null for a single object and for an array, and
    // getNumFields shows neither request added a field to the pool.
    EXPECT_EQ(pool.getField("Team:t", 0, 1), nullptr);
    EXPECT_EQ(pool.getField("Team[2]:arr", 0, 1), nullptr);
    EXPECT_EQ(pool.getNumFields(), 0);
}
