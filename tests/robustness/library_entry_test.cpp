// Hostile texts straight into the library's entry points on a pool with typed
// objects, arrays, keyed tables and watched fields: assignments, copies, links,
// clears and data requests; then into expressions with hostile templates and
// field values. Nothing may crash or corrupt memory, values from the pool never
// become host commands, and the pool still answers afterwards.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fontis/DataExpression.h"
#include "fontis/DataHandler.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataPrintf.h"
#include "fontis/FeedObject.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis/PoolDump.h"
#include "hostile_text.h"
#include "robustness_support.h"
#include "test_support/hostile_query.h"

namespace {

// Each step's texts depend only on the seed and the draws before it, so a smaller count replays a
// prefix of the same run.
constexpr int kCommandSteps = 3000;
constexpr int kExpressionSteps = 3000;

// The library's messages are counted, not printed: thousands of refusals.
long g_printed = 0;
// Matches the (format, va_list) shape that DataSetVPrintfFunction installs; it never reads the
// arguments and returns 0.
int countPrintf(const char*, va_list) {
    ++g_printed;
    return 0;
}

std::vector<std::string> g_commands;
// Records every command and always returns 1, answering through *answer.
int logSender(const char* command, const char** answer) {
    g_commands.push_back(command);
    // The answer text is static, so the pointer handed out stays valid after return until the next
    // call overwrites it.
    static std::string text;
    // Every third recorded command (sizes 3, 6, 9, ...) gets an answer shaped like a host command
    // plus an assignment. Any command this caused would also pass through here and be recorded.
    text = g_commands.size() % 3 == 0 ? "0 MAIN*EVIL SET 1;x=1" : "ans";
    *answer = text.c_str();
    return 1;
}

// Counts notices and reads the field's text on each, as a plug-in would.
struct ReadingHandler : DataHandler {
    ReadingHandler() : DataHandler("robust") {}
    void onChange(DataField& f, bool) override { read(f); }
    void onChange(DataField& f, bool, int, int) override { read(f); }
    void read(DataField& f) {
        ++calls;
        // Data entry 0 may be absent; its size is added only when getData returns a value.
        if (std::string* v = f.getData(0)) length += v->size();
    }
    long calls = 0;
    std::size_t length = 0;
};

class HostileLibrary : public ::testing::Test {
protected:
    // Runs once for the suite, writing the types file first so it exists before the library reads
    // object types.
    static void SetUpTestSuite() {
        robustness::writeObjectTypes();
        DataSetVPrintfFunction(countPrintf);
        FeedObject::init();
    }
    void SetUp() override {
        // Values, structures, objects, an array of objects and a keyed table.
        pool = new Fontis("Fontis");
        // A fresh pool per test, with a scalar, nested structures, a three-element Team array, a
        // Team object and a keyed table of Teams. ASSERT_NE ends SetUp at the first path that
        // yields no field.
        for (const char* typed : {"string:x", "node:s/string:a", "node:s/node:t/string:u", "Team[3]:arr", "Team:obj",
                                  "DataHashTable:tbl:Team"})
            ASSERT_NE(pool->getField(typed, 0, 1), nullptr) << typed;
        pool->getField("x", 0, 0)->setSize(4);
        auto* tbl = dynamic_cast<DataHashTable*>(pool->getField("tbl", 0, 0));
        ASSERT_NE(tbl, nullptr);
        // The keys make paths like tbl[k2]/score exist for the watched fields below.
        for (const char* key : {"k1", "k2"}) tbl->newObject(key);
        for (const char* path : {"x", "s/a", "s/t/u", "arr[2]/score", "tbl[k2]/score", "obj/name"}) {
            DataField* f = pool->getField(path, 0, 0);
            ASSERT_NE(f, nullptr) << path;
            // The fixture owns each handler through unique_ptr; the field gets only the raw
            // pointer.
            handlers.push_back(std::make_unique<ReadingHandler>());
            f->registerHandler(handlers.back().get());
        }
    }
    void TearDown() override {
        // Handlers are unregistered while the pool still exists, and only those that still report
        // a field.
        for (auto& h : handlers)
            if (h->getField()) h->getField()->DataField::unregisterHandler(h.get());
        pool->deleteChildren();
        delete pool;
    }

    Fontis* pool = nullptr;
    std::vector<std::unique_ptr<ReadingHandler>> handlers;
};

TEST_F(HostileLibrary, CommandEntryPoints) {
    const std::uint64_t seed = robustness::beginScenario("commands", robustness::seed());
    SCOPED_TRACE(robustness::seedNote(seed));
    robustness::HostileText gen(seed);
    // These are the fixture's fields and the Team and Player members, so most generated paths
    // reach real fields.
    gen.setNames({"x", "s", "a", "t", "u", "arr", "tbl", "obj", "score", "name", "k1", "k2", "players"});

    for (int step = 0; step < kCommandSteps; ++step) {
        // Bands: 0-44 parseCommand (3 % of those a 1000..200999-byte value), 45-59 copy, 60-74
        // link, 75-81 clear, 82-99 dumps and data requests.
        const int kind = static_cast<int>(gen.below(100));
        std::string text;
        if (kind < 45) {
            text = gen.percent(3) ? gen.longValue(1000 + gen.below(200000)) : gen.message();
            // Records the text so a sanitizer stop prints it; the letter marks the entry point.
            robustness::beginStep(step, "A " + text);
            // The second argument is -1, 0 or 1.
            pool->parseCommand(text.c_str(), static_cast<int>(gen.below(3)) - 1);
        } else if (kind < 60) {
            text = gen.pairs();
            robustness::beginStep(step, "C " + text);
            pool->parseCopyCommand(text.c_str());
        } else if (kind < 75) {
            text = gen.pairs();
            robustness::beginStep(step, "L " + text);
            pool->parseLinkCommand(text.c_str());
        } else if (kind < 82) {
            text = gen.request();
            robustness::beginStep(step, "X " + text);
            pool->executeClearCommand(text.c_str());
        } else {
            text = gen.request();
            robustness::beginStep(step, "R " + text);
            std::ostringstream out;
            pool->dumpData(text.c_str(), static_cast<int>(gen.below(3)) - 1, out);
            if (gen.percent(5)) {
                DataField* f = pool->getField(gen.path().c_str(), 0, 0);
                pool->dumpSpec(out, f);
                if (f) f->dumpXML(out);
            }
            char small[16];
            // Copies into a 16-byte buffer. The copy must end within the buffer, and the return
            // value must be the full answer length, the same as DataRequestText's size. For
            // example, a 40-byte answer returns 40 and leaves at most 15 characters in small.
            const std::size_t full = DataRequestCopy(pool, text.c_str(), small, sizeof small);
            EXPECT_LT(std::strlen(small), sizeof small);
            EXPECT_EQ(full, DataRequestText(pool, text.c_str()).size());
        }
    }

    // Still a working pool: whole dumps run, a plain write lands and is read back.
    robustness::beginStep(kCommandSteps, "(checks)");
    std::ostringstream whole;
    pool->dump(whole, -1, -1, 1);
    pool->dumpXML(whole);
    // A new string field written with its type prefix must read back in request form.
    pool->parseCommand("string:probe=ok;", 0);
    EXPECT_EQ(DataRequestText(pool, "probe"), "probe=ok;\n");
    // Arrays at the object limit and one past it, then a link text over the whole pool.
    pool->parseCommand("Team[10000]:edge/name=e; Team[10001]:over/name=o;", 0);
    int size = 0;
    EXPECT_TRUE(pool->getFieldSize("edge", &size));
    EXPECT_EQ(size, 10000);
    EXPECT_EQ(pool->getField("over", 0, 0), nullptr);
    // Links the last element to probe, so edge[9999]/name reads probe's value "ok".
    pool->parseLinkCommand("edge[9999]/name = probe");
    EXPECT_EQ(DataRequestText(pool, "edge[9999]/name"), "name=ok;\n");
}

TEST_F(HostileLibrary, ExpressionsWithHostileTemplatesAndValues) {
    const std::uint64_t seed = robustness::beginScenario("expressions", robustness::seed());
    SCOPED_TRACE(robustness::seedNote(seed));
    // The xor gives this scenario its own stream for the same recorded seed; replaying with
    // FONTIS_FUZZ_SEED applies it again.
    robustness::HostileText gen(seed ^ 0xE7u);
    gen.setNames({"x", "s", "a", "u", "arr", "tbl", "obj", "v", "w", "score", "list", "INDEX", "PARENT", "FIELD_NAME",
                  "FIELD_DATA", "PARENT_NAME", "REFRESH", "CONTAINER", "missing"});
    // Each variable starts as "-", so $(v), $(w), $(score) and $(list) resolve before any value is
    // written.
    for (const char* name : {"v", "w", "score", "list"}) findOrCreateValue(pool, name)->setData("-");
    DataField* host = pool->getField("s/a", 0, 0);
    test_support::HostileQuery query;

    for (int step = 0; step < kExpressionSteps; ++step) {
        // Values first: anything the network could have written.
        for (int i = static_cast<int>(gen.below(3)); i > 0; --i) {
            // 0..2 writes per step; 20 % of them store host-command text, which templates then
            // read through $(v) and $(w).
            const std::string value = gen.percent(20) ? gen.hostCommand() : gen.value();
            pool->getField(gen.percent(50) ? "v" : "w", 0, 0)->setData(value.c_str());
        }
        std::string tmpl;
        for (std::size_t n = 1 + gen.below(6); n > 0; --n) {
            // Each of cases 0..5 has one chance in eight; a plain word takes the remaining two.
            switch (gen.below(8)) {
                case 0:
                    tmpl += "$(" + gen.name() + ")";
                    break;
                case 1:
                    tmpl += "$(" + gen.name() + gen.index() + ")";
                    break;
                case 2:
                    tmpl += gen.pickText({"$(", ")", "$($(v))", "$(REFRESH) $(v)", "$()", "$( v w )"});
                    break;
                case 3:
                    tmpl += gen.statement();
                    break;
                case 4:
                    tmpl += gen.separator();
                    break;
                case 5:
                    tmpl += gen.pickText({"0 ", "==0 MAIN*X GET", "C w=v", "L w=v", "a==", "==0 "});
                    break;
                default:
                    tmpl += gen.word();
                    break;
            }
        }
        if (gen.percent(2)) tmpl += std::string(9000, 'e');
        // -1..2, and 3 % of the time a billion is added.
        const int index = static_cast<int>(gen.below(4)) - 1 + (gen.percent(3) ? 1000000000 : 0);
        robustness::beginStep(step, tmpl);

        DataExpression e;
        e.setHostField(pool, gen.percent(50) ? host : nullptr);
        e.registerVariableQuery(&query);
        e.parse(tmpl.c_str());
        // Holds however long or broken the template is.
        EXPECT_LE(e.getCount(), DataExpression::kMaxSegments);
        // Evaluating reads, and reads alike twice.
        const std::string evaluated = e.evaluate(index);
        EXPECT_EQ(evaluated, e.evaluate(index)) << tmpl;
        // Only this step's commands are checked.
        g_commands.clear();
        // A template without a '0' has no host command and no host query of its
        // own: whatever the values hold, nothing reaches the host.
        const bool authorCommands = tmpl.find('0') != std::string::npos;
        // One third each: execution with logSender as sender, execution without one, and the
        // static command pass over the raw template.
        switch (gen.below(3)) {
            case 0:
                e.executeExtended(pool, &logSender, index);
                break;
            case 1:
                e.execute(index);
                break;
            default:
                DataExpression::evaluate_Kestra_Cmds(tmpl.c_str(), &logSender);
                break;
        }
        if (!authorCommands) {
            // The streamed message is built only on failure, when g_commands is non-empty, so
            // front() has an element.
            EXPECT_TRUE(g_commands.empty()) << tmpl << " sent " << g_commands.front();
        }
    }
    robustness::beginStep(kExpressionSteps, "(checks)");
    DataExpression e;
    e.setHostField(pool, nullptr);
    pool->parseCommand("score=12;", 0);
    // After score=12, "<$(score)>" must evaluate to "<12>".
    e.parse("<$(score)>");
    EXPECT_STREQ(e.evaluate(0), "<12>");
}

}  // namespace
