// The real FeedKeyText module in the stand-in host: focus, typing, Backspace,
// Enter modes, actions and the checks on values put into host commands.
#include <string>
#include <vector>

#include "FeedKeyTextParams.h"
#include "KeyEditing.h"
#include "OutputHostFixture.h"
#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"

using namespace outputtest;
using kestra::host::ParamKind;

namespace {

// Drives the FeedKeyText module through pool writes to one TEXT container per test: its registered
// parameters, focus words, typing through virtual key codes, Backspace, the Enter modes, the
// focus, defocus, Enter and change actions, and the checks applied before a value goes into a host
// command. Each test adds one instance with type or send on the container's own variable
// "KEY<id>", or writes the global KEY variable directly; text reads the geometry, commandTexts the
// host commands sent, and makeField and pool create and read the pool fields that Fontis actions
// assign.
class KeyTextHost : public OutputHost {
protected:
    KeyTextHost() : OutputHost({"FeedKeyText"}) {}

    void SetUp() override {
        OutputHost::SetUp();
        box = container("Input", "TEXT");
        key = "KEY" + std::to_string(box);
    }
    Id keyText(const Params& params) { return add(box, "FeedKeyText", params); }
    // One value of the keyboard variable.
    void send(const std::string& event) { write(key + "=" + event + ";"); }
    void type(const std::string& keys) {
        for (char c : keys) {
            // Lower-case letters become the upper-case codes of their keys (b gives 66); other
            // characters are sent as their own code, so ' ' is 32 and '1' is 49. Each key goes
            // down and then up.
            const int code = c >= 'a' && c <= 'z' ? c - 32 : c;
            send(std::to_string(code) + " 1");
            send(std::to_string(code) + " 0");
        }
    }
    std::string text() { return value(box, "text"); }
    std::vector<std::string> commandTexts() const {
        std::vector<std::string> out;
        for (const auto& c : h->commands()) out.push_back(c.text);
        return out;
    }
    // Assignments reach existing fields only: the test makes the ones the actions write.
    void makeField(const char* name) {
        // Pool access needs the scene's context, held until the helper returns.
        auto context = h->enter(kNone, scene);
        ASSERT_NE(findOrCreateValue(IDataHandlerImpl::getFontis(static_cast<int>(scene), false), name), nullptr);
    }
    std::string pool(const char* name) {
        auto context = h->enter(kNone, scene);
        Fontis* p = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
        std::string out;
        return p != nullptr && p->getFieldData(name, &out) ? out : "<none>";
    }

    Id box = kNone;
    std::string key;
};

TEST_F(KeyTextHost, RegistersItsParametersInOrder) {
    const kestra::host::PluginClass* cls = h->plugin("FeedKeyText");
    ASSERT_NE(cls, nullptr);
    const struct {
        const char* name;
        ParamKind kind;
        const char* label;
    } own[] = {
        {"ClickToActivate", ParamKind::Bool, "Click To Focus"}, {"onFocusMode", ParamKind::Radio, "On Focus"},
        {"onFocusAction", ParamKind::String, "Action"},         {"onDefocusMode", ParamKind::Radio, "On Defocus"},
        {"onDefocusAction", ParamKind::String, "Action"},       {"onEnterMode", ParamKind::Radio, "On Enter"},
        {"onEnterAction", ParamKind::String, "Action"},         {"onEnterDefocus", ParamKind::Bool, "Defocus on Enter"},
        {"onDataChangeMode", ParamKind::Radio, "On Change"},    {"onDataChangeAction", ParamKind::String, "Action"},
    };
    // Ten common parameters come first, then the ten own ones in this order, then the user data
    // block.
    ASSERT_EQ(cls->params.size(), 10 + std::size(own) + 1);
    for (std::size_t i = 0; i < std::size(own); ++i) {
        const kestra::host::ParamDef& p = cls->params[10 + i];
        EXPECT_EQ(p.name, own[i].name);
        EXPECT_EQ(p.kind, own[i].kind) << own[i].name;
        EXPECT_EQ(p.label, own[i].label) << own[i].name;
    }
    EXPECT_EQ(cls->find("ClickToActivate")->int_default, 1);
    // Default 3 is the "New Line" entry.
    EXPECT_EQ(cls->find("onEnterMode")->int_default, 3);
    EXPECT_EQ(cls->find("onEnterDefocus")->int_default, 1);
    EXPECT_EQ(cls->find("onEnterMode")->entries,
              (std::vector<std::string>{"No effect", "KESTRA Action", "Fontis Action", "New Line"}));
    EXPECT_EQ(cls->find("onFocusMode")->entries,
              (std::vector<std::string>{"No effect", "KESTRA Action", "Fontis Action"}));
    EXPECT_EQ(cls->params.back().size, feedkeytext::kUserDataSize);
}

TEST_F(KeyTextHost, TypesOnlyWhileFocused) {
    // ClickToActivate is on by default, so nothing is typed until a FOCUS on the container's own
    // variable, which also sends the focus action as a host command.
    keyText({{"onFocusMode", "1"}, {"onFocusAction", "RENDERER*FOCUSED SET 1"}});
    send("65 1");
    EXPECT_EQ(text(), "<unset>");
    EXPECT_TRUE(h->commands().empty());

    send("FOCUS");
    EXPECT_EQ(commandTexts(), std::vector<std::string>{"RENDERER*FOCUSED SET 1"});
    send("16 1");  // shift down
    send("65 1");
    EXPECT_EQ(text(), "A");
    send("65 0");  // key up changes nothing
    EXPECT_EQ(text(), "A");
    send("16 0");
    type("b 1");
    EXPECT_EQ(text(), "Ab 1");  // appended at the end

    send("8 1");
    EXPECT_EQ(text(), "Ab ");  // one character goes
    send("8 0");
    EXPECT_EQ(text(), "Ab ");
    // Five more presses on the three-character "Ab " empty it; the extra presses on an empty text
    // change nothing.
    for (int i = 0; i < 5; ++i) send("8 1");
    EXPECT_EQ(text(), "");

    type("xy");
    send("CLEAR");
    EXPECT_EQ(text(), "");
    type("z");  // CLEAR leaves the focus as it was
    EXPECT_EQ(text(), "z");
    EXPECT_EQ(h->commands().size(), 1u);  // no action ran since the focus
}

TEST_F(KeyTextHost, UnknownValuesAndKeysChangeNothing) {
    // None of these values is a word or a usable key event, so the text is never written.
    keyText({{"ClickToActivate", "0"}});
    for (const char* event : {"hello", "65", "91 1", "17 1", "", "65 x"}) send(event);
    EXPECT_EQ(text(), "<unset>");
}

TEST_F(KeyTextHost, WithoutClickToFocusTheGlobalKeyVariableTypes) {
    keyText({{"ClickToActivate", "0"}});
    write("KEY=72 1;");
    write("KEY=73 1;");
    EXPECT_EQ(text(), "hi");
    send("74 1");  // the container's own variable is not listened to
    EXPECT_EQ(text(), "hi");
}

TEST_F(KeyTextHost, EnterNewLineDefocusesBeforeTheChangeAction) {
    // With the default New Line mode and defocus on Enter, Enter adds two line ends, sends the
    // defocus action before the change action, and stops typing; one Backspace after refocusing
    // removes a single line end.
    keyText({{"onDefocusMode", "1"},
             {"onDefocusAction", "RENDERER*DEFOCUSED SET 1"},
             {"onDataChangeMode", "1"},
             {"onDataChangeAction", "RENDERER*CHANGED SET 1"}});
    send("FOCUS");
    type("ab");
    h->clear_logs();
    send("13 1");
    EXPECT_EQ(text(), "ab\n\n");
    EXPECT_EQ(commandTexts(), (std::vector<std::string>{"RENDERER*DEFOCUSED SET 1", "RENDERER*CHANGED SET 1"}));
    type("c");  // defocused: typing stops
    EXPECT_EQ(text(), "ab\n\n");
    send("FOCUS");
    send("8 1");
    EXPECT_EQ(text(), "ab\n");
}

TEST_F(KeyTextHost, EnterModesKeepTheTypedText) {
    const struct {
        const char* mode;
        const char* expected;
    } cases[] = {{"0", "ab"}, {"2", "ab"}, {"3", "ab\n\n"}};
    for (const auto& c : cases) {
        // Every case starts with no instances and an empty key variable, so no earlier instance
        // reacts to the keys. Mode 2 assigns the pool field named in the action, with $(DATA) the
        // text and $(CHAR) the last character typed.
        for (Id f : h->instances(scene)) h->delete_function(f);
        write(key + "=;");
        keyText({{"ClickToActivate", "0"},
                 {"onEnterMode", c.mode},
                 {"onEnterAction", "entered=$(DATA)"},
                 {"onEnterDefocus", "0"},
                 {"onDataChangeMode", "2"},
                 {"onDataChangeAction", "changed=$(DATA)|$(CHAR)"}});
        makeField("entered");
        makeField("changed");
        // entered starts as "-" so that a mode which does not assign it shows that. CLEAR empties
        // the text before the keys.
        write("entered=-;KEY=CLEAR;");
        write("KEY=65 1;KEY=66 1;");
        EXPECT_EQ(pool("changed"), "ab|b") << c.mode;
        write("KEY=13 1;");
        EXPECT_EQ(text(), c.expected) << "mode " << c.mode;
        EXPECT_EQ(pool("entered"), std::string(c.mode) == "2" ? "ab" : "-") << c.mode;
        // The change action runs for New Line only.
        EXPECT_EQ(pool("changed"), std::string(c.mode) == "3" ? "ab\n\n|\n" : "ab|b") << c.mode;
        for (Id f : h->instances(scene)) h->delete_function(f);
    }
}

TEST_F(KeyTextHost, EnterHostActionSendsTheTypedText) {
    keyText({{"ClickToActivate", "0"},
             {"onEnterMode", "1"},
             {"onEnterAction", "RENDERER*TYPED SET $(DATA)"},
             {"onEnterDefocus", "0"}});
    // $(DATA) is the typed "hi"; the line end Enter adds comes only after the action has its
    // value.
    write("KEY=72 1;KEY=73 1;KEY=13 1;");
    EXPECT_EQ(commandTexts(), std::vector<std::string>{"RENDERER*TYPED SET hi"});
    EXPECT_EQ(text(), "hi\n");  // the line end stays in the text
    // Now the text holds a line end: it may not go into a command.
    h->clear_logs();
    // The second Enter would put "hi\n" into the command, so nothing is sent and the console names
    // the refused control character.
    write("KEY=13 1;");
    EXPECT_TRUE(h->commands().empty());
    EXPECT_NE(h->console_text().find("FeedKeyText: action not sent: control character in a host command value"),
              std::string::npos);
}

TEST_F(KeyTextHost, PoolValuesCannotBreakOutOfAHostCommand) {
    keyText({{"ClickToActivate", "0"},
             {"onFocusMode", "1"},
             {"onFocusAction", "RENDERER*NAME SET \"$(name)\""},
             {"onDefocusMode", "1"},
             {"onDefocusAction", "$(verb)"}});
    makeField("name");
    makeField("verb");
    write("name=Lions;");
    // With ClickToActivate off the container's own variable is not heard, so only the global FOCUS
    // sends the focus action.
    send("FOCUS");
    write("KEY=FOCUS;");
    EXPECT_EQ(commandTexts(), std::vector<std::string>{"RENDERER*NAME SET \"Lions\""});
    h->clear_logs();
    // A double quote in the value would close the quoted argument, so the whole command is
    // refused.
    write("name=a\" RENDERER*EVIL SET 1;");
    write("KEY=FOCUS;");
    EXPECT_TRUE(h->commands().empty());
    EXPECT_NE(h->console_text().find("double quote in a host command value"), std::string::npos);
    // A long value is refused too; a result of blanks only sends nothing.
    write("name=" + std::string(5000, 'x') + ";");
    write("KEY=FOCUS;");
    write("KEY=DEFOCUS;");
    EXPECT_TRUE(h->commands().empty());
    EXPECT_NE(h->console_text().find("value too long for a host command"), std::string::npos);
}

TEST_F(KeyTextHost, TypingStopsAtTheEditLengthAndLongTextsAreKept) {
    keyText({{"ClickToActivate", "0"}});
    const std::string preset(150, 'q');
    // The preset is 150 characters, more than the edit length, written by host command straight
    // into the geometry.
    ASSERT_TRUE(h->send_command("#" + std::to_string(geometryOf(box)) + "*GEOM*text SET " + preset).result);
    write("KEY=65 1;");
    EXPECT_EQ(text(), preset);
    write("KEY=8 1;KEY=8 1;");
    EXPECT_EQ(text(), preset.substr(0, 148));
    write("KEY=CLEAR;");
    // 120 keys alternating A and B after CLEAR; typing stops at kMaxEditLength.
    for (int i = 0; i < 120; ++i) write(std::string("KEY=") + (i % 2 ? "65" : "66") + " 1;");
    EXPECT_EQ(text().size(), feedkeytext::kMaxEditLength);
}

TEST_F(KeyTextHost, GuiStatusShowsActionsOfActiveModes) {
    // onFocusMode 2 shows onFocusAction; onDefocusMode keeps its default 0, so its action stays
    // hidden.
    const Id f = keyText({{"onFocusMode", "2"}});
    h->clear_logs();
    h->gui_status(f);
    std::vector<std::pair<std::string, int>> shown;
    for (const auto& r : h->gui())
        if (r.instance == f && r.call == "evSendGuiParameterShow" &&
            (r.name == "onFocusAction" || r.name == "onDefocusAction"))
            shown.emplace_back(r.name, r.value);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"onFocusAction", 1}, {"onDefocusAction", 0}}));
    // Changing a mode applies the rules at once.
    h->clear_logs();
    // set_param alone must send the show update, with no further gui_status call.
    ASSERT_TRUE(h->set_param(f, "onDefocusMode", "1"));
    bool defocusShown = false;
    for (const auto& r : h->gui())
        if (r.name == "onDefocusAction" && r.value == 1) defocusShown = true;
    EXPECT_TRUE(defocusShown);
}

}  // namespace
