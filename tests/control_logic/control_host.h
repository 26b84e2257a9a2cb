#pragma once
// The real control modules in the stand-in host: one scene per test, plug-in
// instances set up as the editor does, pool writes as the pool plug-in makes
// them, and the pool read back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"

namespace control_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using Params = std::vector<std::pair<std::string, std::string>>;

inline StandIn& host() {
    static bool loaded = [] {
        for (const char* name : {"FeedCondition", "FeedAction", "FeedActionTable", "FeedMath", "FeedMathObject",
                                 "FeedInRange", "FeedLookup", "FeedMinMax"}) {
            std::string error;
            if (!StandIn::get().load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/" + name + ".so", &error))
                ADD_FAILURE() << error;
        }
        return true;
    }();
    (void)loaded;
    return StandIn::get();
}

class ControlHost : public ::testing::Test {
protected:
    void SetUp() override {
        h = &host();
        h->clear_logs();
        scene = h->create_scene("Show/Logic");
        c = h->add_container(scene, "C");
    }
    void TearDown() override {
        for (Id s : h->scenes()) h->unload_scene(s);
        h->clear_logs();
    }

    Id add(Id on, const std::string& plugin, const Params& params) {
        Id f = h->add_function(on, plugin);
        for (const auto& [name, value] : params) {
            std::string error;
            EXPECT_TRUE(h->set_param(f, name, value, &error)) << name << ": " << error;
        }
        return f;
    }
    // Loads the scene as the host does and runs its first frame.
    void start() {
        h->load(scene);
        h->run_frames(1);
    }
    Fontis* pool() { return IDataHandlerImpl::getFontis(static_cast<int>(scene), false); }
    void write(const std::string& command) {
        auto context = h->enter(kNone, scene);
        ASSERT_NE(pool(), nullptr);
        pool()->parseCommand(command.c_str(), 0);
    }
    // Writes a value exactly as given (line feeds included) into an existing field.
    void set(const std::string& path, const std::string& text) {
        auto context = h->enter(kNone, scene);
        DataField* f = pool() ? pool()->getField(path.c_str(), 0, 1) : nullptr;
        ASSERT_NE(f, nullptr) << path;
        f->setData(text.c_str());
    }
    // A pool value as text; "<none>" when the field is missing.
    std::string value(const std::string& path, int element = 0) {
        Fontis* p = pool();
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<none>";
        const std::string* s = f->getData(element);
        return s ? *s : "<none>";
    }
    // The host commands the plug-ins sent, in order.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& r : h->commands()) out.push_back(r.text);
        return out;
    }
    bool active(Id container) const { return h->container(container)->active; }

    StandIn* h = nullptr;
    Id scene = kNone, c = kNone;
};

}  // namespace control_test
