// The stand-in host as the interaction plug-ins meet it: on air, a 1920 x 1080
// window, the mouse at the top left, no picks and the modifier keys up, before
// and after every test; one scene per test, its pool, and the host commands
// read back.
#pragma once

#include <string>
#include <vector>

#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "test_support/stand_in_test.h"

namespace test_support {

class InteractionStandInTest : public StandInTest {
protected:
    // A derived fixture loads its modules first and creates `scene` after.
    void SetUp() override {
        StandInTest::SetUp();
        h->set_on_air(true);
        h->set_window_size(1920, 1080);
        h->set_mouse(0, 0);
        h->clear_picks();
        releaseModifierKeys();
    }
    void TearDown() override {
        StandInTest::TearDown();
        h->clear_picks();
        releaseModifierKeys();
        h->set_on_air(true);
    }

    Fontis* pool() const { return IDataHandlerImpl::getFontis(static_cast<int>(scene), false); }
    // The scene's pool written as the pool plug-in writes it.
    void write(const std::string& command) {
        auto context = h->enter(kestra::host::kNone, scene);
        ASSERT_NE(pool(), nullptr);
        pool()->parseCommand(command.c_str(), 0);
    }
    // A value field of the pool, made when missing.
    void create(const std::string& name) {
        auto context = h->enter(kestra::host::kNone, scene);
        ASSERT_NE(pool(), nullptr);
        ASSERT_NE(findOrCreateValue(pool(), name.c_str()), nullptr);
    }
    // The host commands sent since the last call, in order.
    std::vector<std::string> takeCommands() {
        std::vector<std::string> out;
        for (const auto& r : h->commands()) out.push_back(r.text);
        h->clear_logs();
        return out;
    }

    Id scene = kestra::host::kNone;

private:
    // Shift, control and alt.
    void releaseModifierKeys() {
        for (int key : {16, 17, 18}) h->set_key(key, false);
    }
};

}  // namespace test_support
