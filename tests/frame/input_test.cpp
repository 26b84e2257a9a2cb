// The optional entry points of handler plug-ins: a handler that implements the
// frame's input interfaces hears the mouse, the keyboard, the touch hit and
// shared-memory change notices; a plain handler plug-in exports none of them.
#include <dlfcn.h>

#include "frame_test_support.h"

using namespace frame_test;

namespace {

// The four entry points a handler plug-in exports only when it implements the frame's input
// interfaces; the first test checks each one against both probe modules by name.
constexpr const char* kOptionalEntries[] = {"PLUGIN_MOUSE_CALLBACK", "PLUGIN_KEYBOARD_CALLBACK", "PLUGIN_MT_HIT",
                                            "PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED"};

// Loads FrameProbeInput before the base SetUp runs, then gives every test a fresh scene
// "Show/Input" with containers A and B for the probes.
class FrameInput : public FrameTest {
protected:
    void SetUp() override {
        test_support::loadModules(FRAME_PROBE_DIR, {"FrameProbeInput"});
        FrameTest::SetUp();
        scene = h->create_scene("Show/Input");
        a = h->add_container(scene, "A");
        b = h->add_container(scene, "B");
    }
    // Each record becomes "plugin details", so the expected lists also show which plug-in heard
    // the event; a record from the plain probe would show up under its own name.
    std::vector<std::string> details(const std::string& operation) {
        std::vector<std::string> out;
        for (const Record& r : records(operation)) out.push_back(r.plugin + " " + r.details);
        return out;
    }
    Id scene = kestra::host::kNone, a = kestra::host::kNone, b = kestra::host::kNone;
};

// With RTLD_NOLOAD, dlopen only finds a module that is already in the process, so a module the
// host never loaded counts as exporting nothing; dlclose drops the reference the lookup added.
bool exports(const std::string& module, const char* entry) {
    void* handle = dlopen((std::string(FRAME_PROBE_DIR) + "/" + module + ".so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    const bool found = dlsym(handle, entry) != nullptr;
    dlclose(handle);
    return found;
}

TEST_F(FrameInput, OnlyAHandlerThatAsksExportsTheOptionalEntryPoints) {
    for (const char* entry : kOptionalEntries) {
        EXPECT_TRUE(exports("FrameProbeInput", entry)) << entry;
        EXPECT_FALSE(exports("FrameProbe", entry)) << entry;
    }
    // The plain probe still exports its per-field entry, so the missing optional entries cannot be
    // blamed on a failed lookup.
    EXPECT_TRUE(exports("FrameProbe", "PLUGIN_EXEC_PER_FIELD"));
}

TEST_F(FrameInput, MouseAndKeyboardReachTheHandler) {
    probe(a, "x", "FrameProbeInput");
    probe(b, "y");  // a plain probe hears nothing
    h->run_frames(1);
    h->clear_logs();
    // The arguments are kind, pressed, button and time, as the recorded details show; in both
    // calls the returned value matches the pressed argument, and the plain probe on B records
    // nothing.
    EXPECT_EQ(h->mouse_event(2, 1, 1, 7), 1);
    EXPECT_EQ(h->mouse_event(2, 0, 3, 8), 0);
    EXPECT_EQ(details("onMouse"), (std::vector<std::string>{"FrameProbeInput kind=2 pressed=1 button=1 time=7",
                                                            "FrameProbeInput kind=2 pressed=0 button=3 time=8"}));
    EXPECT_EQ(h->key_event(1, 65), 1);
    EXPECT_EQ(h->key_event(0, 66), 0);
    EXPECT_EQ(details("onKey"),
              (std::vector<std::string>{"FrameProbeInput pressed=1 key=65", "FrameProbeInput pressed=0 key=66"}));
}

TEST_F(FrameInput, TouchHitAndSharedMemoryNoticesReachTheHandler) {
    Id f = probe(a, "x", "FrameProbeInput");
    h->run_frames(1);
    h->clear_logs();
    // A touch hit carries no details, so its record is the plug-in name followed by an empty
    // detail part.
    h->touch_hit(f);
    EXPECT_EQ(details("onTouchHit"), (std::vector<std::string>{"FrameProbeInput "}));
    // The notice is checked only after deliver_shared_memory_notices, and its details name the key
    // that was written.
    ASSERT_TRUE(h->write_shared_memory(h->shared_memory(scene), "ProbeKey", "on"));
    h->deliver_shared_memory_notices();
    EXPECT_EQ(details("onSharedMemoryChanged"), (std::vector<std::string>{"FrameProbeInput ProbeKey"}));
}

}  // namespace
