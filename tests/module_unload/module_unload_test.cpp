// Plug-in modules in one process: each real plug-in is loaded, given an
// instance that runs a few frames (the reader's starts its worker thread),
// unloaded, and loaded again. Once the instance is deleted the process has
// no more threads than before, and after an unload the module is gone from
// memory (dlopen with RTLD_NOLOAD no longer finds it). A module that exported a unique symbol (a library
// template instance) would stay mapped. Every module of the plug-in folder
// exports its PLUGIN_* entry points and nothing else.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestra/stand_in.h"
#include "test_support/real_plugins.h"

using kestra::host::Id;
using kestra::host::StandIn;
namespace fs = std::filesystem;

namespace {

using test_support::realPlugins;

std::string modulePath(const std::string& name) { return std::string(FONTIS_PLUGIN_DIR) + "/" + name + ".so"; }

bool mapped(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

std::size_t threadCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Loads the module, gives it one instance of its kind that runs a few
// frames, deletes the instance (no thread of the module may outlive its
// last instance), then unloads the module.
void loadRunUnload(StandIn& h, const std::string& name, int round, std::size_t threads) {
    std::string error;
    ASSERT_TRUE(h.load_plugin(modulePath(name), &error)) << error;
    const auto* cls = h.plugin(name);
    ASSERT_NE(cls, nullptr);
    const Id scene = h.create_scene("Unload/" + name + std::to_string(round));
    const Id container = h.add_container(scene, "C");
    if (cls->type == 1) {
        h.set_geometry(container, name);
        h.run_frames(3);
        h.delete_container(container);
    } else {
        const Id instance = h.add_function(cls->type == 4 ? scene : container, name);
        h.run_frames(3);
        h.delete_function(instance);
    }
    h.run_frames(1);
    EXPECT_EQ(threadCount(), threads) << name << " leaves a thread behind its last instance";
    EXPECT_TRUE(h.unload_plugin(name));
    h.unload_scene(scene);
}

}  // namespace

TEST(ModuleUnload, EveryPluginLeavesMemoryAndLoadsAgain) {
    StandIn& h = StandIn::get();
    // The pool plug-in serves the others' scenes; it stays loaded throughout.
    std::string error;
    ASSERT_TRUE(h.load_plugin(modulePath("Fontis"), &error)) << error;
    const std::vector<std::string> names = realPlugins();
    ASSERT_GT(names.size(), 60u);
    for (const std::string& name : names) {
        if (name == "Fontis") continue;
        SCOPED_TRACE(name);
        const std::size_t threads = threadCount();
        for (int round = 0; round < 2; ++round) {
            loadRunUnload(h, name, round, threads);
            EXPECT_FALSE(mapped(modulePath(name))) << name << " stays in memory after unloading";
        }
    }
    EXPECT_TRUE(h.unload_plugin("Fontis"));
    EXPECT_FALSE(mapped(modulePath("Fontis")));
}

TEST(ModuleExports, OnlyEntryPoints) {
    std::size_t modules = 0;
    for (const auto& entry : fs::directory_iterator(FONTIS_PLUGIN_DIR)) {
        if (entry.path().extension() != ".so") continue;
        ++modules;
        const std::string command = "nm -D --defined-only '" + entry.path().string() + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> nm(popen(command.c_str(), "r"), pclose);
        ASSERT_TRUE(nm);
        std::string others;
        std::size_t entryPoints = 0;
        char line[4096];
        while (std::fgets(line, sizeof line, nm.get())) {
            std::istringstream fields(line);
            std::string address, kind, symbol;
            fields >> address >> kind >> symbol;
            if (symbol.rfind("PLUGIN_", 0) == 0)
                ++entryPoints;
            else
                others += line;
        }
        EXPECT_EQ(others, "") << entry.path().filename();
        EXPECT_GT(entryPoints, 0u) << entry.path().filename();
    }
    EXPECT_GT(modules, 60u);
}
