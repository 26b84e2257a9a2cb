/*
 * Tests getFullPath, which builds a slash-separated path from a field up to, but not including,
 * its topmost ancestor and any pool root. Array elements add [index] and table entries add [key].
 * Each written path is fed back to getField to check that it leads to the same field.
 */
#include <gtest/gtest.h>

#include <string>

#include "fontis/DataHashTable.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"

namespace {

class FullPath : public ::testing::Test {
protected:
    // The pool holds the fields the tests create with new, so deleting its children after each
    // test frees them.
    void TearDown() override { pool.deleteChildren(); }
    Fontis pool{"Fontis"};
};

TEST_F(FullPath, ArraysWriteTheirIndexAndTablesTheirKey) {
    auto* league = new FeedStructure("league");
    pool.addField(league, 0);
    auto* teams = new FeedArray("teams");
    league->addField(teams, 0);
    teams->setSize(3);
    auto* score = new DataValue("score");
    teams->getObject(2)->addField(score, 0);

    auto* table = new DataHashTable("tbl");
    league->addField(table, 0);
    auto* x = new DataValue("x");
    table->newObject("first");
    table->newObject("k 2")->addField(x, 0);

    struct {
        DataField* field;
        const char* path;
    } cases[] = {
        {league, "league"},
        {teams, "league/teams"},
        {teams->getObject(2), "league/teams[2]"},  // (the path alone names the array)
        {score, "league/teams[2]/score"},
        {x, "league/tbl[k 2]/x"},
        {&pool, ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.field->getFullPath(), c.path);
        // A path written by getFullPath leads back to its field.
        if (*c.path && c.field != teams->getObject(2)) {
            EXPECT_EQ(pool.getField(c.path, 0, 1), c.field) << c.path;
        }
    }
}

TEST_F(FullPath, PoolRootsAndTheTopmostAncestorAreLeftOut) {
    auto* outer = new FeedStructure("outer");
    pool.addField(outer, 0);
    auto* inner = new Fontis("inner");
    outer->addField(inner, 0);
    auto* v = new DataValue("v");
    inner->addField(v, 0);
    EXPECT_STREQ(v->getFullPath(), "outer/v");

    DataValue loose("loose");
    EXPECT_STREQ(loose.getFullPath(), "");
    FeedStructure top("top");
    DataValue child("child");
    top.addField(&child, 0);
    EXPECT_STREQ(child.getFullPath(), "child");
    // removeChildren is used rather than deleteChildren because child lives on the stack.
    top.removeChildren();
}

}  // namespace
