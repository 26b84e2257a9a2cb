#pragma once
// A scene with one container in the stand-in host, the modules of this group
// loaded once per program, and the scene's pool written and read as the pool
// plug-in would.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"

namespace control_io {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;

inline StandIn& hostWith(const std::vector<const char*>& modules) {
    static bool loaded = [&] {
        for (const char* m : modules) {
            std::string error;
            if (!StandIn::get().load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/" + m + ".so", &error))
                ADD_FAILURE() << error;
        }
        return true;
    }();
    (void)loaded;
    return StandIn::get();
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = &hostWith(modules());
        h->clear_logs();
        scene = h->create_scene("Show/IO");
        c = h->add_container(scene, "C");
    }
    void TearDown() override {
        for (Id s : h->scenes()) h->unload_scene(s);
        h->clear_logs();
    }
    virtual std::vector<const char*> modules() const = 0;

    Id addFunction(const char* plugin, const std::vector<std::pair<std::string, std::string>>& params) {
        Id f = h->add_function(c, plugin);
        for (const auto& [name, value] : params) {
            std::string error;
            EXPECT_TRUE(h->set_param(f, name, value, &error)) << name << ": " << error;
        }
        return f;
    }
    Fontis* pool() const { return IDataHandlerImpl::getFontis(static_cast<int>(scene), false); }
    void write(const std::string& command) {
        auto context = h->enter(kNone, scene);
        Fontis* p = pool();
        ASSERT_NE(p, nullptr);
        p->parseCommand(command.c_str(), 0);
    }
    // The value of a field below the pool root; "<none>" when missing.
    std::string value(const std::string& path) {
        auto context = h->enter(kNone, scene);
        Fontis* p = pool();
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, false);
        if (f == nullptr) return "<none>";
        char* text = nullptr;
        return f->getData(&text, 0) && text != nullptr ? std::string(text) : "<none>";
    }

    StandIn* h = nullptr;
    Id scene = kNone, c = kNone;
};

}  // namespace control_io
