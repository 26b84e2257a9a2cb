/*
 * Checks the runtime class records: each class has one DataType record naming its class and base,
 * and the records form a tree rooted at DataBaseType that can be searched by name. The tests read
 * statics directly, call init twice and copy a record to show that a class gets its record only
 * once. They also check that ids grow from base to derived class and that a record allocates items
 * of its own class.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "fontis/DataHashTable.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedStructure.h"
#include "fontis/Fontis.h"

namespace {

TEST(ClassTypes, RootRecordExistsOnceTheLibraryIsLoaded) {
    // Read the static directly: it must already be set without any first use here.
    ASSERT_NE(DataBaseType::classType, nullptr);
    EXPECT_STREQ(DataBaseType::classType->getName(), "DataBaseType");
    EXPECT_EQ(DataBaseType::classType->getBase(), nullptr);
}

TEST(ClassTypes, HashTableItemDerivesAlongItsChain) {
    DataHashTable table("tbl");
    // Each case pairs a record with whether a DataHashTable item derives from it. The answer is 1
    // for its own record and every ancestor up to DataBaseType, and 0 for FeedStructure,
    // DataValue, Fontis and a null record.
    struct {
        DataType* type;
        int derived;
    } cases[] = {
        {DataHashTable::getClassType(), 1}, {FeedArray::getClassType(), 1},    {DataNode::getClassType(), 1},
        {DataField::getClassType(), 1},     {DataBaseType::getClassType(), 1}, {FeedStructure::getClassType(), 0},
        {DataValue::getClassType(), 0},     {Fontis::getClassType(), 0},       {nullptr, 0},
    };
    for (const auto& c : cases) {
        // isDerivedFrom on the item's record and isOfType on the item must agree case by case; the
        // streamed name labels a failure, with "null" for the null record.
        EXPECT_EQ(table.getType()->isDerivedFrom(c.type), c.derived) << (c.type ? c.type->getName() : "null");
        EXPECT_EQ(table.isOfType(c.type), c.derived);
    }
    // Unlike the derivation checks, isExactType accepts only the item's own record, so even its
    // direct base FeedArray gives 0.
    EXPECT_EQ(table.isExactType(DataHashTable::getClassType()), 1);
    EXPECT_EQ(table.isExactType(FeedArray::getClassType()), 0);
    EXPECT_STREQ(table.getTypeName(), "DataHashTable");
}

TEST(ClassTypes, TreeCarriesNamesAndBases) {
    struct {
        DataType* type;
        const char* name;
        DataType* base;
    } tree[] = {
        {DataField::getClassType(), "DataField", DataBaseType::getClassType()},
        {DataValue::getClassType(), "DataValue", DataField::getClassType()},
        {DataNode::getClassType(), "DataNode", DataField::getClassType()},
        {FeedStructure::getClassType(), "FeedStructure", DataNode::getClassType()},
        {FeedObject::getClassType(), "FeedObject", FeedStructure::getClassType()},
        {FeedArray::getClassType(), "FeedArray", DataNode::getClassType()},
        {DataHashTable::getClassType(), "DataHashTable", FeedArray::getClassType()},
        {Fontis::getClassType(), "Fontis", FeedStructure::getClassType()},
    };
    for (const auto& r : tree) {
        EXPECT_STREQ(r.type->getName(), r.name);
        EXPECT_EQ(r.type->getBase(), r.base) << r.name;
        EXPECT_GT(r.type->getID(), r.base->getID()) << r.name;  // a base is made first
        EXPECT_EQ(DataType::findByName(r.name), r.type);
    }
    EXPECT_EQ(DataType::findByName("NoSuchClass"), nullptr);
}

TEST(ClassTypes, SecondInitMakesNoRecord) {
    DataType* before = DataValue::getClassType();
    int id = before->getID();
    // lastId is read before the init calls, so the bound below allows one new record in case
    // FeedStructure had none yet.
    int last = DataType::lastId;
    DataValue::init();
    FeedStructure::init();  // already used above or now: at most one new record
    FeedStructure::init();
    EXPECT_EQ(DataValue::getClassType(), before);
    EXPECT_EQ(before->getID(), id);
    EXPECT_LE(DataType::lastId, last + 1);
}

TEST(ClassTypes, AllocMakesAnItemOfTheRecordsClass) {
    std::string longName(120, 'n');
    std::unique_ptr<DataBaseType> item(DataValue::getClassType()->alloc(longName.c_str(), 7));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getType(), DataValue::getClassType());
    // A 120-character name is cut to 99 characters when the item stores it.
    EXPECT_EQ(std::string(item->getName()), std::string(99, 'n'));
    EXPECT_EQ(static_cast<DataValue*>(item.get())->getSize(), 1);  // size argument ignored

    std::unique_ptr<DataBaseType> root(DataBaseType::getClassType()->alloc("r", 1));
    EXPECT_STREQ(root->getTypeName(), "DataBaseType");
}

TEST(ClassTypes, RecordNameIsCutAndACopyKeepsItsId) {
    DataClassType<DataValue, DataField> record("Scratch");
    int last = DataType::lastId;
    // Copying a record reuses the original's id and base instead of taking a new id, so lastId
    // does not move.
    DataClassType<DataValue, DataField> copy(record);
    EXPECT_EQ(DataType::lastId, last);
    EXPECT_EQ(copy.getID(), record.getID());
    EXPECT_EQ(copy.getBase(), record.getBase());
    copy.setName("AVeryLongRecordNameIndeed");
    // setName cuts the copy's name to 19 characters while the original keeps "Scratch", so the two
    // records do not share name storage.
    EXPECT_EQ(std::strlen(copy.getName()), 19u);
    EXPECT_STREQ(record.getName(), "Scratch");
}

}  // namespace
