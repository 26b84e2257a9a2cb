// Data dumps, data requests, XML and type dumps (dumpSpec), byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "fontis/DataHashTable.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis/PoolDump.h"

using test_support::dumpOf;

namespace {

class Dumps : public ::testing::Test {
protected:
    // Runs once for the suite: every test sees type Team, whose only member, score, defaults to 0.
    static void SetUpTestSuite() { test_support::readTypes("types.ft", "Team = { string score=0; };\n"); }
    void SetUp() override {
        // TearDown checks the indent is back at 0, so every dump must undo each indent step it
        // takes.
        DataBaseType::setIndent(0);
        pool = new Fontis("Fontis");
    }
    void TearDown() override {
        EXPECT_EQ(DataBaseType::getIndent(), 0);
        pool->deleteChildren();
        delete pool;
    }
    // A third argument of 0 only looks the path up; calls with 1 and a typed path such as
    // "Team[2]:teams" create the field.
    DataField* at(const char* path) { return pool->getField(path, 0, 0); }
    std::string field(const char* name) {
        std::string text(name);
        std::ostringstream out;
        // dumpField takes a writable char*, so the name is copied into a local string first.
        pool->dumpField(text.data(), out);
        return out.str();
    }
    DataHashTable* makeTable() {
        // "DataHashTable:tbl:Team" makes a table named tbl whose entries are Team objects; each
        // newObject adds one keyed entry with score 0.
        auto* t = dynamic_cast<DataHashTable*>(pool->getField("DataHashTable:tbl:Team", 0, 1));
        t->newObject("k1");
        t->newObject("k2");
        return t;
    }

    Fontis* pool = nullptr;
};

TEST_F(Dumps, League) {
    pool->parseCommand("node:league/string:name = x; node:league/node:stats/string:wins = 3", 0);
    // Each nesting level adds one tab, and the outermost closing brace gets no semicolon.
    EXPECT_EQ(dumpOf(at("league")), "league ={\n\tname=x;\n\tstats ={\n\t\twins=3;\n\t}\n}");
}

TEST_F(Dumps, RequestsEndWithOneNul) {
    pool->parseCommand("node:league/string:name = x; string:x = a", 0);
    // setSize(3) makes x a three-element array; the range assignment then writes elements 1 and 2,
    // and element 0 keeps "a".
    pool->getField("x", 0, 1)->setSize(3);
    pool->parseCommand("x[1-2] = b,c", 0);
    std::ostringstream two, missing, empty;
    pool->dumpData("league/name; x", 0, two);
    // A data request ends with exactly one NUL. Names that match nothing add no text, so a missing
    // or empty request gives the NUL alone.
    EXPECT_EQ(two.str(), std::string("name=x;\nx[0-2]=a,b,c;\n") + '\0');
    pool->dumpData("missing", 0, missing);
    EXPECT_EQ(missing.str(), std::string(1, '\0'));
    pool->dumpData("", 0, empty);
    EXPECT_EQ(empty.str(), std::string(1, '\0'));
    // DataRequestText returns the same text without the trailing NUL and skips the missing name.
    EXPECT_EQ(DataRequestText(pool, "x;missing"), "x[0-2]=a,b,c;\n");
}

TEST_F(Dumps, NamedFieldsAndRanges) {
    pool->parseCommand("string:x = a", 0);
    pool->getField("x", 0, 1)->setSize(3);
    pool->parseCommand("x[1-2] = b,c", 0);
    // In the cases below, blanks around a name are trimmed and a reversed range such as 2-1 yields
    // only its first index. The pool's own name matches regardless of case and dumps the whole
    // pool.
    struct {
        const char* name;
        const char* dump;
    } cases[] = {
        {"x", "x[0-2]=a,b,c;\n"},
        {" x[1] ", "x[1]=b;\n"},
        {"x[0,2]", "x[0]=a;x[2]=c;\n"},
        {"x[1-2]", "x[1-2]=b,c;\n"},
        {"x[2-1]", "x[2]=c;\n"},
        {"nothing", ""},
        {"fONTIS", "Fontis ={\n\tx[0-2]=a,b,c;\n}\n"},
    };
    // Streaming c.name labels any failure with the name that caused it.
    for (const auto& c : cases) EXPECT_EQ(field(c.name), c.dump) << c.name;
}

TEST_F(Dumps, ArraysAndTheDepthAroundThem) {
    pool->getField("Team[2]:teams", 0, 1);
    pool->parseCommand("teams = {{score=1},{score=2}}", 0);
    // Array elements are wrapped in braces and separated by commas, under the range [0-1].
    EXPECT_EQ(dumpOf(at("teams")), "teams[0-1]={\n\t{\n\t\tscore=1;\n\t},\n\t{\n\t\tscore=2;\n\t}\n};\n");
    // Dumping through field() adds one more blank line than dumpOf does.
    EXPECT_EQ(field("teams[1]"), "teams[1]={\n\t{\n\t\tscore=2;\n\t}\n};\n\n");

    pool->getField("node:s/string:z", 0, 1)->setData("1");
    dynamic_cast<FeedStructure*>(at("s"))->addField(new FeedArray("e"), -1);
    // Children are listed in name order, as the spec and field-list dumps also show, so the empty
    // array e comes before z.
    EXPECT_EQ(dumpOf(at("s")), "s ={\n\te={\n\t};\n\n\tz=1;\n}");
}

TEST_F(Dumps, Tables) {
    DataHashTable* t = makeTable();
    EXPECT_EQ(dumpOf(t), "tbl[k1,k2]={\n\t{\n\t\tscore=0;\n\t},\n\t{\n\t\tscore=0;\n\t}\n};\n");
    std::ostringstream keys;
    // The key list ends at ']'; the unknown key zz adds nothing to the output.
    t->dumpKeys(keys, "k1,zz]", 1);
    EXPECT_EQ(keys.str(), "tbl[k1]={\n\t{\n\t\tscore=0;\n\t}\n};\n");
    EXPECT_EQ(field("tbl[k2]"), "tbl[k2]={\n\t{\n\t\tscore=0;\n\t}\n};\n\n");
    DataHashTable empty("none");
    // A table with no keys dumps to no text at all.
    EXPECT_EQ(dumpOf(&empty), "");
}

TEST_F(Dumps, Xml) {
    pool->parseCommand("node:s/string:a = 1; node:s/node:t/string:u = 2", 0);
    std::ostringstream s;
    at("s")->dumpXML(s);
    EXPECT_EQ(s.str(), "<s>\n\t<a>1</a>\n\t<t>\n\t\t<u>2</u>\n\t</t>\n\n</s>\n");
    pool->getField("Team[1]:teams", 0, 1);
    std::ostringstream a;
    at("teams")->dumpXML(a);
    // Array elements appear as "<type>-#<index>", and the element type is given as an attribute.
    EXPECT_EQ(a.str(), "<teams type=\"Team\">\n\t<Team-#0>\n\t\t<score>0</score>\n\t</Team-#0>\n\n</teams>\n");
}

TEST_F(Dumps, Specification) {
    pool->getField("Team[2]:teams", 0, 1);
    pool->getField("string:score", 0, 1);
    pool->getField("string:multi", 0, 1)->setSize(3);
    pool->getField("Team:obj", 0, 1);
    pool->getField("node:plain/string:in", 0, 1);
    pool->addField(new FeedArray("loose"), -1);
    makeTable();
    std::ostringstream out;
    // The spec gives Array<> for an untyped array, Array<Value> for a value array with its size,
    // and Table<...> with its keys.
    pool->dumpSpec(out);
    EXPECT_EQ(out.str(),
              "Fontis {\n"
              "\tArray<> loose[0] {\n\t};\n"
              "\tArray<Value> multi[3];\n"
              "\tObject<Team> obj {\n\t\tValue score;\n\t};\n"
              "\tValue score;\n"
              "\tTable<Team> tbl[k1,k2] {\n\t\tValue score;\n\t};\n"
              "\tArray<Team> teams[2] {\n\t\tValue score;\n\t};\n"
              "};\n");
    // Untyped nodes have an empty type name.
    FeedObject untyped("o");
    DataHashTable bare("t");
    std::ostringstream one;
    pool->dumpSpec(one, &untyped);
    pool->dumpSpec(one, &bare);
    // Without a type, the angle brackets are left empty, and an untyped table with no entries
    // shows empty key brackets.
    EXPECT_EQ(one.str(), "Object<> o {\n};\nTable<> t[] {\n};\n");
}

// Table keys come from senders as values and names do: on the console (a
// stream marked for it) a key's line end and control bytes, a C1 byte outside
// UTF-8 included, are escaped, so a key cannot start a line of its own; the
// shape stored for DataOutput keeps the keys as they are.
TEST_F(Dumps, TheConsoleSpecificationEscapesTableKeys) {
    auto* t = dynamic_cast<DataHashTable*>(pool->getField("DataHashTable:tbl:Team", 0, 1));
    ASSERT_NE(t, nullptr);
    // This key tries to end the spec line and start a fake Object entry of its own.
    const std::string forged = "k\n\tObject<Team> forged {";
    t->newObject(forged.c_str());
    t->newObject("k\x9f\x1b[2J");
    std::ostringstream console, stored;
    // Only this stream is marked as console output; stored is left unmarked for comparison.
    MarkConsoleDump(console);
    pool->dumpSpec(console);
    pool->dumpSpec(stored);
    EXPECT_EQ(
        console.str(),
        "Fontis {\n\tTable<Team> tbl[k\\n\tObject<Team> forged {,k\\x9f\\x1b[2J] {\n\t\tValue score;\n\t};\n};\n");
    // Unescaped: the raw newline, tab and control bytes of the keys pass through unchanged.
    EXPECT_EQ(stored.str(), "Fontis {\n\tTable<Team> tbl[" + forged + ",k\x9f\x1b[2J] {\n\t\tValue score;\n\t};\n};\n");
}

TEST_F(Dumps, TypedDumpReadsBackAsCreatingAssignments) {
    pool->parseCommand(
        "Team[2]:teams = {{score=1},{score=2}}; Team:obj = {score=5}; node:plain/string:in = i; string:v = 7", 0);
    std::ostringstream typed;
    // The typed dump puts a creating prefix such as "Team:" or "string:" before each top-level
    // field, so parsing it rebuilds the fields.
    pool->dumpInternal(typed, -1, -1);
    EXPECT_EQ(typed.str(),
              "Team:obj ={\n\tscore=5;\n};\n"
              "node:plain ={\n\tin=i;\n};\n"
              "Team[2]:teams[0-1]={\n\t{\n\t\tscore=1;\n\t},\n\t{\n\t\tscore=2;\n\t}\n};\n\n"
              "string:v=7;\n");
    // Members of a plain structure carry no prefix of their own: they must exist.
    Fontis copy("Fontis");
    copy.getField("node:plain/string:in", 0, 1);
    copy.parseCommand(typed.str().c_str(), 0);
    // Equal dumps show that parsing the typed dump rebuilt every field and value.
    EXPECT_EQ(dumpOf(&copy), dumpOf(pool));
    copy.deleteChildren();
}

TEST_F(Dumps, TypedDumpOfATableNamesATable) {
    makeTable();
    std::ostringstream typed;
    pool->dumpInternal(typed, -1, -1);
    EXPECT_EQ(typed.str(), "DataHashTable:tbl:Team[k1,k2]={\n\t{\n\t\tscore=0;\n\t},\n\t{\n\t\tscore=0;\n\t}\n};\n\n");
    Fontis copy("Fontis");
    copy.parseCommand(typed.str().c_str(), 0);
    auto* t = dynamic_cast<DataHashTable*>(copy.getField("tbl", 0, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->getObjectTypeName(), "Team");
    copy.deleteChildren();
}

TEST_F(Dumps, ListOfFields) {
    pool->parseCommand("string:b = 1; string:a = 2", 0);
    test_support::CoutCapture out;
    pool->dumpListOfFields();
    // Names are printed in name order with no separator between them.
    EXPECT_EQ(out.text(), "Fields: ab\n");
}

TEST_F(Dumps, RequestCopyHonoursTheCapacity) {
    pool->parseCommand("string:x = abcdefghij", 0);
    char small[8];
    // The return value is the full length (14 for "x=abcdefghij;\n") even when the buffer is
    // smaller; the 8-byte buffer gets 7 characters plus the terminator.
    EXPECT_EQ(DataRequestCopy(pool, "x", small, sizeof small), 14u);
    EXPECT_STREQ(small, "x=abcde");
    char big[64];
    EXPECT_EQ(DataRequestCopy(pool, "x", big, sizeof big), 14u);
    EXPECT_STREQ(big, "x=abcdefghij;\n");
}

}  // namespace
