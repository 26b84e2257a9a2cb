/*
 * Tests DataValue as an indexed list of strings with handlers. They cover what a new value holds,
 * how indexed and list writes stay within its elements and which notices they send, how the size
 * grows, how range reads are clipped, and what clone keeps. texts copies out every element so
 * whole contents can be compared at once. RecordingHandler logs each notice as a Notice holding
 * the handler name, the field name, the changed flag and the from and to indexes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "fontis/Limits.h"
#include "test_support/recording_handler.h"

namespace {

std::vector<std::string> texts(DataValue& v) {
    std::vector<std::string> out;
    for (int i = 0; i < v.getSize(); ++i) out.push_back(*v.getData(i));
    return out;
}

// A new value holds one element " ", and registering on it sends nothing. A write with no index
// notifies with from and to both -1.
TEST(Value, NewValueIsOneBlankAndTellsNobody) {
    DataValue v("v");
    RecordingHandler h("h");
    v.registerHandler(&h);
    EXPECT_EQ(v.getSize(), 1);
    EXPECT_EQ(*v.getData(0), " ");
    EXPECT_TRUE(h.log().empty());
    EXPECT_EQ(h.getField(), &v);

    v.setData("x");
    ASSERT_EQ(h.log().size(), 1u);
    EXPECT_EQ(h.log()[0], (Notice{"h", "v", true, -1, -1, {}}));

    // A value built from a given string counts as initialized and holds that string.
    std::string given = "g";
    DataValue w("w", &given);
    EXPECT_EQ(w.getDataInitialized(), 1);
    EXPECT_EQ(*w.getData(0), "g");
}

// Without a handler asking to be told only of changes, every write reports changed, even the
// repeated "a". With one, the repeat reports false.
TEST(Value, ChangedFlagNeedsANotifyOnlyHandler) {
    struct {
        bool notifyOnly;
        std::vector<bool> changed;  // after writing "a", "a", "b"
    } cases[] = {{false, {true, true, true}}, {true, {true, false, true}}};
    for (const auto& c : cases) {
        DataValue v("v");
        RecordingHandler h("h");
        h.setNotifyOnValueChange(c.notifyOnly ? 1 : 0);
        v.registerHandler(&h);
        EXPECT_EQ(v.getCountNotifyOnValueChange(), c.notifyOnly ? 1 : 0);
        for (const char* text : {"a", "a", "b"}) v.setData(text);
        ASSERT_EQ(h.log().size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(h.log()[i].changed, c.changed[i]) << c.notifyOnly << i;
    }
}

// setSize(3) adds empty elements after the starting " ". Indexes 3, 5, -1 and kMaxIndex lie
// outside the three elements, so both string forms store nothing and send no notice.
TEST(Value, IndexedWritesStayInsideTheElements) {
    DataValue v("v");
    v.setSize(3);
    RecordingHandler h("h");
    v.registerHandler(&h);
    v.setData("b", 1);
    EXPECT_EQ(texts(v), (std::vector<std::string>{" ", "b", ""}));
    EXPECT_EQ(h.log().back(), (Notice{"h", "v", true, 1, 1, {}}));
    size_t before = h.log().size();
    for (int i : {5, 3, -1, fontis::kMaxIndex}) {
        v.setData("z", i);
        std::string s = "z";
        v.setData(&s, i);
    }
    EXPECT_EQ(h.log().size(), before);
    EXPECT_EQ(texts(v), (std::vector<std::string>{" ", "b", ""}));
    char* out = nullptr;
    // Reads outside 0..2 fail as well: false from the char form, null from the pointer form.
    EXPECT_FALSE(v.getData(&out, -1));
    EXPECT_FALSE(v.getData(&out, 3));
    EXPECT_EQ(v.getData(-1), nullptr);
}

// A list write stores values from `from` onward, repeats the last value once the list runs out and
// clips at the value's end; to -1 stores one element per value. For from 3 to 9 on five elements,
// "a" goes to 3 and "b" to 4, and the notice reports 3-4.
TEST(Value, ListWritesRepeatTheLastValue) {
    struct {
        int from, to;
        std::vector<std::string> stored;
        Notice notice;
    } cases[] = {
        {1, -1, {"", "a", "b", "", ""}, {"h", "v", true, 1, 2, {}}},
        {0, 4, {"a", "b", "b", "b", "b"}, {"h", "v", true, 0, 4, {}}},
        {3, 9, {"", "", "", "a", "b"}, {"h", "v", true, 3, 4, {}}},
        // from beyond to: nothing stored, the handlers still hear of element 3
        {3, 1, {"", "", "", "", ""}, {"h", "v", true, 3, 3, {}}},
    };
    for (const auto& c : cases) {
        DataValue v("v");
        v.setSize(5);
        // Element 0 starts as " ", so it is emptied to make the expected contents uniform.
        v.setData("", 0);
        RecordingHandler h("h");
        v.registerHandler(&h);
        h.log().clear();
        std::string a = "a", b = "b";
        std::vector<char*> values{a.data(), b.data()};
        v.setData(&values, c.from, c.to);
        EXPECT_EQ(texts(v), c.stored) << c.from << "-" << c.to;
        ASSERT_EQ(h.log().size(), 1u);
        EXPECT_EQ(h.log()[0], c.notice);
    }
    DataValue v("v");
    v.setSize(3);
    RecordingHandler h("h");
    v.registerHandler(&h);
    std::string a = "a";
    std::vector<char*> values{a.data()};
    // A start past the end, a negative start or an empty list stores nothing and sends no notice.
    for (int from : {5, -2}) v.setData(&values, from, -1);
    std::vector<char*> empty;
    v.setData(&empty, 0, 2);
    EXPECT_TRUE(h.log().empty());
}

// Registering on a filled value tells handlers with changed false over elements 0 to 2. After both
// registrations the log holds three notices, the last two going to first and then to second.
TEST(Value, RegistrationOnAFilledFieldTellsEveryHandler) {
    DataValue v("v");
    v.setSize(3);
    v.setData("x", 0);
    std::vector<Notice> log;
    RecordingHandler first("first", &log), second("second", &log);
    v.registerHandler(&first);
    v.registerHandler(&second);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], (Notice{"first", "v", false, 0, 2, {}}));
    EXPECT_EQ(log[2], (Notice{"second", "v", false, 0, 2, {}}));
    v.registerHandler(&second);  // already there: nothing fires
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(v.getNumHandlers(), 2);
    EXPECT_EQ(v.getHandlerByID(1), &second);
    EXPECT_EQ(v.getHandlerByID(2), nullptr);
    EXPECT_EQ(v.getHandlerByName("first"), &first);
}

// Growing to 5000 keeps element 0 in place, so the earlier char pointer still reads its text.
TEST(Value, ElementsNeverMoveWhenTheValueGrows) {
    DataValue v("v");
    v.setData("held text");
    std::string* element = v.getData(0);
    char* text = nullptr;
    ASSERT_TRUE(v.getData(&text, 0));
    v.setSize(5000);
    EXPECT_EQ(v.getData(0), element);
    EXPECT_STREQ(text, "held text");
    EXPECT_EQ(v.getDataVector()->size(), 5000u);
}

// setSize never shrinks, and a request above kMaxValueElements is ignored entirely, not clamped.
TEST(Value, SizeOnlyGrowsAndIsCapped) {
    DataValue v("v");
    v.setSize(4);
    v.setSize(2);
    EXPECT_EQ(v.getSize(), 4);
    v.setSize(fontis::kMaxValueElements + 1);
    EXPECT_EQ(v.getSize(), 4);
}

// A range read fills out with the texts of elements from..to, to -1 meaning the end. to is clipped
// at the last element, from greater than to gives nothing, and a negative from starts at 0. out
// starts with one null entry, which does not appear in the results.
TEST(Value, RangeReads) {
    DataValue v("v");
    v.setSize(3);
    for (int i = 0; i < 3; ++i) v.setData(std::to_string(i).c_str(), i);
    struct {
        int from, to;
        std::vector<std::string> got;
    } cases[] = {{0, -1, {"0", "1", "2"}}, {1, 9, {"1", "2"}}, {2, 1, {}}, {-4, 0, {"0"}}};
    for (const auto& c : cases) {
        std::vector<char*> out{nullptr};
        v.getData(&out, c.from, c.to);
        std::vector<std::string> got(out.begin(), out.end());
        EXPECT_EQ(got, c.got) << c.from << "," << c.to;
    }
}

// Clearing a one-element value empties it with one -1..-1 notice. Clearing a two-element value
// sends one notice per element.
TEST(Value, ClearingEmptiesAndNotifies) {
    DataValue one("one");
    one.setData("x");
    RecordingHandler h1("h1");
    one.registerHandler(&h1);
    one.clearData();
    EXPECT_EQ(*one.getData(0), "");
    EXPECT_EQ(h1.log().back(), (Notice{"h1", "one", true, -1, -1, {}}));

    DataValue many("many");
    many.setSize(2);
    many.setData("x", 1);
    RecordingHandler h2("h2");
    many.registerHandler(&h2);
    h2.log().clear();
    many.clearData();
    EXPECT_EQ(texts(many), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(h2.log().size(), 2u);
}

// clone keeps the type, the name and the element data, but no handlers, parent or link targets.
TEST(Value, CloneCarriesValuesOnly) {
    FeedStructure parent("p");
    auto* v = new DataValue("v");
    parent.addField(v, 0);
    v->setSize(2);
    v->setData("x", 1);
    DataValue follower("f");
    v->addTargetLink(&follower);
    RecordingHandler h("h");
    v->registerHandler(&h);

    std::unique_ptr<DataField> copy(v->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getType(), DataValue::getClassType());
    EXPECT_STREQ(copy->getName(), "v");
    EXPECT_EQ(*copy->getData(1), "x");
    EXPECT_EQ(copy->getNumHandlers(), 0);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_TRUE(copy->getLinkTargets().empty());
    // v belongs to parent, so deleteChildren frees the original, while the unique_ptr frees the
    // copy.
    parent.deleteChildren();
}

// A plain DataField stores nothing: setData is only passed on to its link target, it reports size
// 0 and no element, and its clone keeps the DataField class type.
TEST(Value, BareFieldOnlyForwards) {
    DataField bare("bare");
    DataValue target("t");
    bare.addTargetLink(&target);
    bare.setData("x");
    EXPECT_EQ(*target.getData(0), "x");
    EXPECT_EQ(bare.getSize(), 0);
    EXPECT_EQ(bare.getData(0), nullptr);
    std::unique_ptr<DataField> copy(bare.clone());
    EXPECT_EQ(copy->getType(), DataField::getClassType());
}

}  // namespace
