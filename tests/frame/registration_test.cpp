// Class registration and the instance block of the frame.
#include <cstdint>
#include <set>

#include "frame_test_support.h"

using namespace frame_test;

namespace {

// Every name here must be found in each class of the flags test, because that loop uses the result
// of find without a null check.
const char* const kCommon[] = {"Magic",      "FieldName",       "ValChangeNotify", "IsRemote",     "IsOther",
                               "WhichOther", "RemoteContainer", "UseConvTable",    "ConvTableName"};

// The common parameters take numbers 1 to 9, the handler slot takes 10 and the probe's own first
// parameter takes 11. Offsets run 0, 8, 16, then 4 apart up to 28, then 32, 40 and 48; the 8-byte
// slot at 56 puts Level at 64.
TEST(FrameRegistration, CommonParametersLayOutTheBlockHead) {
    const kestra::host::PluginClass* c = host().plugin("FrameProbe");
    ASSERT_NE(c, nullptr);
    struct Expected {
        const char* name;
        int number;
        int offset;
    };
    const Expected table[] = {
        {"Magic", 1, 0},          {"FieldName", 2, 8},   {"ValChangeNotify", 3, 16}, {"IsRemote", 4, 20},
        {"IsOther", 5, 24},       {"WhichOther", 6, 28}, {"RemoteContainer", 7, 32}, {"UseConvTable", 8, 40},
        {"ConvTableName", 9, 48}, {"Level", 11, 64}};
    for (const Expected& e : table) {
        const auto* p = c->find(e.name);
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->number, e.number) << e.name;
        EXPECT_EQ(p->offset, e.offset) << e.name;
    }
    // Number 10 is looked up by number, since it is a user-data slot rather than a named
    // parameter.
    const auto* handlerSlot = c->by_number(10);
    ASSERT_NE(handlerSlot, nullptr);
    EXPECT_EQ(handlerSlot->kind, kestra::host::ParamKind::UserData);
    EXPECT_EQ(handlerSlot->offset, 56);
    EXPECT_EQ(handlerSlot->size, 8);
    // Magic's default, minimum and maximum are all 9473, so it cannot be edited.
    // FirstCallInitialisesAndUserDataPointsAtOwnParameters shows the block holding 1 until the
    // first frame runs.
    const auto* magic = c->find("Magic");
    EXPECT_EQ(magic->int_default, 9473);
    EXPECT_EQ(magic->int_min, 9473);
    EXPECT_EQ(magic->int_max, 9473);
    const auto* which = c->find("WhichOther");
    // Labels are compared exactly, leading spaces included, and the WhichOther entries keep their
    // inner spacing.
    EXPECT_EQ(which->label, "    Which");
    EXPECT_EQ(which->entries, (std::vector<std::string>{"PARENT", "GrPARENT", " GrGrPARENT ", "REMOTE"}));
    EXPECT_EQ(c->find("RemoteContainer")->label, "        Remote Container");
    EXPECT_EQ(c->find("ConvTableName")->label, "    Conversion Table Name");
    EXPECT_EQ(c->find("ConvTableName")->max_length, 200);
    EXPECT_EQ(c->find("FieldName")->max_length, 100);
}

// The probe reports KESTRA_PLUGIN_TYPE_CONTAINER, which is expected as 2. The info text is the
// version line followed by the probe's getPluginInfoText.
TEST(FrameRegistration, ClassValuesAndInformationText) {
    const kestra::host::PluginClass* c = host().plugin("FrameProbe");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->folder, "Data");
    EXPECT_EQ(c->type, 2);
    EXPECT_EQ(c->version[0], 2);
    EXPECT_EQ(c->version[1], 13);
    EXPECT_EQ(c->version[2], 6);
    EXPECT_TRUE(c->persistent);
    ASSERT_EQ(c->info.count("info"), 1u);
    EXPECT_EQ(c->info.at("info"), "Fontis version 2.13.6.1473 \nProbe: records every operation.");
}

// FrameProbeF<n> is built with PROBE_FLAGS n. With bit 1 the label is "Field Name" and
// ValChangeNotify shows; with bit 2 it is "Output Field Name"; with neither, FieldName is hidden.
// Bit 4 shows IsOther, WhichOther and RemoteContainer, and the conversion table shows only with 1
// and 4 together, as in F5.
TEST(FrameRegistration, LabelsAndHiddenParametersFollowTheFlags) {
    struct Case {
        const char* plugin;
        const char* fieldLabel;
        std::set<std::string> hidden;
    };
    // Magic and IsRemote are hidden under every flag value.
    const std::set<std::string> always = {"Magic", "IsRemote"};
    auto with = [&](std::set<std::string> more) {
        more.insert(always.begin(), always.end());
        return more;
    };
    const Case table[] = {
        {"FrameProbeF0", "Unused Field Name",
         with({"FieldName", "ValChangeNotify", "IsOther", "WhichOther", "RemoteContainer", "UseConvTable",
               "ConvTableName"})},
        {"FrameProbeF1", "Field Name",
         with({"IsOther", "WhichOther", "RemoteContainer", "UseConvTable", "ConvTableName"})},
        {"FrameProbeF2", "Output Field Name",
         with({"ValChangeNotify", "IsOther", "WhichOther", "RemoteContainer", "UseConvTable", "ConvTableName"})},
        {"FrameProbeF4", "Unused Field Name", with({"FieldName", "ValChangeNotify", "UseConvTable", "ConvTableName"})},
        {"FrameProbeF5", "Field Name", with({})},
        {"FrameProbeF6", "Output Field Name", with({"ValChangeNotify", "UseConvTable", "ConvTableName"})},
    };
    for (const Case& t : table) {
        const kestra::host::PluginClass* c = host().plugin(t.plugin);
        ASSERT_NE(c, nullptr) << t.plugin;
        EXPECT_EQ(c->find("FieldName")->label, t.fieldLabel) << t.plugin;
        std::set<std::string> hidden;
        for (const char* name : kCommon)
            if (c->find(name)->hidden) hidden.insert(name);
        EXPECT_EQ(hidden, t.hidden) << t.plugin;
        // The probe's own parameter stays visible whatever the flags.
        EXPECT_FALSE(c->find("Level")->hidden) << t.plugin;
    }
}

class FrameBlock : public FrameTest {};

// Until a frame runs, the block holds Magic 1 and no handler; the first call sets both.
TEST_F(FrameBlock, FirstCallInitialisesAndUserDataPointsAtOwnParameters) {
    Id scene = h->create_scene("Show/Blocks");
    Id c = h->add_container(scene, "A");
    Id f = h->add_function(c, "FrameProbe");
    InstanceBlock* block = blockOf(f);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Magic, 1);
    EXPECT_EQ(block->handler, nullptr);
    h->run_frames(1);
    EXPECT_EQ(block->Magic, 9473);
    ASSERT_NE(block->handler, nullptr);
    // The user data is the block address plus 64, the offset of Level, the probe's first own
    // parameter.
    EXPECT_EQ(block->handler->getUserData(), reinterpret_cast<unsigned char*>(block) + 64);
    char expected[32];
    // The probe prints ud with %p, so the expected text is formatted the same way.
    std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(reinterpret_cast<unsigned char*>(block) + 64));
    const std::vector<Record> frames = records("perFrame");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().userData, expected);
    EXPECT_EQ(frames.back().container, "A");
}

}  // namespace
