#pragma once
// The real interaction modules in the stand-in host: one scene per test with
// the pool plug-in, the pool read back, and the host commands sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "test_support/stand_in_test.h"

namespace interaction_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;

inline StandIn& host() { return test_support::loadPlugins({"Fontis", "FeedMouseSensor", "FeedInteractive"}); }

class InteractionHost : public test_support::StandInTest {
protected:
    void SetUp() override {
        host();
        StandInTest::SetUp();
        h->set_on_air(true);
        h->set_window_size(1920, 1080);
        h->set_mouse(0, 0);
        h->clear_picks();
        for (int key : {16, 17, 18}) h->set_key(key, false);
        scene = h->create_scene("Show/Interaction");
    }
    void TearDown() override {
        StandInTest::TearDown();
        h->clear_picks();
        h->set_on_air(true);
    }

    Fontis* pool() { return IDataHandlerImpl::getFontis(static_cast<int>(scene), false); }
    // A pool value as text; "<none>" when the field is missing.
    std::string value(const std::string& path) {
        Fontis* p = pool();
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<none>";
        const std::string* s = f->getData(0);
        return s ? *s : "<none>";
    }
    // The host commands sent since the last call, in order.
    std::vector<std::string> takeCommands() {
        std::vector<std::string> out;
        for (const auto& r : h->commands()) out.push_back(r.text);
        h->clear_logs();
        return out;
    }
    static int count(const std::vector<std::string>& list, const std::string& prefix) {
        int n = 0;
        for (const std::string& s : list) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    Id scene = kNone;
};

}  // namespace interaction_test
