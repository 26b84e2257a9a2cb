/*
 * Tests the shared base of data objects. Reference counts are tracked per owner, where each owner,
 * null included, counts once, and a plain counter never drops below zero. Names are cut to 99
 * characters, copies take every member, and an indent level shared by all objects writes one tab
 * per level. Streaming an object, or a pointer to it, calls its virtual dump over the whole range.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fontis/DataBaseType.h"
#include "fontis/DataValue.h"

namespace {

TEST(BaseType, OwnerReferencesCountOncePerOwner) {
    DataValue v("v");
    int ownerA = 0, ownerB = 0;
    // ref returns the number of distinct owners, so a second ref by the same owner leaves the
    // count at 1.
    EXPECT_EQ(v.ref(&ownerA, &v), 1);
    EXPECT_EQ(v.ref(&ownerA, &v), 1);
    EXPECT_EQ(v.ref(&ownerB, nullptr), 2);
    EXPECT_EQ(v.unref(&ownerA, nullptr), 1);  // the field argument is not compared
    EXPECT_EQ(v.unref(&ownerA, &v), 1);       // an unknown owner changes nothing
    EXPECT_EQ(v.unref(&ownerB, &v), 0);
    EXPECT_EQ(v.unref(&ownerB, &v), 0);
    EXPECT_TRUE(v.getReferrers().empty());
}

// Owners leave in another order than they came, a null owner among them: each is
// counted once and the others stay known whichever leaves first.
TEST(BaseType, OwnersLeaveInAnyOrder) {
    DataValue v("v");
    int a = 0, b = 0, c = 0;
    void* owners[] = {&a, nullptr, &b, &c};
    for (void* o : owners) v.ref(o, &v);
    // Null counts as an owner, so the four listed owners give 4, and another ref by null changes
    // nothing.
    EXPECT_EQ(v.ref(nullptr, &v), 4);
    EXPECT_EQ(v.getReferrers().size(), 4u);
    void* leaving[] = {&a, &c, nullptr, &b};
    int left = 4;
    for (void* o : leaving) {
        EXPECT_EQ(v.unref(o, nullptr), --left);
        EXPECT_EQ(v.getReferrers().count(o), 0u);
        EXPECT_EQ(v.getReferrers().size(), static_cast<std::size_t>(left));
    }
    EXPECT_TRUE(v.getReferrers().empty());
    EXPECT_EQ(v.ref(&c, &v), 1);  // the emptied list takes owners again
    EXPECT_EQ(v.getReferrers().count(&c), 1u);
}

// Unref at zero stays at zero, and clearRef resets the count whatever it was.
TEST(BaseType, PlainCountNeverGoesBelowZero) {
    DataBaseType b("b");
    EXPECT_EQ(b.ref(), 1);
    EXPECT_EQ(b.ref(), 2);
    EXPECT_EQ(b.unref(), 1);
    EXPECT_EQ(b.unref(), 0);
    EXPECT_EQ(b.unref(), 0);
    b.ref();
    b.clearRef();
    EXPECT_EQ(b.getRef(), 0);
}

TEST(BaseType, NameIsCutTo99Characters) {
    std::string name(120, 'x');
    DataBaseType b(name.c_str());
    // A name of 120 characters is stored as its first 99.
    EXPECT_EQ(std::string(b.getName()), std::string(99, 'x'));
    b.setName("short");
    EXPECT_STREQ(b.getName(), "short");
    EXPECT_STREQ(b.getTypeName(), "DataBaseType");
}

TEST(BaseType, CopyTakesEveryMember) {
    DataBaseType a("a");
    int owner = 0;
    a.ref(&owner, nullptr);
    DataBaseType b(a);
    EXPECT_STREQ(b.getName(), "a");
    EXPECT_EQ(b.getRef(), 1);
    EXPECT_EQ(b.getReferrers().count(&owner), 1u);
}

TEST(BaseType, IndentWritesOneTabPerLevel) {
    // The indent level is static and shared by every object, so it is saved and restored to keep
    // other tests unaffected.
    int saved = DataBaseType::getIndent();
    DataBaseType::setIndent(3);
    std::ostringstream out;
    DataBaseType::indent(out);
    EXPECT_EQ(out.str(), "\t\t\t");
    EXPECT_EQ(DataBaseType::incrIndent(), 4);
    EXPECT_EQ(DataBaseType::decrIndent(), 3);
    DataBaseType::setIndent(0);
    std::ostringstream none;
    DataBaseType::indent(none);
    EXPECT_EQ(none.str(), "");
    DataBaseType::setIndent(saved);
}

class WordDump : public DataValue {
public:
    using DataValue::DataValue;
    // Writes its arguments so the test can see which range and name flag the stream operator
    // passes.
    void dump(std::ostream& stream, int from, int to, int withName) override {
        stream << getName() << ':' << from << ',' << to << ',' << withName;
    }
};

TEST(BaseType, StreamOperatorDumpsTheWholeField) {
    WordDump w("w");
    std::ostringstream out;
    // Both the object and its pointer call dump(-1, -1, 1). A null pointer writes nothing.
    out << w << '|' << &w << '|' << static_cast<DataField*>(nullptr);
    EXPECT_EQ(out.str(), "w:-1,-1,1|w:-1,-1,1|");
}

}  // namespace
