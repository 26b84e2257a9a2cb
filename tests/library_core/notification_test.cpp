/*
 * Tests how a field notifies its handlers. A handler removed or deleted during a notice is not
 * called afterwards, and a field dropped by its last handler is deleted once the notice ends. Type
 * changes reach every handler, and a handler follows the field it last registered on.
 * ActingHandler runs a one-time action from inside its first notice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "test_support/recording_handler.h"

namespace {

// Runs an action from inside its first notice.
class ActingHandler : public RecordingHandler {
public:
    ActingHandler(const char* name, std::vector<Notice>* log, std::function<void()> act)
        : RecordingHandler(name, log), m_act(std::move(act)) {}
    void onChange(DataField& field, bool changed) override {
        RecordingHandler::onChange(field, changed);
        // std::exchange empties m_act before the action runs, so a notice raised by the action
        // itself does not run it a second time.
        if (m_act) std::exchange(m_act, nullptr)();
    }

private:
    std::function<void()> m_act;
};

TEST(Notification, AHandlerLeavingMidNoticeIsNotCalledAgain) {
    DataValue v("v");
    std::vector<Notice> log;
    auto* late = new RecordingHandler("late", &log);
    // The action unregisters and deletes the second handler while the field is still notifying the
    // first, so the notify loop must skip it.
    ActingHandler first("first", &log, [&] {
        v.unregisterHandler(late);
        delete late;  // must not be called after this
    });
    v.registerHandler(&first);
    v.registerHandler(late);
    v.setData("x");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].handler, "first");
}

TEST(Notification, FieldDroppedByItsLastHandlerGoesAfterTheNotice) {
    FeedStructure root("root");
    std::vector<Notice> log;
    ActingHandler* self = nullptr;
    ActingHandler leaver("leaver", &log, [&] { root.unregisterHandler(self); });
    self = &leaver;
    // Registering by name on the structure creates the missing "score" field for the handler.
    ASSERT_TRUE(root.registerHandler("score", &leaver, 0));
    DataField* score = root.findChild("score");
    ASSERT_NE(score, nullptr);
    score->setData("3");  // the handler removes and (later) deletes the field it hears from
    EXPECT_EQ(root.findChild("score"), nullptr);
    EXPECT_EQ(leaver.getField(), nullptr);
    EXPECT_EQ(log.size(), 1u);
}

TEST(Notification, TypeChangesReachEveryHandlerEvenBeforeData) {
    DataValue v("v");
    std::vector<Notice> log;
    RecordingHandler a("a", &log), b("b", &log);
    v.registerHandler(&a);
    v.registerHandler(&b);
    v.fireOnTypeChange("Team");
    ASSERT_EQ(log.size(), 2u);
    // A type change carries changed=false, the range -1..-1 and the type name, and it reaches a
    // value that holds no data yet.
    EXPECT_EQ(log[1], (Notice{"b", "v", false, -1, -1, "Team"}));
}

TEST(Notification, HandlerMovesToTheFieldItRegistersOn) {
    DataValue v("v"), w("w");
    RecordingHandler h("h");
    v.registerHandler(&h);
    w.registerHandler(&h);
    EXPECT_EQ(v.getNumHandlers(), 0);
    EXPECT_EQ(w.getNumHandlers(), 1);
    EXPECT_EQ(h.getField(), &w);
    w.unregisterAllHandlers();
    EXPECT_EQ(h.getField(), nullptr);
    // Unregistering all handlers also leaves no handler counted as wanting value-change notices.
    EXPECT_EQ(w.getCountNotifyOnValueChange(), 0);
}

TEST(Notification, DestroyedHandlerLeavesItsField) {
    DataValue v("v");
    {
        RecordingHandler h("h");
        v.registerHandler(&h);
        EXPECT_EQ(v.getNumHandlers(), 1);
    }
    EXPECT_EQ(v.getNumHandlers(), 0);
    v.setData("safe");
}

TEST(Handler, NamesAreBoundedAndCopiesObserveNothing) {
    std::string longName(150, 'h');
    DataHandler h(longName.c_str());
    EXPECT_EQ(std::string(h.getName()), std::string(99, 'h'));
    h.setConvTableName(longName.c_str());
    // The conversion table name is cut to 99 characters as well, and a null name leaves the stored
    // one unchanged.
    EXPECT_EQ(std::string(h.getConvTableName()), std::string(99, 'h'));
    h.setConvTableName(nullptr);
    EXPECT_EQ(std::string(h.getConvTableName()), std::string(99, 'h'));
    EXPECT_EQ(h.getFieldType(), DataValue::getClassType());

    DataValue v("v");
    h.setOffset(2);
    h.setNotifyOnValueChange(1);
    h.setUseConvTable(1);
    v.registerHandler(&h);
    DataHandler copy;
    // Assignment copies the settings but not the registration, so v keeps one handler and the copy
    // watches no field.
    copy = h;
    EXPECT_EQ(copy.getOffset(), 2);
    EXPECT_EQ(copy.getNotifyOnValueChange(), 1);
    EXPECT_EQ(copy.getUseConvTable(), 1);
    EXPECT_EQ(copy.getField(), nullptr);
    EXPECT_EQ(v.getNumHandlers(), 1);
    DataHandler none;
    EXPECT_STREQ(none.getName(), "");
    EXPECT_EQ(none.getOffset(), 0);
    EXPECT_FALSE(none.getHasFired());
}

}  // namespace
