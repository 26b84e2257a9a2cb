#pragma once
// The real material, image and texture modules in the stand-in host: one
// scene per test, instances set up as the editor does, pool writes as the
// pool plug-in makes them, and the host's record read back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/host_api.h"
#include "kestra/stand_in.h"

namespace output_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using Params = std::vector<std::pair<std::string, std::string>>;

inline StandIn& host() {
    static bool loaded = [] {
        for (const char* name : {"Fontis", "FeedMaterialTable", "FeedMaterialIndex", "FeedMaterial",
                                 "FeedMaterialGradient", "FeedImage", "FeedLUImage", "FeedTexture", "FeedTemo"}) {
            std::string error;
            if (!StandIn::get().load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/" + name + ".so", &error))
                ADD_FAILURE() << error;
        }
        return true;
    }();
    (void)loaded;
    return StandIn::get();
}

class OutputHost : public ::testing::Test {
protected:
    void SetUp() override {
        h = &host();
        h->clear_logs();
        scene = h->create_scene("Show/Output");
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
    Fontis* pool(Id in) { return IDataHandlerImpl::getFontis(static_cast<int>(in), false); }
    Fontis* pool() { return pool(scene); }
    void write(const std::string& command, Id in = kNone) {
        if (in == kNone) in = scene;
        auto context = h->enter(kNone, in);
        ASSERT_NE(pool(in), nullptr);
        pool(in)->parseCommand(command.c_str(), 0);
    }
    // Writes a value exactly as given into a field (made when missing).
    void set(const std::string& path, const std::string& text) {
        if (pool() == nullptr || pool()->getField(path.c_str(), 0, 1) == nullptr) write(path + "=0;");
        auto context = h->enter(kNone, scene);
        DataField* f = pool()->getField(path.c_str(), 0, 1);
        ASSERT_NE(f, nullptr) << path;
        f->setData(text.c_str());
    }
    std::string value(const std::string& path, Id in = kNone) {
        Fontis* p = pool(in == kNone ? scene : in);
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<none>";
        const std::string* s = f->getData(0);
        return s ? *s : "<none>";
    }
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& r : h->commands()) out.push_back(r.text);
        return out;
    }

    StandIn* h = nullptr;
    Id scene = kNone, c = kNone;
};

}  // namespace output_test
