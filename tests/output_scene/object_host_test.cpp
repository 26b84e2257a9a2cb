// Objects, child geometry, draw mask, key and curve outputs with the real
// modules in the stand-in host.
#include <gtest/gtest.h>

#include <string>

#include "kestra/host_api.h"
#include "kestra/stand_in.h"
#include "scene_output_host.h"

namespace scene_output_test {
namespace {

// Each Feed3DObject command expected below is head() followed by the object name, addressed to
// container c.
class Objects : public SceneOutputHost {
protected:
    std::string head() const { return "-1 #" + std::to_string(c) + "*GEOM SET GEOM*"; }
};

TEST_F(Objects, ObjectNameFromPrefixFolderValueAndSuffix) {
    add(c, "Feed3DObject", {{"FieldName", "o"}, {"Prefix", "cars"}, {"isFolder", "1"}});
    start();
    // Logs are cleared after start() so only the writes' commands are compared.
    h->clear_logs();
    write("o=red car;");
    write("o=red car;");  // the same object is not loaded again
    write("o=blue;");
    write("o=blue;");
    setText("o", "x\n\n");
    // Repeated values add no command, so six writes give three loads. "x\n\n" loses its trailing
    // newlines.
    EXPECT_EQ(commands(), (std::vector<std::string>{head() + "cars/red_car", head() + "cars/blue", head() + "cars/x"}));
    EXPECT_GE(h->redraws(scene), 3);
}

// Function start forgets the names sent, so the same object loads again.
TEST_F(Objects, ObjectSentAgainAfterAFunctionStart) {
    add(c, "Feed3DObject", {{"FieldName", "o"}});
    start();
    h->clear_logs();
    write("o=blue;");
    h->clear_logs();
    // Loading the scene starts the function again and resends the current value, "blue". The write
    // after it sends nothing, because the name is remembered once more.
    h->load(scene);
    ASSERT_FALSE(commands().empty());
    for (const std::string& sent : commands()) EXPECT_EQ(sent, head() + "blue");
    h->clear_logs();
    write("o=blue;");
    EXPECT_TRUE(commands().empty());
}

TEST_F(Objects, ObjectSuffixAndNoFolder) {
    add(c, "Feed3DObject", {{"FieldName", "o"}, {"Prefix", "cars"}, {"Suffix", "_hi"}});
    start();
    h->clear_logs();
    write("o=red;");
    // Without isFolder the prefix, value and suffix join with no slash.
    EXPECT_EQ(commands(), std::vector<std::string>{head() + "carsred_hi"});
}

TEST_F(Objects, ObjectMissingFromThePoolBecomesTheDefault) {
    add(c, "Feed3DObject", {{"FieldName", "o"}, {"DefaultObject", "box"}});
    start();
    {
        auto context = h->enter(kNone, scene);
        // Puts "red_car" in the pool. "red car" is then found under its underscored name, while
        // "green" falls back to "box".
        ASSERT_EQ(_api__pool_save(4, "red_car", c), 1);
    }
    h->clear_logs();
    write("o=red car;");  // found under its underscored name
    write("o=green;");
    // "blue" is missing too, but "box" was the last object sent, so nothing new goes out.
    write("o=blue;");  // the default again: not sent twice
    EXPECT_EQ(commands(), (std::vector<std::string>{head() + "red_car", head() + "box"}));
}

TEST_F(Objects, ObjectStartsTheContainersDirector) {
    const Id d = h->add_director(scene, "D");
    h->add_channel(d, c, "ch");
    // The director has a channel on c. With StartAnimation on, one object write starts it exactly
    // once.
    add(c, "Feed3DObject", {{"FieldName", "o"}, {"StartAnimation", "1"}});
    start();
    write("o=car;");
    EXPECT_EQ(h->director(d)->starts, 1);
}

TEST_F(Objects, ObjectNameWithAQuoteOrControlCharacterIsRefused) {
    add(c, "Feed3DObject", {{"FieldName", "o"}});
    start();
    h->clear_logs();
    // A quote, a carriage return or a 2000-character name each send nothing. The later "ok" shows
    // the refusals do not stop the function.
    setText("o", "a\"b");
    setText("o", "a\rb");
    setText("o", std::string(2000, 'a'));
    EXPECT_TRUE(commands().empty());
    setText("o", "ok");
    EXPECT_EQ(commands(), std::vector<std::string>{head() + "ok"});
}

class Geom : public SceneOutputHost {
protected:
    // G holds children A, B and C, each with a TEXT geometry. X is the container FeedGeom fills,
    // apart from G.
    void SetUp() override {
        SceneOutputHost::SetUp();
        g = h->add_container(scene, "G");
        for (const char* name : {"A", "B", "C"}) {
            const Id child = h->add_container(g, name);
            h->set_geometry(child, "TEXT");
            children.push_back(child);
        }
        x = h->add_container(scene, "X");
    }
    Id geometryOf(Id container) const { return h->container(container)->geometry; }
    Id g = kNone, x = kNone;
    std::vector<Id> children;
};

// "n=1" picks B, the zero-based second child. X then uses B's geometry, and the tree editor is
// updated once.
TEST_F(Geom, ChildGeometryIsShared) {
    add(x, "FeedGeom", {{"FieldName", "n"}, {"GroupParent", "G"}});
    start();
    h->clear_logs();
    write("n=1;");
    EXPECT_EQ(geometryOf(x), geometryOf(children[1]));
    EXPECT_EQ(treeUpdates(), 1);
    write("n=0;");
    EXPECT_EQ(geometryOf(x), geometryOf(children[0]));
    // The child's geometry is shared with X, not moved, so B still has one.
    EXPECT_NE(geometryOf(children[1]), kNone);  // the source keeps its own
}

TEST_F(Geom, OutOfRangeChildrenDoNothing) {
    // With offset -3, "n=2" picks child -1 and does nothing. After offset 0, 5 and the overflowing
    // number are past the three children. "abc" reads as 0, child A, and gives the only tree
    // update.
    const Id f = add(x, "FeedGeom", {{"FieldName", "n"}, {"GroupParent", "G"}, {"offset", "-3"}});
    start();
    h->clear_logs();
    write("n=2;");
    setParam(f, "offset", "0");
    write("n=5;");
    write("n=99999999999;");
    write("n=abc;");  // 0: the first child
    EXPECT_EQ(treeUpdates(), 1);
    EXPECT_EQ(geometryOf(x), geometryOf(children[0]));
}

TEST_F(Geom, CopyReplacesTheChildrenWithACopy) {
    const Id f = add(x, "FeedGeom", {{"FieldName", "n"}, {"GroupParent", "G"}});
    start();
    // After CONT, each write replaces X's children with a copy. "n=2" leaves one new container
    // named "C": not G's own C, with a TEXT geometry, and G still has its three children.
    h->dispatch(f, KESTRA_CODE('C', 'O', 'N', 'T'), 1);
    write("n=1;");
    write("n=2;");
    const auto& kids = h->container(x)->children;
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(h->container(kids[0])->name, "C");
    EXPECT_NE(kids[0], children[2]);
    EXPECT_EQ(h->geometry(geometryOf(kids[0]))->type, "TEXT");
    EXPECT_EQ(h->container(g)->children.size(), 3u);
}

TEST_F(Geom, ParentCodeSwitchesTheSource) {
    const Id other = h->add_container(scene, "H");
    const Id only = h->add_container(other, "Only");
    h->set_geometry(only, "TEXT");
    const Id f = add(x, "FeedGeom", {{"FieldName", "n"}, {"GroupParent", "G"}});
    start();
    // PRNT with H's id makes H the source instead of G, so "n=0" takes H's only child.
    h->dispatch(f, KESTRA_CODE('P', 'R', 'N', 'T'), static_cast<uint64_t>(other));
    write("n=0;");
    EXPECT_EQ(geometryOf(x), geometryOf(only));
}

TEST_F(Geom, CopyStartsTheCopysDirector) {
    const Id d = h->add_director(scene, "D");
    h->add_channel(d, children[1], "ch");
    // The director animates B. Copying B with StartAnimation on starts it once.
    add(x, "FeedGeom", {{"FieldName", "n"}, {"GroupParent", "G"}, {"copyContainer", "1"}, {"StartAnimation", "1"}});
    start();
    write("n=1;");
    EXPECT_EQ(h->director(d)->starts, 1);
}

// Emptying the container would delete the child being copied, or copy a
// container into itself: such a child is refused.
TEST_F(Geom, CopyRefusesAChildInsideOrAroundTheContainer) {
    // This function sits on G and copies from G, so emptying G would delete the child being
    // copied. The one on V copies from T, which holds V, so it would copy V into itself.
    add(g, "FeedGeom", {{"FieldName", "n"}, {"GroupParent", "G"}, {"copyContainer", "1"}});
    const Id top = h->add_container(scene, "T");
    const Id middle = h->add_container(top, "U");
    const Id inner = h->add_container(middle, "V");
    add(inner, "FeedGeom", {{"FieldName", "m"}, {"GroupParent", "T"}, {"copyContainer", "1"}});
    start();
    h->clear_logs();
    write("n=1;m=0;");
    // Both writes are refused: no container changes and no tree update.
    EXPECT_EQ(h->container(g)->children, children);
    EXPECT_TRUE(h->container(inner)->children.empty());
    EXPECT_EQ(h->container(middle)->children, std::vector<Id>{inner});
    EXPECT_EQ(treeUpdates(), 0);
}

TEST_F(Objects, DrawMaskCommand) {
    add(c, "FeedDrawMask", {{"FieldName", "m"}});
    start();
    h->clear_logs();
    write("m=3;");
    // Only the plain "3" becomes a command. Text that holds a line break with a further command,
    // or a quote, is refused.
    setText("m", "3\r\n-1 #1*DELETE");
    setText("m", "\"");
    EXPECT_EQ(commands(), std::vector<std::string>{"-1 #" + std::to_string(c) + "*VIEWPORT_MASK SET 3"});
}

TEST_F(Objects, KeyUseFollowsTheNumber) {
    h->add_part(c, "KEY");
    add(c, "FeedKey", {{"FieldName", "k"}});
    start();
    // use_key follows the number, and "abc" reads as 0.
    write("k=1;");
    EXPECT_EQ(h->key(c)->use_key, 1);
    write("k=0;");
    EXPECT_EQ(h->key(c)->use_key, 0);
    write("k=1;");
    write("k=abc;");
    EXPECT_EQ(h->key(c)->use_key, 0);
}

TEST_F(Objects, KeyWithoutAKeyDoesNothing) {
    add(c, "FeedKey", {{"FieldName", "k"}});
    start();
    write("k=1;");
    // Without a KEY part the write changes nothing and the container still has no key.
    EXPECT_EQ(h->key(c), nullptr);
}

TEST_F(Objects, InterpolateThroughTheChosenCurve) {
    // Type 1 maps 1.5 to 15, and after the switch to type 0, 2 maps to 4. With resScope 1 the
    // result goes to "r" as named, written with six decimals.
    const Id f = add(c, "FeedInterpolate", {{"FieldName", "v"}, {"result", "r"}, {"resScope", "1"}, {"type", "1"}});
    start();
    write("v=1.5;");
    EXPECT_EQ(value("r"), "15.000000");
    setParam(f, "type", "0");
    write("v=2;");
    EXPECT_EQ(value("r"), "4.000000");
}

TEST_F(Objects, InterpolateLocalResultBesideItsField) {
    add(c, "FeedInterpolate", {{"FieldName", "box/v"}, {"result", "res"}});
    start();
    // Bound again once the structure exists.
    write("node:box/string:v=;");
    h->load(scene);
    write("box/v=1.5;");
    EXPECT_EQ(value("box/res"), "3.000000");
    EXPECT_EQ(value("res"), "<none>");
}

// The result written into its own field comes back as a change: it is not
// passed through the curve again.
TEST_F(Objects, InterpolateIntoItsOwnFieldOnce) {
    add(c, "FeedInterpolate", {{"FieldName", "v"}, {"result", "v"}, {"resScope", "1"}, {"type", "1"}});
    start();
    write("v=1.5;");
    // 15, not 150: the result written into "v" is not passed through type 1 again.
    EXPECT_EQ(value("v"), "15.000000");
}

TEST_F(Objects, InterpolateTakesAValueTheFieldAlreadyHolds) {
    add(c, "FeedInterpolate", {{"FieldName", "v"}});
    start();
    write("v=2;");
    // The function added after "v" already holds 2 reads that value at load, and a frame later "r"
    // holds 20.
    add(h->add_container(scene, "Late"), "FeedInterpolate",
        {{"FieldName", "v"}, {"result", "r"}, {"resScope", "1"}, {"type", "1"}});
    h->load(scene);
    h->run_frames(1);
    EXPECT_EQ(value("r"), "20.000000");
}

}  // namespace
}  // namespace scene_output_test
