// The pool plug-in's text parameters and switches, changed as the editor does.
#include "pool_test_support.h"

using namespace pool_test;

namespace {

// Adds nothing: each test uses PoolTest's scene with its single Fontis function.
class PoolParameterTest : public PoolTest {};

}  // namespace

// "___|___\n" is an eight-character marker that makes '|' separate statements: both assignments
// run, each '|' becomes ';' in the stored parameter, and the scene is redrawn exactly once.
TEST_F(PoolParameterTest, DataWithSeparatorMarker) {
    const auto redraws = h->redraws(scene);
    set("Data", "___|___\nstring:m1=1|string:m2=2");
    EXPECT_EQ(query(fontis, "m1;m2"), "m1=1;\nm2=2;\n");
    EXPECT_EQ(param("Data"), "___|___\nstring:m1=1;string:m2=2")
        << "the separators are replaced in the parameter itself";
    EXPECT_EQ(h->redraws(scene), redraws + 1);
}

TEST_F(PoolParameterTest, DataOfEightCharactersIsTakenAsItStands) {
    declare({"e8"});
    set("Data", "e8=12345");
    EXPECT_EQ(query(fontis, "e8"), "e8=12345;\n");
    set("Data", "___|___x");  // exactly 8: no marker, no assignment
    EXPECT_EQ(param("Data"), "___|___x");
}

// Data1 runs its text the same way Data does.
TEST_F(PoolParameterTest, Data1RunsItsText) {
    set("Data1", "string:p1=a;string:p2=b");
    EXPECT_EQ(query(fontis, "p1;p2"), "p1=a;\np2=b;\n");
}

// The answer to DataRequest is written to DataOutput and echoed on the console as REQUEST= and
// OUTPUT= lines; r2 answers "x", not "x,y".
TEST_F(PoolParameterTest, DataRequestWritesDataOutput) {
    set("Data", "string:r1=4;string:r2=x,y");
    set("DataRequest", "r1;r2");
    EXPECT_EQ(param("DataOutput"), "r1=4;\nr2=x;\n");
    const std::string console = h->console_text();
    EXPECT_NE(console.find("REQUEST=r1;r2\n"), std::string::npos) << console;
    EXPECT_NE(console.find("OUTPUT=r1=4;\nr2=x;\n\n"), std::string::npos) << console;
}

// DataOutput holds 65536 bytes: a longer answer is cut there, but never
// inside a character.
TEST_F(PoolParameterTest, DataOutputIsCutOnACharacterBoundary) {
    struct Case {
        const char* what;
        std::string value;
        // Counts from the start of "big=": in the first case, 4 + 65531 = 65535 bytes come before
        // the é, which would cross the limit, so 65535 bytes stay; the euro sign starts at 65534,
        // so 65534 bytes stay.
        size_t kept;  // bytes of the answer "big=<value>;\n" that stay
    };
    const std::string e_acute = "\xC3\xA9", euro = "\xE2\x82\xAC";
    const Case cases[] = {
        // "big=" is 4 bytes: a two-byte character on bytes 65535 and 65536.
        {"two bytes across the limit", std::string(65531, 'a') + e_acute + "tail", 65535},
        {"three bytes across the limit", std::string(65530, 'a') + euro + "tail", 65534},
        {"a character ending on the limit", std::string(65530, 'a') + e_acute + "tail", 65536},
        {"plain bytes", std::string(70000, 'a'), 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("Data1", "string:big=" + c.value);
        set("DataRequest", "big");
        const std::string answer = "big=" + c.value + ";\n";
        EXPECT_EQ(param("DataOutput"), answer.substr(0, c.kept));
    }
}

// DataCopy and DataLink do nothing until AutoCopy and AutoLink are on; spaces around '=' are
// accepted, and once l2 is linked to l1, l2 follows a later change of l1 to q.
TEST_F(PoolParameterTest, CopyAndLinkFollowTheirSwitches) {
    set("Data", "string:c1=1;string:c2=0;string:l1=a;string:l2=b");
    set("DataCopy", "c2=c1");
    EXPECT_EQ(query(fontis, "c2"), "c2=0;\n") << "AutoCopy off";
    set("AutoCopy", "1");
    set("DataCopy", "c2 = c1");
    EXPECT_EQ(query(fontis, "c2"), "c2=1;\n");
    set("DataLink", "l2=l1");
    EXPECT_EQ(query(fontis, "l2"), "l2=b;\n") << "AutoLink off";
    set("AutoLink", "1");
    set("DataLink", "l2 = l1");
    set("Data", "l1=q");
    EXPECT_EQ(query(fontis, "l2"), "l2=q;\n");
}

// With UpdateOnLoad on, the Data of a scene file is applied during loading, so the loaded scene's
// own Fontis answers u1 with no further set.
TEST_F(PoolParameterTest, UpdateOnLoadAppliesDataFromASceneFile) {
    std::string error;
    const Id loaded = h->load_scene_text(R"({ "scene": "Show/Loaded",
        "functions": [ { "plugin": "Fontis", "params": { "Data": "string:u1=loaded", "UpdateOnLoad": true } } ] })",
                                         &error);
    ASSERT_NE(loaded, kestra::host::kNone) << error;
    EXPECT_EQ(query(h->function(loaded, "Fontis"), "u1"), "u1=loaded;\n");
}
