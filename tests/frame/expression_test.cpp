// The expression language on a small pool with a command-logging sender.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fontis/DataExpression.h"
#include "fontis/DataHandler.h"
#include "fontis/DataNode.h"
#include "fontis/DataValue.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"

namespace {

// Every command logSender received, in order. It is cleared in SetUp and again before each table
// row.
std::vector<std::string> g_commands;

// Only "0 MAIN*X GET" gets an answer, "ans"; every other command gets an empty answer. The answer
// points into a static string, so it stays valid only until the next call.
int logSender(const char* command, const char** answer) {
    g_commands.push_back(command);
    static const std::map<std::string, std::string> answers = {{"0 MAIN*X GET", "ans"}};
    static std::string text;
    auto it = answers.find(command);
    text = it == answers.end() ? "" : it->second;
    *answer = text.c_str();
    return 1;
}

// Answers three names and returns nullptr for the rest. The arrays are static because the returned
// non-const pointer must outlive the call.
struct Query : DataVariableQuery {
    char* queryVariable(const char* name) override {
        static char container[] = "#9";
        static char local[] = "#7";
        static char missing[] = "Q";
        const std::string n(name ? name : "");
        if (n == "CONTAINER") return container;
        if (n == "LOCAL_CONTAINER") return local;
        if (n == "missing") return missing;
        return nullptr;
    }
};

// Counts calls to both onChange overloads in one counter.
struct CountingHandler : DataHandler {
    CountingHandler() : DataHandler("count") {}
    void onChange(DataField&, bool) override { ++calls; }
    void onChange(DataField&, bool, int, int) override { ++calls; }
    int calls = 0;
};

class Expressions : public ::testing::Test {
protected:
    void SetUp() override {
        g_commands.clear();
        pool = new Fontis("Fontis");
        set("score", "5");
        DataField* list = findOrCreateValue(pool, "list");
        list->setSize(3);
        list->setData("a", 0);
        list->setData("b", 1);
        list->setData("c", 2);
        set("CONTAINER", "poolvalue");
        set("far", "R");
        set("near", "rootnear");
        set("grp/near", "N");
        set("grp/own", "O");
        set("evil", "1;0 MAIN*EVIL SET 1");
        set("cmdval", "0 MAIN*EVIL SET 2");
        set("qv", "==0 MAIN*EVIL GET");
        set("quoted", "a\" 1");
        set("lf", "a\nb");
        for (const char* target : {"x", "y", "a", "b", "v", "q", "w", "z", "cp", "e1", "e2", "s1", "s2", "lq", "lr"})
            set(target, "-");
        // grp/own is the host field for rows marked hosted. Its parent grp holds its own "near".
        own = pool->getField("grp/own", 0, 0);
    }
    void set(const char* path, const char* value) {
        DataField* f = findOrCreateValue(pool, path);
        // ASSERT in a void helper only leaves set(). The test that called it carries on.
        ASSERT_NE(f, nullptr) << path;
        f->setData(value);
    }
    std::string value(const char* path) {
        DataField* f = pool->getField(path, 0, 0);
        std::string* v = f ? f->getData(0) : nullptr;
        return v ? *v : "<none>";
    }
    Fontis* pool = nullptr;
    DataField* own = nullptr;
    Query query;
};

enum class Mode { Evaluate, Extended, Execute };

// result is checked only in Evaluate mode. commands and fields are checked after every row in
// every mode.
struct Case {
    const char* label;
    Mode mode;
    const char* text;
    int index;
    const char* result;  // Evaluate: the text
    std::vector<std::string> commands;
    std::vector<std::pair<const char*, const char*>> fields;
    bool hosted = false;  // host field grp/own
};

TEST_F(Expressions, Table) {
    // "pool field shadows macro" shows that the pool's CONTAINER field wins over the query's "#9".
    // In the "host command" row, the command is sent with its leading 0 turned into -1. In "empty
    // statement ends the run", y keeps "-" because nothing after ";;" runs. In "host query
    // spliced", the GET is sent and its answer "ans" is assigned to a.
    const Case table[] = {
        {"blanks inside", Mode::Evaluate, "$( score )", 0, "5", {}, {}},
        {"second word ignored", Mode::Evaluate, "$(score extra)", 0, "5", {}, {}},
        {"bracket beats index", Mode::Evaluate, "$(list[2])", 0, "c", {}, {}},
        {"index picks element", Mode::Evaluate, "$(list)", 1, "b", {}, {}},
        {"range gives first", Mode::Evaluate, "$(list[1-3])", 0, "b", {}, {}},
        {"missing element yields nothing", Mode::Evaluate, "<$(list)>", 7, "<>", {}, {}},
        {"one element ignores index", Mode::Evaluate, "$(score)", 2, "5", {}, {}},
        {"INDEX", Mode::Evaluate, "n=$(INDEX)", 4, "n=4", {}, {}},
        {"leading white space dropped", Mode::Evaluate, " \t\r\n plain text ", 0, "plain text ", {}, {}},
        {"unclosed stays literal", Mode::Evaluate, "a $(unclosed", 0, "a $(unclosed", {}, {}},
        {"query answers the unknown", Mode::Evaluate, "$(missing)!", 0, "Q!", {}, {}},
        {"pool field shadows macro", Mode::Evaluate, "$(CONTAINER)", 0, "poolvalue", {}, {}},
        {"macro from query", Mode::Evaluate, "$(LOCAL_CONTAINER)", 0, "#7", {}, {}},
        {"unknown closes up", Mode::Evaluate, "a$(nothing)b", 0, "ab", {}, {}},
        {"lookup from host node", Mode::Evaluate, "$(near)", 0, "N", {}, {}, true},
        {"lookup climbs to root", Mode::Evaluate, "$(far)", 0, "R", {}, {}, true},
        {"names of host", Mode::Evaluate, "$(PARENT_NAME)/$(FIELD_NAME)", 0, "grp/own", {}, {}, true},
        {"parent path", Mode::Evaluate, "$(PARENT)", 0, "grp", {}, {}, true},
        {"field data", Mode::Evaluate, "$(FIELD_DATA)", 0, "O", {}, {}, true},
        {"no host: names yield nothing", Mode::Evaluate, "[$(FIELD_NAME)]", 0, "[]", {}, {}},
        {"refresh operand", Mode::Evaluate, "$(REFRESH) $(score)", 0, " 5", {}, {}},
        {"refresh without blank", Mode::Evaluate, "$(REFRESH)$(score)", 0, "5", {}, {}},
        {"REFRESH as a name", Mode::Evaluate, "[$(REFRESH score)]", 0, "[]", {}, {}},
        {"empty statement ends the run", Mode::Extended, "x=1;;y=2", 0, nullptr, {}, {{"x", "1"}, {"y", "-"}}},
        {"host command", Mode::Extended, "0 MAIN*X SET 1", 0, nullptr, {"-1 MAIN*X SET 1"}, {}},
        {"host query spliced",
         Mode::Extended,
         "a==0 MAIN*X GET;b=2",
         0,
         nullptr,
         {"0 MAIN*X GET"},
         {{"a", "ans"}, {"b", "2"}}},
        {"values substituted", Mode::Extended, "w=$(score);z=$(list[2])", 0, nullptr, {}, {{"w", "5"}, {"z", "c"}}},
        {"copy", Mode::Extended, "C cp=score", 0, nullptr, {}, {{"cp", "5"}}},
        {"statements after a blank", Mode::Extended, "  s1=1;  s2=2", 0, nullptr, {}, {{"s1", "1"}, {"s2", "2"}}},
        // Values from the pool can come from the network: they never add
        // statements, host commands or host queries.
        {"injected statement refused", Mode::Extended, "v=$(evil)", 0, nullptr, {}, {{"v", "-"}}},
        {"value stays in its host command",
         Mode::Extended,
         "0 MAIN*Y SET $(evil)",
         0,
         nullptr,
         {"-1 MAIN*Y SET 1;0 MAIN*EVIL SET 1"},
         {}},
        {"value is no host command", Mode::Extended, "$(cmdval)", 0, nullptr, {}, {}},
        {"value is no host query", Mode::Extended, "q=$(qv)", 0, nullptr, {}, {{"q", "==0 MAIN*EVIL GET"}}},
        // A value that would change how the host reads a command (a double
        // quote, a line end) skips that command; the other statements run.
        {"quote kept out of a host command",
         Mode::Extended,
         "0 MAIN*Q SET $(quoted);x=1",
         0,
         nullptr,
         {},
         {{"x", "1"}}},
        {"line end kept out of a host query",
         Mode::Extended,
         "lq==0 #$(lf) GET;lr=2",
         0,
         nullptr,
         {},
         {{"lq", "-"}, {"lr", "2"}}},
        {"quote allowed in an assignment", Mode::Extended, "y=$(quoted)", 0, nullptr, {}, {{"y", "a\" 1"}}},
        {"execute: one assignment", Mode::Execute, "e1=$(score)", 0, nullptr, {}, {{"e1", "5"}}},
        {"execute: injection refused", Mode::Execute, "e2=$(evil)", 0, nullptr, {}, {{"e2", "-"}}},
    };
    // Each row gets a fresh expression. It is hosted on grp/own only when the row asks, and the
    // row's mode picks which call runs.
    for (const Case& t : table) {
        g_commands.clear();
        DataExpression e;
        e.setHostField(pool, t.hosted ? own : nullptr);
        e.registerVariableQuery(&query);
        e.parse(t.text);
        switch (t.mode) {
            case Mode::Evaluate:
                EXPECT_STREQ(e.evaluate(t.index), t.result) << t.label;
                break;
            case Mode::Extended:
                e.executeExtended(pool, &logSender, t.index);
                break;
            case Mode::Execute:
                e.execute(t.index);
                break;
        }
        // Evaluate rows are checked here too, so evaluation must send no host commands.
        EXPECT_EQ(g_commands, t.commands) << t.label;
        for (const auto& [path, expected] : t.fields) EXPECT_EQ(value(path), expected) << t.label << ": " << path;
    }
}

// An operand that follows $(REFRESH) after a blank makes its field's handler fire once, before its
// value is read. With no blank, as in "$(REFRESH)$(score)", the count stays the same.
TEST_F(Expressions, RefreshFiresTheFieldFirst) {
    CountingHandler counter;
    DataField* score = pool->getField("score", 0, 0);
    score->registerHandler(&counter);
    const int before = counter.calls;
    DataExpression e;
    e.setHostField(pool, nullptr);
    e.parse("$(REFRESH) $(score)");
    EXPECT_STREQ(e.evaluate(0), " 5");
    EXPECT_EQ(counter.calls, before + 1);
    e.parse("$(REFRESH)$(score)");
    e.evaluate(0);
    EXPECT_EQ(counter.calls, before + 1);
    // The operand is the second word from $(REFRESH) on.
    e.parse("$(REFRESH)$(far) $(score)");
    EXPECT_STREQ(e.evaluate(0), "R 5");
    EXPECT_EQ(counter.calls, before + 2);
    // The qualified call uses DataField's own unregisterHandler, with no virtual dispatch.
    score->DataField::unregisterHandler(&counter);
}

// A handler that throws once when told of its field.
struct ThrowOnce : DataHandler {
    ThrowOnce() : DataHandler("throw") {}
    void onChange(DataField&, bool) override { told(); }
    void onChange(DataField&, bool, int, int) override { told(); }
    // Throws on the first call after being armed and then disarms, so each later call only counts.
    void told() {
        ++calls;
        if (armed) {
            armed = false;
            throw std::runtime_error("handler");
        }
    }
    bool armed = false;
    int calls = 0;
};

// The first evaluation lets the handler's exception through. The second must still refresh (2
// calls in all) and return " 5", so a throw must not leave the refresh unable to run again.
TEST_F(Expressions, RefreshStillWorksAfterAHandlerThrew) {
    DataField* score = pool->getField("score", 0, 0);
    ThrowOnce handler;
    score->registerHandler(&handler);
    // The count is reset after registering, so only the expression's refreshes are counted.
    handler.calls = 0;
    handler.armed = true;
    DataExpression e;
    e.setHostField(pool, nullptr);
    e.parse("$(REFRESH) $(score)");
    EXPECT_THROW(e.evaluate(0), std::runtime_error);
    EXPECT_STREQ(e.evaluate(0), " 5");
    EXPECT_EQ(handler.calls, 2);
    score->DataField::unregisterHandler(&handler);
}

// A handler that evaluates a refresh of its own field while being told of it.
struct SelfRefresh : DataHandler {
    SelfRefresh() : DataHandler("self") {}
    void onChange(DataField&, bool) override {
        // The cap at 50 turns runaway recursion into a count the test can see, instead of a stack
        // overflow.
        if (++calls < 50) expression->evaluate(0);
    }
    DataExpression* expression = nullptr;
    int calls = 0;
};

TEST_F(Expressions, RefreshDuringItsOwnDeliveryDoesNotRecurse) {
    DataField* loop = findOrCreateValue(pool, "loop");
    DataExpression e;
    e.setHostField(pool, nullptr);
    e.parse("$(REFRESH) $(loop)");
    SelfRefresh handler;
    handler.expression = &e;
    loop->registerHandler(&handler);
    handler.calls = 0;
    loop->setData("1");
    // The write, then one refresh from the expression; the refresh's own
    // evaluation does not refresh again.
    EXPECT_EQ(handler.calls, 2);
    loop->DataField::unregisterHandler(&handler);
}

// The static form replaces each "name==command" with "name=answer" and ends every statement with
// ";". It returns an empty string for null text. Each of the two non-null calls sends its GET
// once.
TEST_F(Expressions, HostQueriesInText) {
    EXPECT_STREQ(DataExpression::evaluate_Kestra_Cmds("a==0 MAIN*X GET;b=2", &logSender), "a=ans;b=2");
    EXPECT_STREQ(DataExpression::evaluate_Kestra_Cmds("a==0 MAIN*X GET", &logSender), "a=ans;");
    EXPECT_STREQ(DataExpression::evaluate_Kestra_Cmds(nullptr, &logSender), "");
    EXPECT_EQ(g_commands, (std::vector<std::string>{"0 MAIN*X GET", "0 MAIN*X GET"}));
}

// 120 segments go in, parse keeps kMaxSegments of them, and evaluation gives exactly 100 "5"s.
TEST_F(Expressions, MoreThanAHundredSegmentsAreIgnored) {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "$(score)";
    DataExpression e;
    e.setHostField(pool, nullptr);
    e.parse(text.c_str());
    EXPECT_EQ(e.getCount(), DataExpression::kMaxSegments);
    EXPECT_EQ(std::string(e.evaluate(0)), std::string(100, '5'));
}

// findOrCreateValue makes a DataValue at the path, with a DUMMY handler on it and on the new
// parent "out". It returns an existing field rather than a second one. A bracketed path, an empty
// path or a null pool gives nullptr.
TEST_F(Expressions, FindOrCreateValue) {
    DataField* made = findOrCreateValue(pool, "out/res");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getTypeName(), "DataValue");
    EXPECT_NE(made->getHandlerByName("DUMMY"), nullptr);
    EXPECT_NE(pool->getField("out", 0, 0)->getHandlerByName("DUMMY"), nullptr);
    EXPECT_EQ(findOrCreateValue(pool, "out/res"), made);
    EXPECT_EQ(findOrCreateValue(pool, "score"), pool->getField("score", 0, 0));
    EXPECT_EQ(findOrCreateValue(pool, "bad[1]"), nullptr);
    EXPECT_EQ(findOrCreateValue(pool, ""), nullptr);
    EXPECT_EQ(findOrCreateValue(nullptr, "x"), nullptr);
}

}  // namespace
