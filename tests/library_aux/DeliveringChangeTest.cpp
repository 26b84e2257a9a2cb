// The bridge tells its handler whether a notice carries a write that changed
// the field, or the same value shown again (refresh, registration).

#include "test_support/recording_handler.h"

#include "fontis/DataValue.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScene = 12;

Fontis* pool() { return IDataHandlerImpl::getFontis(kScene, false); }

// Records the bridge's changed flag at each delivery.
class FlagRecorder : public RecordingPluginHandler {
public:
    using RecordingPluginHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override {
        RecordingPluginHandler::onDataChange(name, value);
        flags.push_back(getDataHandler()->isDeliveringChange());
    }
    void onDataChange(const char* name, DataValueList& values, int from, int to) override {
        RecordingPluginHandler::onDataChange(name, values, from, to);
        flags.push_back(getDataHandler()->isDeliveringChange());
    }
    std::vector<bool> flags;
};

TEST(DeliveringChange, WritesCarryTheChangeAndReplaysDoNot) {
    pool()->setFieldData("string:dc", "1");
    FlagRecorder h;
    h.init(kScene);
    h.registerHandler("dc", nullptr, 0);  // registration: the value again
    pool()->setFieldData("dc", "2");
    pool()->setFieldData("dc", "2");  // the same text written again is a write
    h.refresh();
    EXPECT_EQ(h.texts(), (std::vector<std::string>{"1", "2", "2", "2"}));
    EXPECT_EQ(h.flags, (std::vector<bool>{false, true, true, false}));
    EXPECT_FALSE(h.getDataHandler()->isDeliveringChange());  // outside a notice
    h.unregisterHandler();
}

TEST(DeliveringChange, MultiElementValues) {
    pool()->setFieldData("string:dm", "a");
    DataField* f = pool()->getField("dm", 0, 1);
    ASSERT_NE(f, nullptr);
    f->setSize(3);
    FlagRecorder h;
    h.init(kScene);
    h.registerHandler("dm", nullptr, 0);
    f->setData("x", 1);
    h.refresh();
    ASSERT_EQ(h.calls.size(), 3u);
    EXPECT_EQ(h.calls[1].from, 1);
    EXPECT_EQ(h.flags, (std::vector<bool>{false, true, false}));
    h.unregisterHandler();
}

TEST(DeliveringChange, NestedNoticesRestoreTheFlag) {
    pool()->setFieldData("string:outer", "o");
    pool()->setFieldData("string:inner", "i");
    struct Nesting : FlagRecorder {
        void onDataChange(const char* name, const char* value) override {
            // A write to another field during a replay of this one.
            if (std::string(value) == "o") pool()->setFieldData("inner", "j");
            FlagRecorder::onDataChange(name, value);
        }
    } outer;
    FlagRecorder inner;
    inner.init(kScene);
    inner.registerHandler("inner", nullptr, 0);
    outer.init(kScene);
    outer.registerHandler("outer", nullptr, 0);
    EXPECT_EQ(inner.flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(outer.flags, (std::vector<bool>{false}));
    inner.unregisterHandler();
    outer.unregisterHandler();
}

}  // namespace
