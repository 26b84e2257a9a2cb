// Plug-in modules: loading, the registration record, the block layout rule.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host_test_support.h"
#include "kestra/host_api.h"

using namespace host_test;
using kestra::host::ParamDef;
using kestra::host::ParamKind;

namespace {

class ModulesTest : public HostTest {};

TEST_F(ModulesTest, RegistrationRecordsTheClass) {
    const auto* cls = h->plugin("HostProbe");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->name, "HostProbe");
    EXPECT_EQ(cls->folder, "Test");
    EXPECT_EQ(cls->type, 2);
    EXPECT_EQ(cls->version[0], 1);
    EXPECT_EQ(cls->version[1], 2);
    EXPECT_EQ(cls->version[2], 3);
    EXPECT_TRUE(cls->persistent);
    EXPECT_EQ(cls->info.at("info"), "records every call");
    EXPECT_EQ(h->plugin("HostProbeScene")->type, 4);
    EXPECT_EQ(h->plugin("HostProbeGeom")->type, 1);
}

// Numbering from 1 counting the user-data area and the push button; 4-byte
// values on 4-byte boundaries, texts as pointers on 8-byte boundaries.
TEST_F(ModulesTest, ParametersAreNumberedAndLaidOut) {
    struct Row {
        const char* name;
        ParamKind kind;
        int number;
        int offset;
        int size;
    };
    const Row rows[] = {
        {"Count", ParamKind::Int, 1, 0, 4},
        {"Label", ParamKind::String, 2, 8, 8},
        {"Ratio", ParamKind::Float, 3, 16, 4},
        {"LogFrames", ParamKind::Bool, 4, 20, 4},
        {"#userdata5", ParamKind::UserData, 5, 24, 12},
        {"Mode", ParamKind::Radio, 6, 36, 4},
        {"Fire", ParamKind::PushButton, 7, -1, 0},
        {"Target", ParamKind::Container, 8, 40, 8},
        {"Tint", ParamKind::Color, 9, 48, 4},
        {"Notes", ParamKind::Text, 10, 56, 8},
        {"Choice", ParamKind::List, 11, 64, 4},
        {"Picture", ParamKind::Image, 12, 72, 8},
        {"File", ParamKind::File, 13, 80, 8},
        {"Step", ParamKind::Int, 14, 88, 4},
        {"Secret", ParamKind::String, 15, 96, 8},
    };
    const auto* cls = h->plugin("HostProbe");
    ASSERT_EQ(cls->params.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const ParamDef& p = cls->params[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(p.name, rows[i].name);
        EXPECT_EQ(p.kind, rows[i].kind);
        EXPECT_EQ(p.number, rows[i].number);
        EXPECT_EQ(p.offset, rows[i].offset);
        EXPECT_EQ(p.size, rows[i].size);
    }
    EXPECT_EQ(cls->registered_total, 128);
    EXPECT_EQ(cls->block_size, 128);
}

// The head every handler plug-in registers: Magic 0, FieldName 8, the flags
// from 16, RemoteContainer 32, UseConvTable 40, ConvTableName 48, the handler
// pointer 56, the first own parameter 64 with host number 11.
TEST_F(ModulesTest, HandlerPluginHeadLayout) {
    std::string error;
    if (!h->plugin("HostFrameLayout")) {
        ASSERT_TRUE(h->load_plugin(std::string(FONTIS_PROBE_DIR) + "/HostFrameLayout.so", &error)) << error;
    }
    const auto* cls = h->plugin("HostFrameLayout");
    const int offsets[] = {0, 8, 16, 20, 24, 28, 32, 40, 48, 56, 64};
    ASSERT_EQ(cls->params.size(), std::size(offsets));
    for (size_t i = 0; i < std::size(offsets); ++i) {
        EXPECT_EQ(cls->params[i].offset, offsets[i]) << cls->params[i].name;
        EXPECT_EQ(cls->params[i].number, int(i) + 1) << cls->params[i].name;
    }
    EXPECT_EQ(cls->params[9].kind, ParamKind::UserData);
    EXPECT_EQ(cls->params[9].size, 8);
    EXPECT_EQ(cls->block_size, 72);
    EXPECT_EQ(cls->find("WhichOther")->entries[2], " GrGrPARENT ");
    EXPECT_TRUE(cls->find("Magic")->hidden);
    EXPECT_TRUE(cls->find("IsRemote")->hidden);
    EXPECT_FALSE(cls->find("IsOther")->hidden);

    // Stored values, then the frame writes Magic directly: the host never clamps
    // a plug-in's own writes.
    Id scene = h->create_scene("S");
    Id f = h->add_function(h->add_container(scene, "A"), "HostFrameLayout");
    EXPECT_EQ(h->param(f, "Magic"), "1");
    EXPECT_EQ(h->param(f, "Own"), "1.5");
    EXPECT_TRUE(h->set_param(f, "FieldName", std::string(150, 'f')));
    EXPECT_EQ(h->param(f, "FieldName")->size(), 100u);
}

TEST_F(ModulesTest, ParameterDetailsAreKept) {
    const auto* cls = h->plugin("HostProbe");
    const ParamDef* count = cls->find("Count");
    EXPECT_EQ(count->int_default, 3);
    EXPECT_EQ(count->int_min, 0);
    EXPECT_EQ(count->int_max, 1000);
    const ParamDef* label = cls->find("Label");
    EXPECT_EQ(label->text_default, "probe");
    EXPECT_EQ(label->width, 20);
    EXPECT_EQ(label->max_length, 40);
    EXPECT_TRUE(label->any_character);
    EXPECT_GE(label->text_capacity, 512);  // room for in-place writes
    EXPECT_EQ(cls->find("Ratio")->float_default, 0.5f);
    EXPECT_EQ(cls->find("Mode")->entries, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(cls->find("Choice")->entries, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(cls->find("Fire")->action, 5);
    EXPECT_EQ(cls->find("Tint")->color_default, 0xFFFFFFFFu);
    EXPECT_GE(cls->find("Notes")->text_capacity, 65536);
    EXPECT_EQ(cls->find("File")->pattern, "*.txt");
    const ParamDef* secret = cls->find("Secret");
    EXPECT_TRUE(secret->hidden);
    EXPECT_FALSE(secret->any_character);
    EXPECT_EQ(secret->allowed, "a-z");
    EXPECT_FALSE(cls->find("Step")->hidden);
    EXPECT_EQ(cls->find("#userdata5"), nullptr);  // user data is no parameter by name
}

TEST_F(ModulesTest, RegistrationOutsidePluginInitIsIgnored) {
    size_t before = h->plugins().size();
    evRegisterPlugin("Stray");
    evRegisterParameterInt("x", "x", 0, 0, 1);
    EXPECT_EQ(h->plugins().size(), before);
    EXPECT_EQ(h->plugin("Stray"), nullptr);
    EXPECT_NE(h->console_text().find("evRegisterPlugin called outside class registration"), std::string::npos);
}

TEST_F(ModulesTest, BadModulesAreRefusedWithAReason) {
    namespace fs = std::filesystem;
    fs::path dir = fs::current_path() / "bad_modules";
    fs::create_directories(dir);
    std::ofstream(dir / "garbage.so") << "not an ELF file";
    std::string error;
    EXPECT_FALSE(h->load_plugin((dir / "garbage.so").string(), &error));
    EXPECT_NE(error.find("garbage.so"), std::string::npos);
    error.clear();
    EXPECT_FALSE(h->load_plugin(std::string(FONTIS_PROBE_DIR) + "/HostProbe.so", &error));
    EXPECT_NE(error.find("already registered"), std::string::npos) << error;
}

// A folder from KESTRA_PLUGIN_PATH; unloading cleans the instances up first.
TEST_F(ModulesTest, LoadsAFolderAndUnloads) {
    namespace fs = std::filesystem;
    fs::path dir = fs::current_path() / "one_module";
    fs::create_directories(dir);
    fs::path copy = dir / "HostProbeCopy.so";
    fs::copy_file(fs::path(FONTIS_PROBE_DIR) / "HostProbe.so", copy, fs::copy_options::overwrite_existing);
    std::vector<std::string> errors;
    ::setenv("KESTRA_PLUGIN_PATH", dir.c_str(), 1);
    EXPECT_EQ(h->load_plugins("", &errors), 0);  // the same plug-in name again
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("already registered"), std::string::npos);

    Id scene = h->create_scene("S");
    Id c = h->add_container(scene, "A");
    Id f = h->add_function(c, "HostProbeB");
    h->clear_console();
    ASSERT_TRUE(h->unload_plugin("HostProbeB"));
    EXPECT_EQ(h->plugin("HostProbeB"), nullptr);
    EXPECT_FALSE(h->valid(f));
    EXPECT_EQ(lines("HostProbeB CLEANUP").size(), 1u);
    std::string error;
    ASSERT_TRUE(h->load_plugin(std::string(FONTIS_PROBE_DIR) + "/HostProbeB.so", &error)) << error;
}

}  // namespace
