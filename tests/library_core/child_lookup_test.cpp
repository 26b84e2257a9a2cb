// Finding children of small and large structures: every child filed is found by its
// exact name, every child removed is gone, whatever the structure's size and history.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"

namespace {

std::string nameOf(int i) { return "c" + std::to_string(i); }

// Every name below `upTo` is found exactly when it is in `filed`.
void expectFiled(FeedStructure& s, const std::set<int>& filed, int upTo) {
    for (int i = 0; i < upTo; ++i) {
        DataField* f = s.findChild(nameOf(i).c_str());
        if (filed.count(i)) {
            ASSERT_NE(f, nullptr) << nameOf(i);
            EXPECT_EQ(std::string(f->getName()), nameOf(i));
            EXPECT_EQ(s.getField(nameOf(i).c_str(), 0, 0), f);
        } else {
            EXPECT_EQ(f, nullptr) << nameOf(i);
        }
    }
    EXPECT_EQ(s.getNumFields(), static_cast<int>(filed.size()));
}

TEST(ChildLookup, FollowsFilingAndRemovalAtEverySize) {
    for (int count : {5, 31, 32, 33, 500, 3000}) {
        SCOPED_TRACE(count);
        FeedStructure s("s");
        std::set<int> filed;
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(s.addField(new DataValue(nameOf(i).c_str()), 0));
            filed.insert(i);
        }
        DataValue taken(nameOf(0).c_str());
        EXPECT_FALSE(s.addField(&taken, 0));  // a taken name leaves the field outside
        expectFiled(s, filed, count + 10);
        // Names that share a prefix or differ only in length are told apart.
        EXPECT_EQ(s.findChild("c"), nullptr);
        EXPECT_EQ(s.findChild(std::string_view("c10", 2)), count > 1 ? s.findChild("c1") : nullptr);
        for (int i = 0; i < count; i += 3) {
            DataField* f = s.findChild(nameOf(i).c_str());
            s.removeField(nameOf(i).c_str(), 0);
            delete f;
            filed.erase(i);
        }
        expectFiled(s, filed, count + 10);
        for (int i = 0; i < count; i += 6) {
            ASSERT_TRUE(s.addField(new DataValue(nameOf(i).c_str()), 0));
            filed.insert(i);
        }
        expectFiled(s, filed, count + 10);
        s.deleteChildren();
        expectFiled(s, {}, count + 10);
        ASSERT_TRUE(s.addField(new DataValue("again"), 0));
        EXPECT_NE(s.findChild("again"), nullptr);
        s.deleteChildren();
    }
}

}  // namespace
