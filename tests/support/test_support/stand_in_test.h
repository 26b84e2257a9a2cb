// The stand-in host for tests that load modules: each module is loaded once
// per test program, whichever fixture asks first, and every test starts and
// ends without scenes and with empty logs.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kestra/stand_in.h"

namespace test_support {

using kestra::host::Id;
using kestra::host::StandIn;

// The stand-in with folder/<name>.so loaded for each name; a module that does
// not load fails the test that first asked for it.
inline StandIn& loadModules(const std::string& folder, const std::vector<std::string>& names) {
    static std::set<std::string> asked;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name + ".so";
        if (!asked.insert(path).second) continue;
        std::string error;
        if (!StandIn::get().load_plugin(path, &error)) ADD_FAILURE() << name << ": " << error;
    }
    return StandIn::get();
}

// Real plug-ins from the build's plug-in folder; probes from the probe folder.
inline StandIn& loadPlugins(const std::vector<std::string>& names) { return loadModules(FONTIS_PLUGIN_DIR, names); }
inline StandIn& loadProbes(const std::vector<std::string>& names) { return loadModules(FONTIS_PROBE_DIR, names); }

// Parameter names and values, in the order they are set.
using Params = std::vector<std::pair<std::string, std::string>>;

// A test on the stand-in: no scenes and empty logs before and after.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = &StandIn::get();
        for (Id s : h->scenes()) h->unload_scene(s);
        h->clear_logs();
    }
    void TearDown() override {
        for (Id s : h->scenes()) h->unload_scene(s);
        h->clear_logs();
    }
    // Parameters of instance `f` set as the editor sets them.
    void setParams(Id f, const Params& params) {
        for (const auto& [name, value] : params) setParam(f, name, value);
    }
    void setParam(Id f, const std::string& name, const std::string& value) {
        std::string error;
        EXPECT_TRUE(h->set_param(f, name, value, &error)) << name << ": " << error;
    }

    StandIn* h = nullptr;
};

}  // namespace test_support
