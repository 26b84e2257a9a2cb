#pragma once
// The parameter and shared-memory modules in the stand-in host: one scene per
// test, instances set up as the editor does, pool writes as the pool plug-in
// makes them, and the pool, the scene and the host's logs read back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"

namespace param_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

inline constexpr const char* kModules[] = {"FeedParameter", "FeedParamTracker", "FeedMultiParam", "FeedDispatcher",
                                           "FeedSHM",       "FeedSHMTracker",   "FeedText"};

inline StandIn& host() {
    static bool loaded = [] {
        for (const char* name : kModules) {
            std::string error;
            if (!StandIn::get().load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/" + name + ".so", &error))
                ADD_FAILURE() << error;
        }
        return true;
    }();
    (void)loaded;
    return StandIn::get();
}

class ParamHost : public ::testing::Test {
protected:
    void SetUp() override {
        h = &host();
        h->clear_logs();
        scene = h->create_scene("Show/Params");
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
    void setParam(Id f, const std::string& name, const std::string& value) {
        std::string error;
        EXPECT_TRUE(h->set_param(f, name, value, &error)) << name << ": " << error;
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
    // Writes a value exactly as given into a field, made when missing.
    void set(const std::string& path, const std::string& text) {
        if (value(path) == "<none>") write(path + "=0;");
        auto context = h->enter(kNone, scene);
        DataField* f = pool() ? pool()->getField(path.c_str(), 0, 1) : nullptr;
        ASSERT_NE(f, nullptr) << path;
        f->setData(text.c_str());
    }
    // A pool value as text; "<none>" when the field is missing.
    std::string value(const std::string& path) {
        Fontis* p = pool();
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<none>";
        const std::string* s = f->getData(0);
        return s ? *s : "<none>";
    }
    // The host commands the plug-ins sent, in order.
    Strings commands() const {
        Strings out;
        for (const auto& r : h->commands()) out.push_back(r.text);
        return out;
    }
    std::string id(Id object) const { return "#" + std::to_string(object); }
    std::string geometryValue(Id container, const std::string& name) const {
        return h->geometry_param(h->container(container)->geometry, name).value_or("<none>");
    }
    int callsOf(const std::string& name) const {
        int n = 0;
        for (const auto& r : h->calls()) n += r.name == name ? 1 : 0;
        return n;
    }

    StandIn* h = nullptr;
    Id scene = kNone, c = kNone;
};

}  // namespace param_test
