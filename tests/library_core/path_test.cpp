/*
 * Tests path resolution by getField on a fixed tree: slash-separated names, ".." steps, [index] on
 * arrays, [key] on hash tables and a length limit. It also covers "*" broadcast state and typed
 * segments such as "string:" and "node:" that create missing fields. SeamPaths swaps in recording
 * typed-segment hooks to see which types and array counts reach them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "fontis/DataHandler.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedStructure.h"
#include "fontis/FieldLookup.h"
#include "fontis/Limits.h"
#include "fontis/TypedSegments.h"

namespace {

// root { a { b }  c  dots  arr[3] { score }  tbl { k1 { x }  k2 { x } } }
class Paths : public ::testing::Test {
protected:
    // Every field is recorded in named, so cases can give their expected result by name, with
    // "null" for a failed lookup. clearBroadcast resets static state that an earlier test may have
    // left.
    void SetUp() override {
        auto* a = new FeedStructure("a");
        root.addField(a, 0);
        a->addField(named["b"] = new DataValue("b"), 0);
        root.addField(named["c"] = new DataValue("c"), 0);
        root.addField(named["arr"] = arr = new FeedArray("arr"), 0);
        arr->setSize(3);
        for (int i = 0; i < 3; ++i) {
            auto* score = new DataValue("score");
            arr->getObject(i)->addField(score, 0);
            named["score" + std::to_string(i)] = score;
        }
        root.addField(named["tbl"] = tbl = new DataHashTable("tbl"), 0);
        for (const char* key : {"k1", "k2"}) {
            FeedObject* object = tbl->newObject(key);
            named[key] = object;
            auto* x = new DataValue("x");
            object->addField(x, 0);
            named[std::string("x.") + key] = x;
        }
        named["a"] = a;
        named["null"] = nullptr;
        DataNode::clearBroadcast();
    }
    // The fields were made with new and handed to root, so deleting root's children frees them.
    void TearDown() override { root.deleteChildren(); }

    FeedStructure root{"root"};
    FeedArray* arr = nullptr;
    DataHashTable* tbl = nullptr;
    std::map<std::string, DataField*> named;
};

TEST_F(Paths, ResolutionTable) {
    const std::string slashPadding = "a/b/" + std::string(fontis::kMaxPathLength - 4, 'x');
    const std::string tooLong = slashPadding + "x";
    // resolveKey decides where a table key ends the walk: with 1, "tbl[k1]" gives object k1, and
    // with 0 it gives the table. A further /x step reaches x either way.
    struct {
        std::string path;
        int resolveKey;
        const char* expected;
    } cases[] = {
        {"a/b", 1, "b"},
        {"c", 1, "c"},
        {slashPadding, 1, "b"},  // 511 characters: the rest after a value is ignored
        {tooLong, 1, "null"},    // 512 characters
        {"", 1, "null"},
        {"/c", 1, "null"},
        {"missing", 1, "null"},
        {"C", 1, "null"},  // names are case-sensitive
        {"a/../c", 1, "c"},
        {"a/..", 1, "null"},
        {"..", 1, "null"},  // the root has no parent: an ordinary, missing name
        {"arr[2]/score", 1, "score2"},
        {"arr[ 0 ]/score", 1, "score0"},
        {"arr[3]/score", 1, "null"},
        {"arr[x]/score", 1, "null"},
        {"arr[99999999999]/score", 1, "null"},  // never wraps into a negative index
        {"arr[2]", 1, "arr"},
        {"arr/score", 1, "score0"},
        {"tbl[ k1 ]/x", 1, "x.k1"},
        {"tbl[k2]/x", 0, "x.k2"},
        {"tbl[k1,k2]/x", 1, "tbl"},
        {"tbl[zz]/x", 1, "null"},
        {"tbl/x", 1, "tbl"},
        {"tbl[k1]", 1, "k1"},
        {"tbl[k1]", 0, "tbl"},
        {"tbl[zz]", 1, "null"},
        {"tbl", 1, "tbl"},
        {"c/anything", 1, "c"},
    };
    for (const auto& c : cases) {
        // named.at throws on a misspelt expected name instead of quietly inserting a null entry.
        EXPECT_EQ(root.getField(c.path.c_str(), 0, c.resolveKey), named.at(c.expected))
            << c.path.substr(0, 40) << " (" << c.resolveKey << ")";
    }
}

// A path past the limit is refused with a message, whichever way it comes in;
// one at the limit is not refused as a path.
TEST_F(Paths, TooLongPathsAreReported) {
    // atLimit is 7 + (kMaxPathLength - 7) characters, exactly the limit, and tooLong is one
    // character more.
    const std::string atLimit = "string:" + std::string(fontis::kMaxPathLength - 7, 'y');
    const std::string tooLong = "string:" + std::string(fontis::kMaxPathLength - 6, 'z');
    struct {
        const char* entry;
        std::function<void(const std::string&)> run;
    } entries[] = {
        {"getField", [&](const std::string& p) { root.getField(p.c_str(), 0, 1); }},
        {"assignment", [&](const std::string& p) { root.parseCommand((p + "=1;").c_str(), 0); }},
        {"findOrCreateValue", [&](const std::string& p) { findOrCreateValue(&root, p.c_str()); }},
    };
    for (const auto& e : entries) {
        // Comparing field counts shows that a refused path creates nothing under any entry point.
        const int before = root.getNumFields();
        ::testing::internal::CaptureStdout();
        e.run(tooLong);
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("field path refused, longer than 511 characters: \"string:zzz"), std::string::npos)
            << e.entry << ": " << said;
        EXPECT_EQ(root.getNumFields(), before) << e.entry;

        // Its one segment is too long a name, which is said instead.
        ::testing::internal::CaptureStdout();
        e.run(atLimit);
        // The name message quotes only the first 60 characters of the name, followed by "...".
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Fontis: field name refused, longer than 99 characters: \"" + std::string(60, 'y') + "...\"\n")
            << e.entry;
    }
}

TEST_F(Paths, DotDotAtTheTopLooksForAChildOfThatName) {
    auto* dots = new DataValue("..");
    root.addField(dots, 0);
    EXPECT_EQ(root.getField("..", 0, 1), dots);
}

TEST_F(Paths, BroadcastState) {
    struct {
        const char* path;
        bool pending;
        const char* suffix;
        const char* node;
    } cases[] = {
        {"*/score", true, "score", "root"}, {"*", true, "", "root"}, {"*abc/x/y", true, "x/y", "root"},
        {"a/*/q", true, "q", "a"},          {"a/b", false, "", "a"},
    };
    for (const auto& c : cases) {
        DataNode::clearBroadcast();
        // A pending broadcast makes getField return null. It records the node where "*" was met
        // and the path after the starred segment, so "*abc/x/y" leaves "x/y".
        EXPECT_EQ(root.getField(c.path, 0, 1) == nullptr, c.pending) << c.path;
        EXPECT_EQ(DataNode::isBroadcastPending(), c.pending) << c.path;
        EXPECT_STREQ(DataNode::getBroadcastSuffix(), c.suffix) << c.path;
        DataNode* expectedNode =
            std::string(c.node) == "root" ? static_cast<DataNode*>(&root) : static_cast<DataNode*>(named.at(c.node));
        EXPECT_EQ(DataNode::getBroadcastNode(), expectedNode) << c.path;
    }
    root.getField("*", 0, 1);
    root.getField("c", 0, 1);  // every step clears the pending flag
    EXPECT_FALSE(DataNode::isBroadcastPending());
}

TEST_F(Paths, StringAndNodeSegmentsCreateOnce) {
    // A "string:" segment creates a missing DataValue with one handler named DUMMY; asking again
    // returns the same field without adding a second DUMMY.
    DataField* x = root.getField("string:x", 0, 1);
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->getTypeName(), "DataValue");
    EXPECT_EQ(x->getNumHandlers(), 1);
    EXPECT_STREQ(x->getHandlerByID(0)->getName(), "DUMMY");
    EXPECT_EQ(root.getField("string:x", 0, 1), x);
    EXPECT_EQ(x->getNumHandlers(), 1);  // no second DUMMY
    EXPECT_EQ(x->getParentInstance(), -1);

    DataField* leaf = root.getField("node:n/string:v", 0, 1);
    ASSERT_NE(leaf, nullptr);
    DataField* n = root.findChild("n");
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->getTypeName(), "FeedStructure");
    EXPECT_EQ(leaf->getParent(), n);
    EXPECT_EQ(root.getField("n/v", 0, 1), leaf);

    // Other spellings are object types; unknown ones create nothing.
    EXPECT_EQ(root.getField("String:y", 0, 1), nullptr);
    EXPECT_EQ(root.findChild("y"), nullptr);
    // Nameless and over-long names are not created.
    EXPECT_EQ(root.getField("string:", 0, 1), nullptr);
    // A 100-character name is one past the 99-character name limit, so nothing is made.
    EXPECT_EQ(root.getField(("string:" + std::string(100, 'l')).c_str(), 0, 1), nullptr);
}

TEST_F(Paths, ExistingFieldMetWithATypeKeepsOneDummy) {
    DataField* c = named.at("c");
    EXPECT_EQ(root.getField("string:c", 0, 1), c);
    EXPECT_EQ(root.getField("string:c", 0, 1), c);
    EXPECT_EQ(c->getNumHandlers(), 1);
    EXPECT_EQ(c->getParentInstance(), -1);
    // An existing field met with a type gets one DUMMY and one reference, however often the typed
    // path is used.
    EXPECT_EQ(c->getRef(), 1);
}

TEST_F(Paths, TableSegmentReusesTheTableOfThatName) {
    int before = root.getNumFields();
    // The table segment ends with ":" after the name; later typed and plain paths return the same
    // table.
    DataField* first = root.getField("DataHashTable:teams:", 0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getTypeName(), "DataHashTable");
    EXPECT_EQ(root.findChild("teams"), first);
    auto* table = static_cast<DataHashTable*>(first);
    table->newObject("k")->addField(new DataValue("v"), 0);
    // Without a key, the rest after a table is ignored: the table itself.
    EXPECT_EQ(root.getField("DataHashTable:teams:/v", 0, 1), first);
    EXPECT_EQ(root.getField("DataHashTable:teams:", 0, 1), first);
    EXPECT_EQ(root.getField("teams[k]/v", 0, 1), table->getObject("k")->findChild("v"));
    // One new field in total shows the repeated typed paths made no second table.
    EXPECT_EQ(root.getNumFields(), before + 1);
    // Without the trailing ":", the segment returns null and makes no field.
    EXPECT_EQ(root.getField("DataHashTable:nosecond", 0, 1), nullptr);
    EXPECT_EQ(root.findChild("nosecond"), nullptr);
}

TEST_F(Paths, HugeArrayCountsAreRefused) {
    int before = root.getNumFields();
    // Both counts are refused before anything is created; the larger one is past int range and is
    // not read as a smaller count.
    EXPECT_EQ(root.getField("Team[2000000000]:big", 0, 1), nullptr);
    EXPECT_EQ(root.getField("Team[99999999999]:big", 0, 1), nullptr);
    EXPECT_EQ(root.getNumFields(), before);
}

// The seam's side of typed segments, observed through recording hooks.
class SeamPaths : public Paths {
protected:
    void SetUp() override {
        Paths::SetUp();
        // The hooks are global, so the current ones are saved here and restored in TearDown.
        saved = getTypedSegmentHooks();
        TypedSegmentHooks hooks = saved;
        // applyType records each type given to an existing field, and createArray records type,
        // name and count, then returns a plain FeedArray so the path can go on.
        hooks.applyType = [](DataField*, const char* type) { applied() += std::string(type) + ";"; };
        hooks.createArray = [](const char* type, const char* name, int count) -> DataField* {
            applied() += std::string("array ") + type + " " + name + " " + std::to_string(count) + ";";
            return new FeedArray(name);
        };
        setTypedSegmentHooks(hooks);
        applied().clear();
    }
    void TearDown() override {
        setTypedSegmentHooks(saved);
        Paths::TearDown();
    }
    static std::string& applied() {
        static std::string text;
        return text;
    }
    TypedSegmentHooks saved;
};

TEST_F(SeamPaths, ExistingArrayTakesTheTypeWithoutItsCount) {
    // For an existing array only the type reaches applyType; the [3] count is dropped, and a
    // count-free type is applied the same way.
    EXPECT_EQ(root.getField("Team[3]:arr", 0, 1), arr);
    EXPECT_EQ(root.getField("Player:arr", 0, 1), arr);
    EXPECT_EQ(applied(), "Team;Player;");
}

TEST_F(SeamPaths, CreatingArraysGetTheCountedTypeWithinTheCap) {
    // A missing array is made through createArray with the segment's type and count, and it gets
    // one handler like other created fields.
    DataField* made = root.getField("Team[4]:squad", 0, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(applied(), "array Team squad 4;");
    EXPECT_EQ(root.findChild("squad"), made);
    EXPECT_EQ(made->getNumHandlers(), 1);
    applied().clear();
    // A count one above kMaxArrayCount is refused before createArray is called, so nothing is
    // recorded.
    EXPECT_EQ(root.getField(("Team[" + std::to_string(fontis::kMaxArrayCount + 1) + "]:more").c_str(), 0, 1), nullptr);
    EXPECT_EQ(applied(), "");
}

}  // namespace
