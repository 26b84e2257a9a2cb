#pragma once
// A scene in the stand-in host with the real output modules loaded, a pool to
// write into and the readings the output tests need.

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/host_api.h"
#include "kestra/stand_in.h"

namespace output_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using Xyz = std::array<float, 3>;

inline StandIn& hostWith(std::initializer_list<const char*> modules) {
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

class OutputTest : public ::testing::Test {
protected:
    virtual StandIn& host() = 0;
    void SetUp() override {
        h = &host();
        h->clear_logs();
        scene = h->create_scene("Show/Outputs");
        c = h->add_container(scene, "C");
    }
    void TearDown() override {
        h->set_command_failure(nullptr);
        for (Id s : h->scenes()) h->unload_scene(s);
        h->clear_logs();
    }

    // A function of the plug-in on `on`, parameters set as the editor does.
    Id add(Id on, const std::string& plugin, const std::vector<std::pair<std::string, std::string>>& params) {
        Id f = h->add_function(on, plugin);
        for (const auto& [name, value] : params) {
            std::string error;
            EXPECT_TRUE(h->set_param(f, name, value, &error)) << plugin << "." << name << ": " << error;
        }
        return f;
    }
    void set(Id f, const std::string& name, const std::string& value) {
        std::string error;
        EXPECT_TRUE(h->set_param(f, name, value, &error)) << name << ": " << error;
    }
    // Pool commands as the pool plug-in writes them.
    void write(const std::string& command) {
        auto context = h->enter(kNone, scene);
        Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
        ASSERT_NE(pool, nullptr);
        pool->parseCommand(command.c_str(), 0);
    }
    Xyz transformation(Id container, int32_t code) const { return h->transformation(container, code).value(); }
    // Sets a transformation of the container through the host's functions.
    void setTransformation(Id container, int32_t (*get)(kestra_id, kestra_id*),
                           int32_t (*setter)(kestra_id, float, float, float), Xyz v) {
        kestra_id t = KESTRA_NO_ID;
        ASSERT_TRUE(get(container, &t));
        ASSERT_TRUE(setter(t, v[0], v[1], v[2]));
    }
    std::vector<std::string> commandTexts() const {
        std::vector<std::string> out;
        for (const auto& r : h->commands()) out.push_back(r.text);
        return out;
    }

    StandIn* h = nullptr;
    Id scene = kNone, c = kNone;
};

// Float triples compared to single precision.
inline void expectXyz(const Xyz& got, const Xyz& want, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "axis " << i;
}

}  // namespace output_test
