// FeedTable: its keyed table in the scene's pool, renamed, retyped, removed
// and adopted again, never left as an orphan.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control_io_support.h"
#include "fontis/DataHashTable.h"
#include "fontis/FeedObject.h"
#include "point_team_types.h"

namespace {

using control_io::Id;

class TableTest : public control_io::SceneTest {
protected:
    TableTest() : SceneTest({"FeedTable", "Fontis"}) {}
    DataHashTable* table(const char* name) {
        auto context = h->enter(kestra::host::kNone, scene);
        Fontis* p = pool();
        return p == nullptr ? nullptr : dynamic_cast<DataHashTable*>(p->findChild(name));
    }
    bool reported(const std::string& text) const {
        for (const auto& g : h->gui())
            if (g.name.find(text) != std::string::npos) return true;
        return false;
    }
    Id tablePlugin(const char* name, const char* type) {
        return addFunction("FeedTable", {{"TableName", name}, {"TypeStr", type}});
    }
};

TEST_F(TableTest, MakesRenamesAndKeepsItsRows) {
    Id t = tablePlugin("Table", "Point");
    h->load(scene);
    h->run_frames(1);
    EXPECT_NE(h->function(scene, "Fontis"), kestra::host::kNone);  // the pool plug-in was made
    DataHashTable* made = table("Table");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getObjectTypeName(), "Point");
    made->newObject("r1");
    write("Table[r1]/x=5;");
    EXPECT_NE(h->param(t, "Fields")->find("x;"), std::string::npos);

    std::string error;
    ASSERT_TRUE(h->set_param(t, "TableName", "Scores", &error)) << error;
    EXPECT_EQ(table("Table"), nullptr);
    ASSERT_EQ(table("Scores"), made);
    EXPECT_EQ(made->getNumKeys(), 1);

    // A name taken by another field is refused; the table keeps its name.
    write("string:taken=1;");
    ASSERT_TRUE(h->set_param(t, "TableName", "taken", &error)) << error;
    EXPECT_EQ(table("Scores"), made);
    EXPECT_EQ(value("taken"), "1");
}

TEST_F(TableTest, AnUnknownTypeRemovesTheTable) {
    Id t = tablePlugin("Table", "Point");
    h->load(scene);
    h->run_frames(1);
    ASSERT_NE(table("Table"), nullptr);
    std::string error;
    ASSERT_TRUE(h->set_param(t, "TypeStr", "Nope", &error)) << error;
    EXPECT_EQ(table("Table"), nullptr);
    EXPECT_EQ(*h->param(t, "Fields"), "Fields");
    EXPECT_TRUE(reported("FeedTable plugin: Type named \"Nope\" is not defined in the FT configuration files ("));
    // A known type again makes a new table.
    ASSERT_TRUE(h->set_param(t, "TypeStr", "Team", &error)) << error;
    ASSERT_NE(table("Table"), nullptr);
    EXPECT_STREQ(table("Table")->getObjectTypeName(), "Team");
}

TEST_F(TableTest, ARecreatedInstanceAdoptsItsTable) {
    Id t = tablePlugin("Table", "Point");
    h->load(scene);
    h->run_frames(1);
    DataHashTable* first = table("Table");
    ASSERT_NE(first, nullptr);
    first->newObject("r1");
    h->delete_function(t);
    h->run_frames(1);
    EXPECT_EQ(table("Table"), first);  // the table stays with the pool

    Id again = tablePlugin("Table", "Point");
    h->run_frames(1);
    EXPECT_EQ(table("Table"), first);
    std::string error;
    ASSERT_TRUE(h->set_param(again, "TableName", "Moved", &error)) << error;
    EXPECT_EQ(table("Moved"), first);
    EXPECT_EQ(table("Table"), nullptr);
    EXPECT_EQ(first->getNumKeys(), 1);
}

}  // namespace

namespace {

// The pool plug-in's "Reload Configuration Files" reads the definitions again
// and the typed plug-ins follow the new shape of their type.
TEST_F(TableTest, ReloadConfigurationRetypesThePlugins) {
    Id pool = h->add_function(scene, "Fontis");
    Id t = tablePlugin("Table", "Point");
    h->load(scene);
    h->run_frames(1);
    EXPECT_EQ(h->param(t, "Fields")->find("z;"), std::string::npos);

    FILE* f = std::fopen("types.ft", "w");
    std::fputs("Point = { string x=0; string y=0; string z=0; };\nTeam = { string name; string score=0; };\n", f);
    std::fclose(f);
    DataHashTable* before = table("Table");
    ASSERT_TRUE(h->press_button(pool, "ReloadConfig"));
    h->run_frames(2);
    // The typed plug-ins are made anew; the new table plug-in adopts its table.
    t = h->function(c, "FeedTable");
    ASSERT_NE(t, kestra::host::kNone);
    EXPECT_EQ(table("Table"), before);
    std::string error;
    ASSERT_TRUE(h->set_param(t, "TypeStr", "Point", &error)) << error;
    EXPECT_NE(h->param(t, "Fields")->find("z;"), std::string::npos) << *h->param(t, "Fields");
    DataHashTable* made = table("Table");
    ASSERT_NE(made, nullptr);
    FeedObject* row = made->newObject("r1");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->findChild("z"), nullptr);
}

}  // namespace
