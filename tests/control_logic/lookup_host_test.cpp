// FeedLookup in the stand-in host over keyed tables, arrays and objects of a
// type read from a definition file (types are read once per process, so this
// scenario has its own executable).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control_host.h"
#include "fontis/DataHashTable.h"
#include "fontis/FeedObject.h"
#include "test_support/types_file.h"

using namespace control_test;

namespace {

class LookupHost : public ControlHost {
protected:
    static void SetUpTestSuite() {
        test_support::writeTypesFile("types.ft", "Row = { string name; };\n");
        FeedObject::init();
    }
    // rows: keys 10, 20, 30; empty: no rows; arr: two rows; one: a single row.
    void makeSources() {
        auto context = h->enter(kNone, scene);
        auto* rows = dynamic_cast<DataHashTable*>(pool()->getField("DataHashTable:rows:Row", 0, 1));
        ASSERT_NE(rows, nullptr);
        for (const char* k : {"10", "20", "30"}) rows->newObject(k);
        pool()->getField("DataHashTable:empty:Row", 0, 1);
        pool()->getField("Row[2]:arr", 0, 1);
        pool()->getField("Row:one", 0, 1);
        pool()->parseCommand(
            "rows[10,20,30] = {{name=ten},{name=twenty},{name=thirty}};"
            "arr[0-1] = {{name=first},{name=second}}; one = {name=single};",
            0);
    }
};

}  // namespace

TEST_F(LookupHost, TablesArraysAndObjects) {
    struct Case {
        const char* source;
        bool findUntil, returnKey;
        const char* value;
        const char* expected;  // "-" when nothing is written
    } const cases[] = {
        {"rows", false, false, "20", "twenty"},
        {"rows", false, false, "25", "-"},
        {"rows", true, false, "25", "twenty"},
        {"rows", true, false, "5", "ten"},
        {"rows", true, true, "25", "20"},
        {"rows", true, false, "99", "thirty"},
        {"empty", true, false, "5", "-"},
        {"arr", false, false, "1", "second"},
        {"arr", false, false, "2", "-"},
        {"arr", false, false, "-1", "-"},
        {"one", false, false, "anything", "single"},
    };
    start();
    makeSources();
    int n = 0;
    for (const Case& k : cases) {
        const std::string i = std::to_string(n++);
        write("string:out" + i + "=-;");
        add(h->add_container(scene, "L" + i), "FeedLookup",
            {{"FieldName", "key" + i},
             {"source", k.source},
             {"attribute", "name"},
             {"target", "out" + i},
             {"findUntil", k.findUntil ? "1" : "0"},
             {"returnKey", k.returnKey ? "1" : "0"}});
    }
    h->load(scene);
    n = 0;
    for (const Case& k : cases) {
        const std::string i = std::to_string(n++);
        write("key" + i + "=" + k.value + ";");
        EXPECT_EQ(value("out" + i), k.expected) << "case " << i << " " << k.source << " " << k.value;
    }
    // A table removed from the pool is not found any more: nothing is written.
    {
        auto context = h->enter(kNone, scene);
        pool()->removeField("rows", 0);
    }
    write("key0=10;");
    EXPECT_EQ(value("out0"), "twenty");
}
