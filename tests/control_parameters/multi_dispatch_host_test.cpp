// FeedMultiParam and FeedDispatcher loaded into the stand-in host.
#include <string>

#include "param_host.h"

using namespace param_test;

namespace {

constexpr std::uint64_t kData = KESTRA_CODE('D', 'A', 'T', 'A');

std::array<float, 3> transformationOf(StandIn& h, Id c, int32_t code) {
    return h.transformation(c, code).value_or(std::array<float, 3>{-1, -1, -1});
}

}  // namespace

// The review's case: one piece to the position's x, the next to the text.
TEST_F(ParamHost, MultiParamPositionAndText) {
    h->set_geometry(c, "TEXT");
    add(c, "FeedMultiParam", {{"FieldName", "v"}, {"Format", "POSITION X\nGEOMETRY Text text"}});
    start();
    set("v", "12.5| Hello ");
    EXPECT_EQ(transformationOf(*h, c, kestra::host::kClassPosition), (std::array<float, 3>{12.5f, 0, 0}));
    EXPECT_EQ(geometryValue(c, "text"), "Hello");
}

// An empty separator cuts at blanks; pieces beyond the lines are ignored,
// lines beyond the pieces get nothing.
TEST_F(ParamHost, MultiParamEmptySeparatorCutsAtBlanks) {
    Id f =
        add(c, "FeedMultiParam", {{"FieldName", "v"}, {"Format", "SCALING Z ACTIVE ROTATION XY"}, {"Separator", ""}});
    start();
    set("v", "3 0");
    EXPECT_EQ(transformationOf(*h, c, kestra::host::kClassScaling), (std::array<float, 3>{1, 1, 3}));
    EXPECT_FALSE(h->container(c)->active);
    EXPECT_EQ(transformationOf(*h, c, kestra::host::kClassRotation), (std::array<float, 3>{0, 0, 0}));
    set("v", "2 1 10 20 99");
    EXPECT_TRUE(h->container(c)->active);
    EXPECT_EQ(transformationOf(*h, c, kestra::host::kClassRotation), (std::array<float, 3>{10, 0, 0}));
    // A new separator takes effect at the next value.
    setParam(f, "Separator", ";");
    set("v", "4;1;10 20");
    EXPECT_EQ(transformationOf(*h, c, kestra::host::kClassRotation), (std::array<float, 3>{10, 20, 0}));
}

// Function lines send SET commands formatted by type; COMMAND lines send the
// piece; a piece that would break the command is refused.
TEST_F(ParamHost, MultiParamFunctionAndCommandLines) {
    Id shm = add(c, "FeedSHM", {});
    add(c, "FeedMultiParam",
        {{"FieldName", "v"},
         {"Format",
          "FUNCTION FeedSHM Number FUNCTION FeedSHM ShmName IGNORE COMMAND TRANSFORMATION*SCREEN_POSITION SET "
          "CENTER XYZ"}});
    start();
    h->clear_logs();
    set("v", "7.9|key A|skipped|10 20|1 2 3");
    const std::string C = id(c);
    EXPECT_EQ(commands(),
              (Strings{"-1 " + C + "*FUNCTION*FeedSHM*Number SET 7", "-1 " + C + "*FUNCTION*FeedSHM*ShmName SET key A",
                       "0 " + C + "*TRANSFORMATION*SCREEN_POSITION SET 10 20"}));
    EXPECT_EQ(h->param(shm, "Number"), "7");
    EXPECT_EQ(h->param(shm, "ShmName"), "key A");
    EXPECT_EQ(transformationOf(*h, c, kestra::host::kClassCenter), (std::array<float, 3>{1, 2, 3}));

    h->clear_logs();
    set("v", "1|x\r\n0 MAIN*QUIT SET 1");
    EXPECT_EQ(commands(), (Strings{"-1 " + C + "*FUNCTION*FeedSHM*Number SET 1"}));
    EXPECT_NE(h->console_text().find("FeedMultiParam: the value is not sent"), std::string::npos);
}

// A changed Format is parsed again; its bindings come from the free list.
TEST_F(ParamHost, MultiParamFormatChangeRebuildsLines) {
    h->set_geometry(c, "TEXT");
    Id f = add(c, "FeedMultiParam", {{"FieldName", "v"}, {"Format", "ACTIVE"}});
    start();
    setParam(f, "Format", "IGNORE GEOMETRY Text text");
    set("v", "1|swapped");
    EXPECT_EQ(geometryValue(c, "text"), "swapped");
    EXPECT_TRUE(h->container(c)->active);
}

// 'DATA a=1;' goes to the geometry with its text; a short code keeps its bytes.
TEST_F(ParamHost, DispatcherSendsCodeAndText) {
    h->record_dispatch_text(kData);
    Id geometry = h->set_geometry(c, "TEXT");
    add(c, "FeedDispatcher", {{"FieldName", "m"}});
    start();
    set("m", "DATA a=1;");
    ASSERT_FALSE(h->dispatches().empty());
    const auto& r = h->dispatches().back();
    EXPECT_TRUE(r.geometry);
    EXPECT_EQ(r.target, geometry);
    EXPECT_EQ(r.code, 0x44415441u);
    EXPECT_EQ(r.text, "a=1;");
    set("m", "RB");
    EXPECT_EQ(h->dispatches().back().code, 0x5242u);
    h->record_dispatch_text(kData, false);
}

// 'RBLD' carries a number: "RBLD 0" switches FeedText's rebuilding off.
TEST_F(ParamHost, DispatcherSendsNumbersForNumericCodes) {
    Id text = add(c, "FeedText", {{"RebuildNow", "1"}});
    add(c, "FeedDispatcher", {{"FieldName", "m"}, {"paramType", "Function"}, {"functionName", "FeedText"}});
    start();
    set("m", "RBLD 0");
    EXPECT_EQ(h->param(text, "RebuildNow"), "0");
    EXPECT_EQ(h->dispatches().back().data, 0u);
    EXPECT_TRUE(h->dispatches().back().delivered);
    set("m", "RBLD   1");
    EXPECT_EQ(h->param(text, "RebuildNow"), "1");
    // No such function: nothing is sent.
    const std::size_t before = h->dispatches().size();
    setParam(h->function(c, "FeedDispatcher"), "functionName", "Missing");
    set("m", "RBLD 0");
    EXPECT_EQ(h->dispatches().size(), before);
}
