// FeedStructure, FeedObject and FeedArray: children bind below their node,
// types are chosen and reported, and the dispatcher messages.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control_io_support.h"
#include "fontis/InstanceBlock.h"
#include "point_team_types.h"

namespace {

using control_io::Id;

constexpr std::uint64_t code(char a, char b, char c, char d) { return KESTRA_CODE(a, b, c, d); }

class StructureTest : public control_io::SceneTest {
protected:
    StructureTest() : SceneTest({"FeedStructure", "FeedObject", "FeedArray", "FeedText", "FeedTable", "Fontis"}) {}
    // A child container with a text geometry whose FeedText shows `field`.
    Id textChild(Id parent, const std::string& name, const std::string& field) {
        Id k = h->add_container(parent, name);
        h->set_geometry(k, "TEXT");
        Id t = h->add_function(k, "FeedText");
        std::string error;
        EXPECT_TRUE(h->set_param(t, "FieldName", field, &error)) << error;
        return k;
    }
    std::string text(Id container) const {
        const auto& params = h->geometry(h->container(container)->geometry)->params;
        auto it = params.find("text");
        return it == params.end() ? "<unset>" : it->second;
    }
    std::string dispatchText(Id f, std::uint64_t c, const char* data) {
        const std::uint64_t reply =
            h->dispatch(f, c, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data)));
        return reply == 0 ? "" : std::string(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(reply)));
    }
};

TEST_F(StructureTest, ObjectChildrenBindToItsMembers) {
    Id o = addFunction("FeedObject", {{"FieldName", "team"}, {"TypeStr", "Point"}});
    Id kx = textChild(c, "X", "x");
    h->load(scene);
    h->run_frames(2);
    EXPECT_EQ(*h->param(o, "TypeStr"), "Point");
    EXPECT_NE(h->param(o, "Fields")->find("x;"), std::string::npos) << *h->param(o, "Fields");
    write("team/x=5;");
    EXPECT_EQ(text(kx), "5");

    EXPECT_EQ(dispatchText(o, code('A', 'C', 'T', 'F'), nullptr), "x;");
    dispatchText(o, code('S', 'V', 'A', 'L'), "pos||||1 2 3");
    EXPECT_EQ(value("team/pos"), "1 2 3");
    dispatchText(o, code('S', 'V', 'A', 'L'), "no bars");  // nothing
    h->dispatch(o, code('S', 'V', 'A', 'L'), 0);           // null data is ignored
    dispatchText(o, code('V', 'A', 'L', 'S'), "/y=7");
    EXPECT_EQ(value("team/y"), "7");
}

TEST_F(StructureTest, TypeChangesAndUnknownTypes) {
    Id o = addFunction("FeedObject", {{"FieldName", "team"}, {"TypeStr", "Point"}});
    h->load(scene);
    h->run_frames(1);
    std::string error;
    ASSERT_TRUE(h->set_param(o, "TypeStr", "Team", &error)) << error;
    EXPECT_NE(h->param(o, "Fields")->find("score;"), std::string::npos);
    EXPECT_EQ(*h->param(o, "Type"), "1");  // the index of Team in the list

    ASSERT_TRUE(h->set_param(o, "TypeStr", "Nope", &error)) << error;
    EXPECT_EQ(*h->param(o, "Fields"), "Fields");
    bool reported = false;
    for (const auto& e : h->gui())
        reported |=
            e.name.find("FeedObject plugin: Type named \"Nope\" is not defined in the FT configuration files") !=
            std::string::npos;
    EXPECT_TRUE(reported);

    // 'TYPE' longer than TypeStr holds (200 characters) is refused and changes
    // nothing; one that fits exactly is taken, and a known one is applied.
    testing::internal::CaptureStdout();
    dispatchText(o, code('T', 'Y', 'P', 'E'), std::string(201, 'T').c_str());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("FeedObject plugin: type name longer than 200 characters refused"), std::string::npos)
        << console;
    EXPECT_EQ(*h->param(o, "TypeStr"), "Nope");
    EXPECT_EQ(*h->param(o, "Fields"), "Fields");
    dispatchText(o, code('T', 'Y', 'P', 'E'), std::string(200, 'T').c_str());
    EXPECT_EQ(*h->param(o, "TypeStr"), std::string(200, 'T'));
    dispatchText(o, code('T', 'Y', 'P', 'E'), "Point");
    EXPECT_EQ(*h->param(o, "TypeStr"), "Point");
    EXPECT_NE(h->param(o, "Fields")->find("x;"), std::string::npos);
}

// 'ACTF' lists the bound members in a text of 1024 bytes with its terminator.
// Names of 32 characters (33 bytes with ';') fill 1023 bytes with 31 of them;
// with 31 characters, 32 names would take all 1024 and leave no room for the
// terminator, so 31 are listed.
TEST_F(StructureTest, ActiveFieldListStopsAtItsRoom) {
    struct Case {
        const char* field;
        std::size_t nameLength;
        std::size_t listSize;
    } const cases[] = {{"team", 32, 31 * 33}, {"club", 31, 31 * 32}};
    std::vector<Id> objects;
    std::vector<std::vector<std::string>> names;
    for (const Case& k : cases) {
        Id holder = h->add_container(scene, std::string("holder_") + k.field);
        objects.push_back(add(holder, "FeedObject", {{"FieldName", k.field}, {"TypeStr", "Point"}}));
        names.emplace_back();
        for (int i = 0; i < 32; ++i) {
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "member_%02d_", i);
            names.back().push_back(prefix + std::string(k.nameLength - 10, 'x'));
            textChild(holder, k.field + std::to_string(i), names.back().back());
        }
    }
    h->load(scene);
    h->run_frames(1);
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& k = cases[n];
        for (const std::string& name : names[n]) write(std::string(k.field) + "/string:" + name + "=v;");
        std::string error;
        ASSERT_TRUE(h->set_param(objects[n], "FieldName", k.field, &error)) << error;  // the children bind again
        h->run_frames(1);

        const std::string list = dispatchText(objects[n], code('A', 'C', 'T', 'F'), nullptr);
        EXPECT_EQ(list.size(), k.listSize) << list;
        int listed = 0;
        for (const std::string& name : names[n]) listed += list.find(name + ";") != std::string::npos;
        EXPECT_EQ(listed, 31) << list;
    }
}

TEST_F(StructureTest, ArrayChildrenAreItsElements) {
    Id a = addFunction("FeedArray", {{"FieldName", "items[3]"}, {"TypeStr", "Point"}});
    std::vector<Id> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(textChild(c, "k" + std::to_string(i), "x"));
    h->load(scene);
    h->run_frames(2);
    write("items[2]/x=9;");
    EXPECT_EQ(text(kids[2]), "9");
    write("items[0]/x=1;");
    EXPECT_EQ(text(kids[0]), "1");
    EXPECT_EQ(dispatchText(a, code('A', 'C', 'T', 'F'), nullptr), "x;");
    dispatchText(a, code('V', 'A', 'L', 'S'), "[1]/x=4");
    EXPECT_EQ(text(kids[1]), "4");
}

TEST_F(StructureTest, StructureAndObjectOnOneContainerGiveWay) {
    addFunction("FeedObject", {{"FieldName", "team"}, {"TypeStr", "Point"}});
    Id s = addFunction("FeedStructure", {{"FieldName", "group"}});
    h->load(scene);
    h->run_frames(2);
    EXPECT_EQ(h->function(c, "FeedObject"), kestra::host::kNone);
    EXPECT_NE(h->function(c, "FeedStructure"), kestra::host::kNone);
    Id kx = textChild(c, "X", "label");
    h->run_frames(1);
    std::string error;
    ASSERT_TRUE(h->set_param(s, "FieldName", "group", &error)) << error;
    h->run_frames(1);
    write("node:group/string:label=hi;");
    EXPECT_EQ(text(kx), "hi");
}

// FeedObject and FeedArray on one container, set up one parameter at a time
// as the editor does (each change runs the plug-in's change callback), in
// both orders and with a FeedTable beside them: neither handler may take the
// other for its child and unregister it back and forth.
TEST_F(StructureTest, ObjectAndArrayOnOneContainer) {
    struct Case {
        const char* name;
        bool arrayFirst;
        bool withTable;
    };
    const Case cases[] = {
        {"object then array", false, false},
        {"array then object", true, false},
        {"object then array beside a table", false, true},
        {"array then object beside a table", true, true},
    };
    start();
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Names of their own, so that no case meets what an earlier one left.
        const std::string o_name = "o" + std::to_string(n), a_name = "a" + std::to_string(n);
        const std::string table = "Rows" + std::to_string(n++);
        const Id on = h->add_container(scene, k.name);
        if (k.withTable) add(on, "FeedTable", {{"TableName", table}, {"TypeStr", "Team"}});
        const auto addObject = [&] { return add(on, "FeedObject", {{"FieldName", o_name}, {"TypeStr", "Point"}}); };
        const auto addArray = [&] {
            return add(on, "FeedArray", {{"FieldName", a_name + "[2]"}, {"TypeStr", "Point"}});
        };
        Id o = kestra::host::kNone, a = kestra::host::kNone;
        if (k.arrayFirst) {
            a = addArray();
            o = addObject();
        } else {
            o = addObject();
            a = addArray();
        }
        const Id kx = textChild(on, "X", "x");
        h->run_frames(1);

        // Choosing the types again goes through both handlers' unregistering.
        std::string error;
        ASSERT_TRUE(h->set_param(a, "TypeStr", "Team", &error)) << error;
        ASSERT_TRUE(h->set_param(o, "TypeStr", "Team", &error)) << error;
        ASSERT_TRUE(h->set_param(a, "TypeStr", "Point", &error)) << error;
        h->run_frames(1);
        EXPECT_NE(h->param(a, "Fields")->find("x;"), std::string::npos) << *h->param(a, "Fields");
        EXPECT_NE(h->param(o, "Fields")->find("score;"), std::string::npos) << *h->param(o, "Fields");
        write(a_name + "[0]/x=4;");
        EXPECT_EQ(value(a_name + "[0]/x"), "4");
        EXPECT_EQ(text(kx), "4");
        if (k.withTable) {
            auto context = h->enter(kestra::host::kNone, scene);
            EXPECT_NE(pool()->findChild(table.c_str()), nullptr) << "the table beside them";
        }
        h->delete_container(on);
    }
}

}  // namespace
