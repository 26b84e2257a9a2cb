// The pool plug-in's class as the host registered it: host numbers, block
// offsets, push-button actions and the editor's visibility rules (names,
// labels, defaults and limits: tests/registration/golden/Fontis.txt).
#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "kestra/plugin_abi.h"
#include "pool_test_support.h"

using namespace pool_test;
using kestra::host::ParamKind;

namespace {

struct Expected {
    const char* name;
    ParamKind kind;
    int number;
    // Byte offset in the instance block. String fields step by 8 and Int and Bool fields by 4.
    // UDPHost starts at 80 rather than 76, after DebugUDP at 72, so each 8-byte slot starts on a
    // multiple of 8.
    int offset;  // -1 for push buttons
    bool hidden;
    // ParametersInOrder compares this only for push-button rows; other rows carry 0 and it is
    // never read for them.
    int action;  // push buttons
};

// Host numbers count from 1 in registration order, buttons and user data included.
const Expected kParameters[] = {
    {"Data", ParamKind::Text, 1, 0, false, 0},
    {"Data1", ParamKind::String, 2, 8, true, 0},
    {"DataRequest", ParamKind::String, 3, 16, false, 0},
    {"DataOutput", ParamKind::String, 4, 24, false, 0},
    {"DataCopy", ParamKind::String, 5, 32, false, 0},
    {"DataLink", ParamKind::String, 6, 40, false, 0},
    {"DataClear", ParamKind::String, 7, 48, false, 0},
    {"Dump", ParamKind::PushButton, 8, -1, false, 7},
    {"DumpSpec", ParamKind::PushButton, 9, -1, false, 8},
    {"Init", ParamKind::PushButton, 10, -1, false, 9},
    {"Clear", ParamKind::PushButton, 11, -1, false, 10},
    {"Copy", ParamKind::PushButton, 12, -1, false, 11},
    {"Link", ParamKind::PushButton, 13, -1, false, 12},
    {"ReloadConfig", ParamKind::PushButton, 14, -1, false, 29},
    {"AutoCopy", ParamKind::Bool, 15, 56, false, 0},
    {"AutoLink", ParamKind::Bool, 16, 60, false, 0},
    {"UpdateOnLoad", ParamKind::Bool, 17, 64, false, 0},
    {"EnableUDP", ParamKind::Bool, 18, 68, false, 0},
    {"DebugUDP", ParamKind::Bool, 19, 72, false, 0},
    {"UDPHost", ParamKind::String, 20, 80, true, 0},
    {"UDPPort", ParamKind::Int, 21, 88, false, 0},
    {"EnableMC", ParamKind::Bool, 22, 92, false, 0},
    {"DebugMC", ParamKind::Bool, 23, 96, false, 0},
    {"MCPort", ParamKind::Int, 24, 100, false, 0},
    {"MCAddress", ParamKind::String, 25, 104, false, 0},
    {"trackScene", ParamKind::Bool, 26, 112, false, 0},
    {"trackMachine", ParamKind::Bool, 27, 116, false, 0},
    {"trackGlobal", ParamKind::Bool, 28, 120, false, 0},
    {"FrameNum", ParamKind::Int, 29, 124, true, 0},
    {"ReloadConvTables", ParamKind::PushButton, 30, -1, false, 28},
};

}  // namespace

// The class record itself: its folder, its type, version 2.13.6, and whether it persists.
// registered_total and block_size must both equal 512, which leaves room for the user-data slot at
// 128.
TEST(PoolRegistration, ClassValues) {
    const auto* cls = host().plugin("Fontis");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_EQ(cls->type, 4);
    EXPECT_EQ(cls->version[0], 2);
    EXPECT_EQ(cls->version[1], 13);
    EXPECT_EQ(cls->version[2], 6);
    EXPECT_TRUE(cls->persistent);
    EXPECT_EQ(cls->registered_total, 512);
    EXPECT_EQ(cls->block_size, 512);
}

// Rows are looked up by name, and the number field checks their order. SCOPED_TRACE names the
// failing row, and the ASSERT ends the test at the first parameter the host lacks.
TEST(PoolRegistration, ParametersInOrder) {
    const auto* cls = host().plugin("Fontis");
    ASSERT_NE(cls, nullptr);
    for (const Expected& e : kParameters) {
        SCOPED_TRACE(e.name);
        const auto* p = cls->find(e.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, e.kind);
        EXPECT_EQ(p->number, e.number);
        EXPECT_EQ(p->offset, e.offset);
        EXPECT_EQ(p->hidden, e.hidden);
        if (e.kind == ParamKind::PushButton) {
            EXPECT_EQ(p->action, e.action);
        }
    }
    // The user-data area with the state's address closes the list.
    const auto* state = cls->by_number(31);
    // Number 31 is one past ReloadConvTables (30). Offset 128 is where FrameNum, a 4-byte Int at
    // 124, ends.
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->kind, ParamKind::UserData);
    EXPECT_EQ(state->offset, 128);
}

// Labels, defaults and limits are checked by the golden registration text
// (tests/registration/golden/Fontis.txt); the sizes of the text fields are not in it.
TEST(PoolRegistration, TextSizes) {
    const auto* cls = host().plugin("Fontis");
    ASSERT_NE(cls, nullptr);
    // The two sizes of the Data text field are checked only here.
    EXPECT_EQ(cls->find("Data")->size1, 500);
    EXPECT_EQ(cls->find("Data")->size2, 200);
}

// Reuses the PoolTest fixture (h, fontis, set) under its own suite name.
class PoolGuiTest : public PoolTest {};

TEST_F(PoolGuiTest, ListenerOptionsShowWithTheirSwitch) {
    // Scans the whole GUI log, so the last show call for this instance and name wins. It returns
    // -1 when there was no call, so a missing call fails differently from a hidden option (0).
    auto shown = [&](const std::string& name) {
        int value = -1;
        for (const auto& g : h->gui())
            if (g.instance == fontis && g.call == "evSendGuiParameterShow" && g.name == name) value = g.value;
        return value;
    };
    // With both switches as the fixture leaves them, all six listener options must be reported
    // hidden.
    h->gui_status(fontis);
    for (const char* name : {"DebugUDP", "UDPPort", "UDPHost", "DebugMC", "MCPort", "MCAddress"})
        EXPECT_EQ(shown(name), 0) << name;
    set("EnableMC", "1");
    h->gui_status(fontis);
    for (const char* name : {"DebugUDP", "UDPPort", "UDPHost"}) EXPECT_EQ(shown(name), 0) << name;
    for (const char* name : {"DebugMC", "MCPort", "MCAddress"}) EXPECT_EQ(shown(name), 1) << name;
    set("EnableMC", "0");
    set("EnableUDP", "1");
    // With MC back off and UDP on, the UDP group is shown; the MC group is not rechecked here.
    h->gui_status(fontis);
    for (const char* name : {"DebugUDP", "UDPPort", "UDPHost"}) EXPECT_EQ(shown(name), 1) << name;
}

// A host that duplicates an instance copies its block, the address of the
// first instance's state included; the copy's start must leave that alone.
TEST_F(PoolGuiTest, InstanceStartOnACopiedBlockLeavesTheOriginalIntact) {
    declare({"kept"});
    // Gives the original state content that a damaged state would lose.
    h->dispatch(fontis, kData, textArg("kept=1"), 0);
    const std::size_t size = static_cast<std::size_t>(h->plugin("Fontis")->block_size);
    std::vector<char> copy(size);
    std::memcpy(copy.data(), h->block(fontis), size);
    // RTLD_NOLOAD returns the module the host already loaded, or null if it is not loaded. It
    // never maps a second copy, and dlclose drops only the reference this call added.
    void* module = dlopen((std::string(FONTIS_PLUGIN_DIR) + "/Fontis.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto start = reinterpret_cast<kestra_plugin_block_fn>(dlsym(module, "PLUGIN_INIT_FUNCTION"));
    auto cleanup = reinterpret_cast<kestra_plugin_block_fn>(dlsym(module, "PLUGIN_CLEANUP_FUNCTION"));
    ASSERT_TRUE(start && cleanup);
    // The copy still holds the original's state address. Start and cleanup on it must neither
    // reuse nor free that state, or the query below loses kept.
    start(copy.data());
    cleanup(copy.data());
    dlclose(module);
    EXPECT_EQ(query(fontis, "kept"), "kept=1;\n");
    // A frame after the copy's cleanup checks that the original instance still runs.
    h->run_frames(1);
}
