#pragma once
// A scene in the stand-in host with the real output modules loaded, pool
// writes as the pool plug-in makes them, and read-back of geometry values.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/InstanceBlock.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/stand_in.h"

namespace outputtest {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using Params = std::vector<std::pair<std::string, std::string>>;

// Loads each module once per process.
inline StandIn& hostWith(const std::vector<const char*>& modules) {
    StandIn& h = StandIn::get();
    for (const char* name : modules) {
        if (h.plugin(name) != nullptr) continue;
        std::string error;
        if (!h.load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/" + name + ".so", &error)) ADD_FAILURE() << error;
    }
    return h;
}

class OutputHost : public ::testing::Test {
protected:
    virtual std::vector<const char*> modules() const = 0;

    void SetUp() override {
        h = &hostWith(modules());
        h->clear_logs();
        h->clear_console();
        scene = h->create_scene("Show/Output");
    }
    void TearDown() override {
        for (Id s : h->scenes()) h->unload_scene(s);
        h->clear_logs();
    }

    // A container with a built-in geometry of that type ("" for none).
    Id container(const std::string& name, const std::string& geometryType, Id parent = kNone) {
        const Id c = h->add_container(parent == kNone ? scene : parent, name);
        if (!geometryType.empty()) h->set_geometry(c, geometryType);
        return c;
    }
    // An instance with parameters set as the editor sets them.
    Id function(Id on, const std::string& plugin, const Params& params) {
        const Id f = h->add_function(on, plugin);
        for (const auto& [name, value] : params) {
            std::string error;
            EXPECT_TRUE(h->set_param(f, name, value, &error)) << name << ": " << error;
        }
        return f;
    }
    // The scene's pool written as the pool plug-in (a scene function) writes it.
    void write(const std::string& command) {
        auto context = h->enter(kNone, scene);
        Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
        ASSERT_NE(pool, nullptr);
        pool->parseCommand(command.c_str(), 0);
    }
    Id geometryOf(Id c) const { return h->container(c)->geometry; }
    // A geometry value as the host keeps it; "<unset>" when never written.
    std::string value(Id c, const std::string& name) const {
        const auto& params = h->geometry(geometryOf(c))->params;
        auto it = params.find(name);
        return it == params.end() ? "<unset>" : it->second;
    }
    template <class P>
    P* params(Id f) const {
        return reinterpret_cast<P*>(static_cast<InstanceBlock*>(h->block(f))->getOwnParams());
    }

    StandIn* h = nullptr;
    Id scene = kNone;
};

}  // namespace outputtest
