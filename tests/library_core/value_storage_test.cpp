// Value storage, the shared keep-alive handler and remembered class lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassKinds.h"
#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "test_support/recording_handler.h"

namespace {

// Growing a value from 1 to 2 and then to 5000 elements leaves earlier elements at the same
// address, so the std::string pointer and the char pointer taken before both still match.
TEST(ValueStorage, ElementsNeverMoveWhileTheValueGrows) {
    DataValue v("v");
    std::string* first = v.getData(0);
    char* firstText = nullptr;
    ASSERT_TRUE(v.getData(&firstText, 0));
    v.setSize(2);
    std::string* second = v.getData(1);
    v.setSize(5000);
    EXPECT_EQ(v.getData(0), first);
    EXPECT_EQ(v.getData(1), second);
    char* again = nullptr;
    ASSERT_TRUE(v.getData(&again, 0));
    EXPECT_EQ(again, firstText);
    // The last element, index 4999, is writable, and the size stays 5000.
    v.setData("kept", 4999);
    EXPECT_EQ(*v.getData(4999), "kept");
    EXPECT_EQ(v.getSize(), 5000);
}

// DataValueList is exercised as a sequence: push_back, front and back, random-access iterators,
// indexing, copy assignment and resize with a fill value.
TEST(ValueStorage, ListBehavesAsASequence) {
    DataValueList list;
    EXPECT_TRUE(list.empty());
    for (const char* t : {"a", "b", "c"}) list.push_back(t);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.front(), "a");
    EXPECT_EQ(list.back(), "c");
    EXPECT_EQ(*(list.begin() + 2), "c");
    EXPECT_EQ(list.end() - list.begin(), 3);

    DataValueList copy;
    copy = list;
    copy[1] = "changed";
    EXPECT_EQ(list[1], "b");  // copies are independent
    // Shrinking drops trailing elements, growing with "z" fills the new slots, and after resize(0)
    // the list still takes pushes.
    list.resize(1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.back(), "a");
    list.resize(3, "z");
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), (std::vector<std::string>{"a", "z", "z"}));
    list.resize(0);
    EXPECT_TRUE(list.empty());
    list.push_back("again");
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), std::vector<std::string>{"again"});

    const DataValueList filled(2, " ");
    std::string joined;
    for (const std::string& t : filled) joined += "[" + t + "]";
    EXPECT_EQ(joined, "[ ][ ]");
}

// Each field made through a path carries the shared handler named DUMMY at index 0. It can be
// removed from one field alone, keepAlive adds it back only once, and writes are logged only
// through the watcher.
TEST(KeepAlive, EveryFieldMadeByAPathCarriesItAndIsNeverToldThroughIt) {
    FeedStructure root("root");
    DataField* a = root.getField("string:a", 0, 1);
    DataField* b = root.getField("string:b", 0, 1);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->getHandlerByName("DUMMY"), nullptr);
    ASSERT_NE(b->getHandlerByName("DUMMY"), nullptr);
    std::vector<Notice> log;
    RecordingHandler watcher("watcher", &log);
    a->registerHandler(&watcher);
    EXPECT_EQ(a->getNumHandlers(), 2);
    EXPECT_STREQ(a->getHandlerByID(0)->getName(), "DUMMY");
    // Taking the placeholder off one field leaves it on the other.
    a->DataField::unregisterHandler(a->getHandlerByName("DUMMY"));
    EXPECT_EQ(a->getHandlerByName("DUMMY"), nullptr);
    EXPECT_NE(b->getHandlerByName("DUMMY"), nullptr);
    a->keepAlive();
    a->keepAlive();
    EXPECT_EQ(a->getNumHandlers(), 2);  // once only
    log.clear();
    a->setData("1");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].handler, "watcher");
    ::testing::internal::CaptureStdout();
    b->dumpHandlers();
    // b's dump lists only DUMMY, followed by its field name.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "DataHandler: Name=DUMMY\nDataHandler: fieldname=b\n");
    a->DataField::unregisterHandler(&watcher);
    root.deleteChildren();
}

// A ClassKind that missed its name finds it once a class record of that name exists and a field is
// typed with it. After the field's type is reset and the record deleted, it misses again.
TEST(ClassKind, AMissIsAskedAgainOnceTheRegistryChanges) {
    static const fontis::detail::ClassKind kind("ValueStorageProbe");
    DataValue v("v");
    EXPECT_FALSE(kind.of(&v));
    // A null field answers false.
    EXPECT_FALSE(kind.of(nullptr));
    // A record of that name for DataValue's own class: now the lookup finds it.
    auto* record = new DataClassType<DataValue, DataField>("ValueStorageProbe");
    DataValue typed("typed");
    typed.setType(record);
    EXPECT_TRUE(kind.of(&typed));
    EXPECT_FALSE(kind.of(&v));
    typed.setType(DataValue::getClassType());
    delete record;
    EXPECT_FALSE(kind.of(&typed));
}

}  // namespace
