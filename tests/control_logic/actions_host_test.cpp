// FeedCondition, FeedAction and FeedActionTable loaded into the stand-in host
// and driven through the pool.
#include <string>
#include <vector>

#include "control_host.h"

using namespace control_test;

namespace {

using Strings = std::vector<std::string>;

}  // namespace

// Each data plug-in is registered in the Data folder with type 2. Its parameter count is 10 shared
// parameters plus its own; for FeedActionTable that is 10 + 43 = 53.
TEST_F(ControlHost, ModulesRegisterAsDataFunctions) {
    struct Expected {
        const char* name;
        std::size_t own;  // own parameters, user data included
    } const plugins[] = {{"FeedCondition", 11},  {"FeedAction", 3},  {"FeedActionTable", 43}, {"FeedMath", 5},
                         {"FeedMathObject", 27}, {"FeedInRange", 5}, {"FeedLookup", 5},       {"FeedMinMax", 2}};
    for (const Expected& e : plugins) {
        const kestra::host::PluginClass* cls = h->plugin(e.name);
        ASSERT_NE(cls, nullptr) << e.name;
        EXPECT_EQ(cls->folder, "Data");
        EXPECT_EQ(cls->type, 2);
        EXPECT_EQ(cls->params.size(), 10 + e.own) << e.name;
    }
    const kestra::host::PluginClass* cond = h->plugin("FeedCondition");
    EXPECT_EQ(cond->find("Condition")->entries, (Strings{"<", ">", "<=", ">=", "=", "Between", "True", "False", "If"}));
    EXPECT_EQ(cond->find("Format")->entries, (Strings{"Number", "Text", "X Y", " X Y Z "}));
    EXPECT_NE(cond->info.at("info").find("true to false and vice versa.\n"), std::string::npos);
    const kestra::host::PluginClass* table = h->plugin("FeedActionTable");
    // Value/Action pairs alternate, so Value n sits at index 10 + 2n - 1. For n = 20 that is index
    // 49, and Action20 follows at 50.
    EXPECT_EQ(table->params[10 + 39].name, "Value20");
    EXPECT_EQ(table->params[10 + 40].label, "Action20");
    EXPECT_EQ(table->find("DefaultAction")->max_length, 400);
    EXPECT_EQ(h->plugin("FeedAction")->params.back().size, 16);
    EXPECT_EQ(h->plugin("FeedInRange")->find("dummy1")->entries, Strings{});
    EXPECT_EQ(h->plugin("FeedMathObject")->find("TextOper")->entries, Strings{" Trim "});
}

// The review's case: an action with a host command and an else branch that hides.
TEST_F(ControlHost, ConditionRunsActionAndHidesOnElse) {
    // The action holds a pool assignment and a host command separated by ";". The command starting
    // with 0 is recorded with -1 in that place.
    add(c, "FeedCondition",
        {{"FieldName", "temp"},
         {"Condition", ">="},
         {"Arguments", "3"},
         {"Action", "alarm=1;0 MAIN*X SET 1"},
         {"ElseEnable", "1"},
         {"ElseActionType", "Hide"}});
    start();
    // alarm is created as a string field first, so the action's assignment has a field to update.
    write("string:alarm=0;");
    write("temp=5;");
    EXPECT_EQ(value("alarm"), "1");
    EXPECT_EQ(commands(), Strings{"-1 MAIN*X SET 1"});
    EXPECT_TRUE(active(c));
    write("temp=1;");
    // 1 fails ">= 3", so the else branch's Hide deactivates the container.
    EXPECT_FALSE(active(c));
}

TEST_F(ControlHost, ConditionKindsThroughThePool) {
    struct Case {
        Params params;
        const char* value;
        bool expected;
    } const cases[] = {
        {{{"Condition", "="}, {"Arguments", "1"}}, "1.0005", true},
        {{{"Condition", "="}, {"Arguments", "1"}}, "1.01", false},
        {{{"Condition", "<"}, {"Arguments", "1"}}, "1.0005", false},
        {{{"Condition", "Between"}, {"Arguments", "10 20"}}, "10", true},
        {{{"Condition", "Between"}, {"Arguments", "10 20"}}, "20", false},
        {{{"Format", "Text"}, {"Condition", "="}, {"Arguments", "ON"}}, "ON\n", true},
        {{{"Format", "X Y"}, {"Condition", "<"}, {"Arguments", "5 5"}}, "1 1", false},
        {{{"Format", " X Y Z "}, {"Condition", "="}, {"Arguments", "1 2 3"}}, "1 2 3", true},
        {{{"Condition", "True"}}, "x", true},
        {{{"Condition", "False"}}, "x", false},
        {{{"Condition", "If"}, {"Arguments", "$(flag)"}}, "x", true},
        {{{"Condition", "If"}, {"Arguments", "0$(flag)"}}, "x", false},
        // The argument is an expression over the pool.
        {{{"Condition", ">"}, {"Arguments", "$(limit)"}}, "8", true},
    };
    int n = 0;
    for (const Case& k : cases) {
        // Each case gets its own container, field and result names, so no case triggers another's
        // condition.
        const Id on = h->add_container(scene, "K" + std::to_string(n));
        const std::string field = "v" + std::to_string(n), out = "r" + std::to_string(n);
        Params p = k.params;
        p.push_back({"FieldName", field});
        p.push_back({"Action", out + "=yes"});
        p.push_back({"ElseEnable", "1"});
        p.push_back({"ElseAction", out + "=no"});
        add(on, "FeedCondition", p);
        ++n;
    }
    start();
    // flag and limit are written before any case value, so the If and $(limit) arguments resolve
    // when evaluated.
    write("string:flag=abc;string:limit=7;");
    // Each result starts empty, so a stale yes or no cannot make a case pass.
    for (int i = 0; i < n; ++i) write("string:r" + std::to_string(i) + "=;");
    n = 0;
    for (const Case& k : cases) {
        const std::string field = "v" + std::to_string(n), out = "r" + std::to_string(n);
        setText(field, k.value);
        EXPECT_EQ(value(out), k.expected ? "yes" : "no") << "case " << n << " value " << k.value;
        ++n;
    }
}

TEST_F(ControlHost, DoOnceRunsEachBranchOnceAtAChange) {
    add(c, "FeedCondition",
        {{"FieldName", "v"},
         {"Condition", ">="},
         {"Arguments", "3"},
         {"doOnce", "1"},
         {"Action", "0 MAIN*ON SET 1"},
         {"ElseEnable", "1"},
         {"ElseAction", "0 MAIN*OFF SET 1"}});
    start();
    // Clears commands made while starting, so only those caused by the writes below are compared.
    h->clear_logs();
    write("v=5;");
    write("v=5;");
    write("v=1;");
    write("v=0;");
    write("v=4;");
    // The writes 5, 5, 1, 0, 4 produce only ON, OFF, ON. A repeated 5, and 0 after 1, stay in the
    // same branch and fire nothing.
    EXPECT_EQ(commands(), (Strings{"-1 MAIN*ON SET 1", "-1 MAIN*OFF SET 1", "-1 MAIN*ON SET 1"}));
}

TEST_F(ControlHost, ShowActsOnTheActingContainer) {
    add(c, "FeedCondition",
        {{"FieldName", "v"},
         {"Condition", "="},
         {"Arguments", "1"},
         {"ActionType", "Show"},
         {"ElseEnable", "1"},
         {"ElseActionType", "Hide"}});
    start();
    // 0 fails "= 1", so the else branch's Hide applies first. Then Show at 678 reactivates the
    // same container.
    write("v=0;");
    EXPECT_FALSE(active(c));
    write("v=1;");
    EXPECT_TRUE(active(c));
}

// A value that would change how the host reads a command skips that command;
// the action's other statements run.
TEST_F(ControlHost, HostCommandValuesPassTheGuard) {
    add(c, "FeedCondition",
        {{"FieldName", "v"}, {"Condition", "True"}, {"Action", "seen=$(v);0 #1*GEOM*text SET $(v)"}});
    start();
    write("string:seen=;");
    h->clear_logs();
    write("v=fine;");
    EXPECT_EQ(commands(), Strings{"-1 #1*GEOM*text SET fine"});
    EXPECT_EQ(value("seen"), "fine");
    h->clear_logs();
    // With a double quote in the value, the host command is skipped while the seen assignment
    // still runs.
    setText("v", "x\" 0 MAIN SET 1");  // a value holding a double quote
    EXPECT_EQ(commands(), Strings{});
    EXPECT_EQ(value("seen"), "x\" 0 MAIN SET 1");
}

TEST_F(ControlHost, ConditionOverElementsComparesEachElement) {
    add(c, "FeedCondition",
        {{"FieldName", "list[3]"}, {"Condition", ">"}, {"Arguments", "5"}, {"Action", "hit$(INDEX)=1"}});
    start();
    write("string:hit0=;string:hit1=;string:hit2=;");
    h->clear_logs();
    write("list[0-2]=1,9,7;");
    EXPECT_EQ(value("hit0"), "");
    EXPECT_EQ(value("hit1"), "1");
    EXPECT_EQ(value("hit2"), "1");
}

TEST_F(ControlHost, ActionRunsOnEveryChangeUnlessMuted) {
    const Id f = add(c, "FeedAction", {{"FieldName", "v"}, {"Action", "copy=$(v);0 MAIN*A SET $(v)"}});
    start();
    write("string:copy=;");
    h->clear_logs();
    write("v=7;");
    EXPECT_EQ(value("copy"), "7");
    EXPECT_EQ(commands(), Strings{"-1 MAIN*A SET 7"});
    // While ignore is 1, changes of v run nothing, so copy keeps 7.
    ASSERT_TRUE(h->set_param(f, "ignore", "1"));
    write("v=8;");
    EXPECT_EQ(value("copy"), "7");
    ASSERT_TRUE(h->set_param(f, "ignore", "0"));
    ASSERT_TRUE(h->set_param(f, "Action", "copy=new $(v)"));
    write("v=9;");
    EXPECT_EQ(value("copy"), "new 9");
}

// Its own write to the field does not run the action again.
TEST_F(ControlHost, ActionWritingItsOwnFieldRunsOnce) {
    // The action rewrites n from a to ax. The single command proves that this write did not
    // trigger a second run.
    add(c, "FeedAction", {{"FieldName", "n"}, {"Action", "n=$(n)x;0 MAIN*N SET 1"}});
    start();
    h->clear_logs();
    write("n=a;");
    EXPECT_EQ(value("n"), "ax");
    EXPECT_EQ(commands().size(), 1u);
}

// Several elements: one child container per element, elements beyond the last
// child are not served.
TEST_F(ControlHost, ActionOverElementsServesOneChildEach) {
    const Id a = h->add_container(c, "A"), b = h->add_container(c, "B");
    // $(CONTAINER) expands to the child serving that element, as #id. Element 2 has no third
    // child, so only two commands appear.
    add(c, "FeedAction", {{"FieldName", "v[3]"}, {"Action", "0 $(CONTAINER)*X SET $(INDEX)"}});
    start();
    h->clear_logs();
    write("v[0-2]=x,y,z;");
    EXPECT_EQ(commands(), (Strings{"-1 #" + std::to_string(a) + "*X SET 0", "-1 #" + std::to_string(b) + "*X SET 1"}));
    // A change of the second element alone reaches the second child only.
    h->clear_logs();
    // Only element 1 changed, so only its child B is served.
    write("v[1]=q;");
    EXPECT_EQ(commands(), (Strings{"-1 #" + std::to_string(b) + "*X SET 1"}));
}

TEST_F(ControlHost, ActionTablePicksPairsAndDefault) {
    const Id f = add(c, "FeedActionTable",
                     {{"FieldName", "mode"},
                      {"Value1", "A"},
                      {"Action1", "out=first"},
                      {"Value2", "1"},
                      {"Action2", "out=one"},
                      {"Value3", "ON"},
                      {"Action3", ""},
                      {"DefaultAction", "out=default;0 MAIN*D SET 1"}});
    start();
    write("string:out=;");
    struct Case {
        const char* value;
        const char* expected;
    } const textual[] = {{"A", "first"}, {"1", "one"}, {"ON", "default"}, {"1.0", "default"}, {"A\n", "first"}};
    for (const Case& k : textual) {
        setText("mode", k.value);
        EXPECT_EQ(value("out"), k.expected) << k.value;
    }
    ASSERT_TRUE(h->set_param(f, "isNumeric", "1"));
    // With isNumeric, "1.0" and " 1" both equal 1, while "1x" and "A" are not numbers and take the
    // default, even though Value1 is A.
    const Case numeric[] = {{"1.0", "one"}, {"1x", "default"}, {"A", "default"}, {" 1", "one"}};
    for (const Case& k : numeric) {
        write(std::string("mode=") + k.value + ";");
        EXPECT_EQ(value("out"), k.expected) << k.value;
    }
    // An action text changed in the editor is parsed again.
    ASSERT_TRUE(h->set_param(f, "Action2", "out=uno"));
    write("mode=1;");
    EXPECT_EQ(value("out"), "uno");
}

// One value: the container the plug-in acts on (here the parent, by the
// other-container choice). Several elements: the plug-in's own container.
TEST_F(ControlHost, ShowAndHideActOnTheRightContainer) {
    const Id parent = h->add_container(scene, "P");
    const Id child = h->add_container(parent, "K");
    // IsOther with PARENT makes a single-value condition hide its container's parent.
    const Params hideOnTrue = {
        {"Condition", "True"}, {"ActionType", "Hide"}, {"IsOther", "1"}, {"WhichOther", "PARENT"}};
    Params single = hideOnTrue;
    single.push_back({"FieldName", "one"});
    add(child, "FeedCondition", single);
    const Id other = h->add_container(scene, "Q");
    const Id otherChild = h->add_container(other, "L");
    Params several = hideOnTrue;
    several.push_back({"FieldName", "many[2]"});
    add(otherChild, "FeedCondition", several);
    start();
    write("one=1;");
    EXPECT_FALSE(active(parent));
    // The single-value condition hid the parent P and left its own child K active.
    EXPECT_TRUE(active(child));
    write("many[0-1]=1,2;");
    EXPECT_TRUE(active(other));
    // With several elements, the plug-in's own container L is hidden and its parent Q stays
    // active.
    EXPECT_FALSE(active(otherChild));
}

TEST_F(ControlHost, EditorShowsTheFieldsOfTheChosenBranches) {
    const Id f = add(c, "FeedCondition", {{"ActionType", "Show"}, {"ElseEnable", "1"}});
    h->clear_logs();
    h->gui_status(f);
    std::vector<std::pair<std::string, int>> shown;
    for (const auto& r : h->gui())
        if (r.call == "evSendGuiParameterShow" && r.name.find("Action") != std::string::npos)
            shown.push_back({r.name, r.value});
    // With ActionType Show, the Action text is hidden (0). Because ElseEnable is set, the else
    // type and else action are shown (1).
    EXPECT_EQ(shown,
              (std::vector<std::pair<std::string, int>>{{"Action", 0}, {"ElseActionType", 1}, {"ElseAction", 1}}));

    const Id m = add(h->add_container(scene, "M"), "FeedMathObject", {{"OperType", " TEXT "}, {"RemoveUntil", "1"}});
    h->clear_logs();
    h->gui_status(m);
    std::vector<std::string> visible;
    for (const auto& r : h->gui())
        if (r.call == "evSendGuiParameterShow" && r.value != 0) visible.push_back(r.name);
    // The TEXT operation with RemoveUntil set shows exactly these text-related fields, in this
    // order.
    EXPECT_EQ(visible, (Strings{"TextOper", "Empty", "RemoveUntil", "Until", "RemoveFrom", "ChooseEntry", "ChooseBytes",
                                "ChooseLines"}));
}
