// The pool command language: one fixture pool, one table of statements.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "TestSupport.h"
#include "fontis/CommandDiagnostics.h"
#include "fontis/DataHashTable.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis/Limits.h"
#include "fontis/PoolDump.h"

using test_support::RecordingHandler;
using Events = std::vector<std::string>;

namespace {

class Commands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test_support::readTypes("types.ft", "Team = { string name; string score=0; };\nPlayer = { string name; };\n");
    }

    // x: four elements; s: {a, t{u}}; arr: three Team objects; tbl: Team objects k1, k2.
    void SetUp() override {
        DataBaseType::setIndent(0);
        pool = new Fontis("Fontis");
        pool->getField("string:x", 0, 1)->setSize(4);
        pool->getField("node:s/string:a", 0, 1);
        pool->getField("node:s/node:t/string:u", 0, 1);
        pool->getField("Team[3]:arr", 0, 1);
        pool->getField("Team:obj", 0, 1);
        auto* tbl = dynamic_cast<DataHashTable*>(pool->getField("DataHashTable:tbl:Team", 0, 1));
        tbl->newObject("k1");
        tbl->newObject("k2");
        pool->parseCommand("x[0-3] = p,q,r,s; s = {a=A;t={u=U}}; tbl[k1] = {{score=K}}", 0);
        watch("x", "x");
        watch("a", "s/a");
        watch("u", "s/t/u");
        watch("sc", "arr[2]/score");
        watch("k2", "tbl[k2]/score");
        log.clear();
    }
    void TearDown() override {
        for (auto& h : handlers)
            if (h->getField()) h->getField()->DataField::unregisterHandler(h.get());
        pool->deleteChildren();
        delete pool;
    }
    void watch(const char* name, const char* path) {
        handlers.push_back(std::make_unique<RecordingHandler>(name, &log));
        pool->getField(path, 0, 1)->registerHandler(handlers.back().get());
    }
    void run(char kind, const char* text) {
        switch (kind) {
            case 'A':
                pool->parseCommand(text, 0);
                break;
            case 'C':
                pool->parseCopyCommand(text);
                break;
            case 'L':
                pool->parseLinkCommand(text);
                break;
            case 'X':
                pool->executeClearCommand(text);
                break;
        }
    }
    std::string request(const char* names) { return DataRequestText(pool, names); }
    // Runs an assignment text and gives the lines of its statements that changed nothing.
    std::vector<std::string> runReported(const char* text) {
        std::vector<std::string> said;
        const fontis::SkippedStatementReport report([&](const std::string& line) { said.push_back(line); });
        run('A', text);
        return said;
    }
    // One line with the reason `why` (after "changed nothing: "), or none when why is null.
    static void expectSaid(const std::vector<std::string>& said, const char* why, const char* text) {
        if (why) {
            ASSERT_EQ(said.size(), 1u) << text;
            EXPECT_NE(said[0].find(std::string("changed nothing: ") + why), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << text << ": " << (said.empty() ? "" : said[0]);
        }
    }

    Fontis* pool = nullptr;
    Events log;
    std::vector<std::unique_ptr<RecordingHandler>> handlers;
};

struct Case {
    char kind;  // A assignment, C copy, L link, X clear
    const char* text;
    const char* request;
    const char* answer;
    Events events;
};

const Case kCases[] = {
    {'A', "x = 5 ", "x", "x[0-3]=5 ,q,r,s;\n", {"x:x+"}},
    {'A', "x = \"\"a,b;c\"\"", "x", "x[0-3]=a,b;c,q,r,s;\n", {"x:x+"}},
    {'A', "x = a,b", "x", "x[0-3]=a,q,r,s;\n", {"x:x+"}},
    {'A', "x[0-3] = a,b", "x", "x[0-3]=a,b,b,b;\n", {"x:x+[0-3]"}},
    {'A', "x[0,2] = a,b", "x", "x[0-3]=a,q,b,s;\n", {"x:x+[0-0]", "x:x+[2-2]"}},
    {'A', "x[0-1] = a, b", "x", "x[0-3]=a, b,r,s;\n", {"x:x+[0-1]"}},
    {'A', "x[5] = a", "x", "x[0-3]=p,q,r,s;\n", {}},
    {'A', "x[3-1] = a", "x", "x[0-3]=p,q,r,s;\n", {"x:x+[3-3]"}},
    // An index beyond the value uses up its item; the next piece takes the next one.
    {'A', "x[9,1] = a,b", "x", "x[0-3]=p,b,r,s;\n", {"x:x+[1-1]"}},
    {'A', "x[99999999999,0] = a,b", "x", "x[0-3]=b,q,r,s;\n", {"x:x+[0-0]"}},
    {'A', "x=1;;s/a=2;", "x;s/a", "x[0-3]=1,q,r,s;\na=2;\n", {"x:x+", "a:a+"}},
    {'A', "nothing here", "x", "x[0-3]=p,q,r,s;\n", {}},
    {'A', "s = {a=1;t={u=2}}", "s/a;s/t/u", "a=1;\nu=2;\n", {"a:a+", "u:u+"}},
    // A ranged structure write keeps nested braces whole.
    {'A', "s[0] = {a={b=1};t={u=3}}", "s/a;s/t/u", "a={b=1};\nu=3;\n", {"a:a+", "u:u+"}},
    {'A', "arr[2] = {{score=9}}", "arr[2]/score;arr[0]/score", "score=9;\nscore=0;\n", {"sc:score+"}},
    {'A', "arr[2] = {score=9}", "arr[2]/score;arr[0]/score", "score=0;\nscore=0;\n", {}},
    {'A',
     "arr = {{score=1},{score=2}}",
     "arr[0]/score;arr[1]/score;arr[2]/score",
     "score=1;\nscore=2;\nscore=0;\n",
     {}},
    // An element index beyond the array uses up its item.
    {'A', "arr[5,2] = {{score=7},{score=8}}", "arr[2]/score", "score=8;\n", {"sc:score+"}},
    {'A', "arr[0-9] = {{score=1},{score=2},{score=3},{score=4}}", "arr[2]/score", "score=3;\n", {"sc:score+"}},
    // A key the table lacks gets an object of its own.
    {'A',
     "tbl[k1,zz,k2] = {{score=1},{score=2},{score=3}}",
     "tbl[k1]/score;tbl[k2]/score;tbl[zz]/score",
     "score=1;\nscore=3;\nscore=2;\n",
     {"k2:score+"}},
    {'A', "obj[3] = {score=4}", "obj/score", "score=4;\n", {}},
    {'A', "*/score = 5", "arr[0]/score;arr[1]/score;x", "score=5;\nscore=0;\nx[0-3]=p,q,r,s;\n", {}},
    {'A', "* = 0", "x;s/a", "x[0-3]=0,q,r,s;\na=A;\n", {"x:x+"}},
    // A child whose name reads back as a broadcast is left out of broadcasts.
    {'A', "node:string:*z = 1; * = 0; */q = 1", "x;s/a", "x[0-3]=0,q,r,s;\na=A;\n", {"x:x+"}},
    {'C', "x[2-3] = s/a", "x", "x[0-3]=p,q,A,s;\n", {"x:x+[2-2]"}},
    {'C', "x = s/t/u", "x", "x[0-3]=U,q,r,s;\n", {"x:x+[0-0]"}},
    {'C', "arr[0-1] = tbl[k1]", "arr[0]/score;arr[1]/score;arr[2]/score", "score=K;\nscore=K;\nscore=0;\n", {}},
    {'C', "arr[0] = arr[none]", "arr[0]/score", "score=0;\n", {}},
    {'C', "x = s", "x", "x[0-3]=p,q,r,s;\n", {}},
    {'L', "s/a = x", "s/a", "a=p;\n", {"a:a+"}},
    {'L', "arr[2]/score = s/t/u; ~arr[2]/score", "arr[2]/score", "score=U;\n", {"sc:score+"}},
    // Resolving one side retypes the object the other side was found in: nothing is linked or copied.
    {'L', "Player:obj = obj/score", "obj/score;x", "x[0-3]=p,q,r,s;\n", {}},
    {'C', "obj/score = Player:obj", "obj/score;x", "x[0-3]=p,q,r,s;\n", {}},
    {'X',
     "",
     "x;s/a;arr[2]/score",
     "x[0-3]=,,,;\na=;\nscore=;\n",
     {"sc:score+", "a:a+", "u:u+", "k2:score+", "x:x+[0-0]", "x:x+[1-1]", "x:x+[2-2]", "x:x+[3-3]"}},
    {'X',
     "fOnTiS",
     "s/a",
     "a=;\n",
     {"sc:score+", "a:a+", "u:u+", "k2:score+", "x:x+[0-0]", "x:x+[1-1]", "x:x+[2-2]", "x:x+[3-3]"}},
    {'X', "arr[2]", "arr[2]/score;arr[1]/score", "score=;\nscore=0;\n", {"sc:score+"}},
    {'X', "x[1]", "x", "x[0-3]=p,q,r,s;\n", {}},
    {'X', "s/a; tbl[k2]", "s/a;tbl[k1]/score", "a=;\nscore=K;\n", {"a:a+", "k2:score+"}},
};

TEST_F(Commands, StatementTable) {
    for (const Case& c : kCases) {
        TearDown();
        SetUp();
        run(c.kind, c.text);
        EXPECT_EQ(request(c.request), c.answer) << c.kind << ' ' << c.text;
        EXPECT_EQ(log, c.events) << c.kind << ' ' << c.text;
    }
}

TEST_F(Commands, FollowersTakeLaterWritesUntilUnlinked) {
    run('L', "s/a = x");
    log.clear();
    run('A', "x = z");
    EXPECT_EQ(log, (Events{"a:a+", "x:x+"}));  // the follower hears first
    EXPECT_EQ(request("s/a"), "a=z;\n");
    run('L', "~s/a ");
    run('A', "x = w");
    EXPECT_EQ(request("s/a"), "a=z;\n");
    // Links inside arrays go too when a link text starts over.
    run('L', "arr[1]/score = x");
    run('L', "");
    run('A', "x = u");
    EXPECT_EQ(request("arr[1]/score"), "score=w;\n");
    // Every link text starts from no links at all.
    run('L', "s/a = x");
    run('L', "s/t/u = x");
    run('A', "x = v");
    EXPECT_EQ(request("s/a;s/t/u"), "a=u;\nu=v;\n");
}

TEST_F(Commands, StructureFollowersRepeatStatementsFirst) {
    pool->getField("node:s2/string:a", 0, 1);
    auto follower = std::make_unique<RecordingHandler>("b", &log);
    pool->getField("s2/a", 0, 1)->registerHandler(follower.get());
    run('L', "s2 = s");
    EXPECT_EQ(request("s2/a"), "a=A;\n");
    log.clear();
    pool->getField("s", 0, 1);
    dynamic_cast<DataNode*>(pool->getField("s", 0, 1))->parseCommand("a = 5", 0);
    EXPECT_EQ(log, (Events{"b:a+", "a:a+"}));
    EXPECT_EQ(request("s2/a"), "a=5;\n");
    follower->getField()->DataField::unregisterHandler(follower.get());
}

TEST_F(Commands, DeepNestingIsRefusedWhole) {
    const std::string deep = "x = 1; s = " + std::string(70, '{') + std::string(70, '}');
    test_support::printed().clear();
    run('A', deep.c_str());
    EXPECT_EQ(request("x"), "x[0-3]=p,q,r,s;\n");
    EXPECT_TRUE(log.empty());
    EXPECT_NE(test_support::printed().find("nested deeper than 64"), std::string::npos);
    // 61 levels of structures made on the way are fine.
    std::string inner = "string:v=1", path = "s/";
    for (int i = 0; i < 60; ++i) {
        inner = "node:n={" + inner + "}";
        path += "n/";
    }
    run('A', ("s = {" + inner + "}").c_str());
    EXPECT_EQ(request((path + "v").c_str()), "v=1;\n");
}

// A text is read in blocks, and a long one is copied elsewhere than a short one: the
// same statements cut alike wherever they stand, quote pairs and braces included, and
// a text too deep is refused whole wherever its braces lie.
TEST_F(Commands, StatementsCutAlikeWhereverTheyStand) {
    std::vector<std::size_t> leads;
    for (std::size_t lead = 0; lead <= 40; ++lead) leads.push_back(lead);
    for (std::size_t lead : {200, 230, 250, 260, 600}) leads.push_back(lead);
    for (std::size_t lead : leads) {
        TearDown();
        SetUp();
        const std::string blanks(lead, ' ');
        run('A', (blanks + ";x = \"\"a;b\"\"; s = {a=1;t={u=\"\"2;\"\"}};x[1]=q2").c_str());
        EXPECT_EQ(request("x;s/a;s/t/u"), "x[0-3]=a;b,q2,r,s;\na=1;\nu=2;;\n") << lead;
        run('A', (blanks + "x[2] = 1; s = " + std::string(65, '{') + std::string(65, '}')).c_str());
        EXPECT_EQ(request("x"), "x[0-3]=a;b,q2,r,s;\n") << lead;
    }
}

// A text that ends at the end of a page, before a page nobody may read: it is read up
// to its end and not beyond, wherever its last statement starts.
TEST_F(Commands, TextAtTheEndOfAPageIsReadToItsEndOnly) {
    const long page = sysconf(_SC_PAGESIZE);
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* fence = static_cast<char*>(pages) + page;
    ASSERT_EQ(mprotect(fence, page, PROT_NONE), 0);
    for (std::size_t lead = 0; lead < 40; ++lead) {
        const std::string text = std::string(lead, ' ') + "x[3]=e" + std::to_string(lead);
        char* at = fence - text.size() - 1;
        std::memcpy(at, text.c_str(), text.size() + 1);
        run('A', at);
        EXPECT_EQ(request("x"), "x[0-3]=p,q,r,e" + std::to_string(lead) + ";\n") << lead;
    }
    munmap(pages, 2 * page);
}

// A node takes a block in braces. A quoted stretch is text whatever it holds, and so is
// any value that does not open with "{": on a structure, an object, an array, a keyed
// table or an element it changes nothing (its braces would otherwise run as statements
// on the node, and ".." climb out of it), and the console is told why.
TEST_F(Commands, ANodeTakesOnlyABlockInBraces) {
    pool->getField("string:pwn", 0, 1)->setData("-");
    const struct {
        const char* text;
        const char* said;  // the reason reported, or null when the statement lands
        const char* request;
        const char* answer;
    } cases[] = {
        {"s = \"\"{../pwn=escaped;a=1}\"\"", "\"s\" takes a block in braces, not text", "s/a", "a=A;\n"},
        {"s[0] = \"\"{../pwn=escaped;a=1}\"\"", "\"s\" takes a block in braces, not text", "s/a", "a=A;\n"},
        {"s = text{../pwn=escaped;a=1}", "\"s\" takes a block in braces, not text", "s/a", "a=A;\n"},
        {"obj = \"\"{../pwn=escaped;score=1}\"\"", "\"obj\" takes a block in braces, not text", "obj/score",
         "score=0;\n"},
        {"arr = \"\"{{../../pwn=escaped;score=1}}\"\"", "\"arr\" takes a block in braces, not text", "arr[0]/score",
         "score=0;\n"},
        {"arr[0] = \"\"{{score=1}}\"\"", "\"arr\" takes a block in braces, not text", "arr[0]/score", "score=0;\n"},
        {"arr = {\"\"{../pwn=escaped;score=1}\"\"}", "\"Team-#0\" takes a block in braces, not text", "arr[0]/score",
         "score=0;\n"},
        {"tbl[k1] = \"\"{{../pwn=escaped;score=1}}\"\"", "\"tbl\" takes a block in braces, not text", "tbl[k1]/score",
         "score=K;\n"},
        {"tbl[k1] = {\"\"{score=1}\"\"}", "\"Team-#0\" takes a block in braces, not text", "tbl[k1]/score",
         "score=K;\n"},
        // White space before the "{" is no text.
        {"s = \t\n {a=1}", nullptr, "s/a", "a=1;\n"},
        {"s[0] = \n{a=2}", nullptr, "s/a", "a=2;\n"},
        {"arr = { {score=3}, \t{score=4}}", nullptr, "arr[0]/score;arr[1]/score", "score=3;\nscore=4;\n"},
        {"tbl[k1] = {\n{score=5}}", nullptr, "tbl[k1]/score", "score=5;\n"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        pool->getField("string:pwn", 0, 1)->setData("-");
        const std::vector<std::string> said = runReported(c.text);
        EXPECT_EQ(request(c.request), c.answer) << c.text;
        EXPECT_EQ(request("pwn"), "pwn=-;\n") << c.text;
        expectSaid(said, c.said, c.text);
    }
}

// A key the table lacks gets an object of the table's type, as newObject makes
// it, for a block; a key no path names, text, or a typed path that would change
// the table makes none, and the report says why, however the path reaches it.
TEST_F(Commands, AKeyTheTableLacksGetsAnObject) {
    const struct {
        const char* text;
        const char* said;     // the reason, after "changed nothing: "; null when none
        const char* keys;     // the table's keys after it, in order
        const char* request;  // and what it holds
        const char* answer;
    } cases[] = {
        {"tbl[new] = {{score=1}}", nullptr, "k1,k2,new", "tbl[new]/score", "score=1;\n"},
        {"tbl[k1,n2] = {{score=5},{score=6}}", nullptr, "k1,k2,n2", "tbl[k1]/score;tbl[n2]/score",
         "score=5;\nscore=6;\n"},
        {"Team:tbl[n3] = {{score=7}}", nullptr, "k1,k2,n3", "tbl[n3]/score", "score=7;\n"},
        {"tbl[ sp] = {{score=1}}",
         "key \" sp\" has no object in \"tbl\", and none is made: a path names no key "
         "with white space at its ends",
         "k1,k2", "tbl[k1]/score", "score=K;\n"},
        {"tbl[] = {{score=1}}", "key \"\" has no object in \"tbl\", and none is made: an empty key names no object",
         "k1,k2", "tbl[k1]/score", "score=K;\n"},
        {"tbl[t] = {score=1}", "\"tbl[t]\" takes a block in braces, not text", "k1,k2", "tbl[k1]/score", "score=K;\n"},
        {"Player:tbl[t] = {{name=x}}",
         "the keyed table \"tbl\" of Team objects stays as it is: a typed path (\"Player:\") changes no table", "k1,k2",
         "tbl[k1]/score", "score=K;\n"},
        {"string:tbl = 1", "the keyed table \"tbl\" of Team objects stays as it is", "k1,k2", "tbl[k1]/score",
         "score=K;\n"},
        // Reached through ".." or below one of its rows, the table is the same table.
        {"obj/../string:tbl = 1", "the keyed table \"tbl\" of Team objects stays as it is", "k1,k2", "tbl[k1]/score",
         "score=K;\n"},
        {"tbl[k1]/score/x = 1", "\"score\" is a value, which holds no \"x\"", "k1,k2", "tbl[k1]/score", "score=K;\n"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        const std::vector<std::string> said = runReported(c.text);
        auto* tbl = dynamic_cast<DataHashTable*>(pool->getField("tbl", 0, 0));
        ASSERT_NE(tbl, nullptr) << c.text;
        EXPECT_STREQ(tbl->getObjectTypeName(), "Team") << c.text;
        std::string keys;
        for (int i = 0; i < tbl->getNumKeys(); ++i) keys += (i ? "," : "") + std::string(tbl->getObjectKey(i));
        EXPECT_EQ(keys, c.keys) << c.text;
        EXPECT_EQ(tbl->getSize(), tbl->getNumKeys()) << c.text;
        EXPECT_EQ(request(c.request), c.answer) << c.text;
        expectSaid(said, c.said, c.text);
    }
}

// A table makes at most as many objects as an array holds, and says once, while
// it stays full, that it makes no more.
TEST_F(Commands, AFullTableMakesNoMoreObjectsAndSaysItOnce) {
    auto* players = dynamic_cast<DataHashTable*>(pool->getField("DataHashTable:players:Player", 0, 1));
    ASSERT_NE(players, nullptr);
    std::string text;
    for (int i = 0; i < fontis::kMaxArrayCount + 3; ++i) text += "players[p" + std::to_string(i) + "]={{name=n}};";
    test_support::printed().clear();
    run('A', text.c_str());
    EXPECT_EQ(players->getSize(), fontis::kMaxArrayCount);
    EXPECT_EQ(players->getObject("p10002"), nullptr);
    const std::string said =
        "Pool command: the table \"players\" makes no object for the key \"p10000\": "
        "\"players\" holds 10000 objects, the most a table holds (said once while the table "
        "stays so).\n";
    EXPECT_EQ(test_support::printed(), said);
    run('A', "players[q]={{name=n}};");
    EXPECT_EQ(test_support::printed(), said);
}

// A node class of a plug-in's own that overrides executeCommand is handed every
// statement of a text, and a braced text on a field of its class too.
class StatementWatcher : public FeedStructure {
public:
    using FeedStructure::FeedStructure;
    void executeCommand(char* statement, int instance) override {
        seen.emplace_back(statement);
        FeedStructure::executeCommand(statement, instance);
    }
    std::vector<std::string> seen;
};

TEST_F(Commands, ANodeClassOfItsOwnSeesEveryStatement) {
    StatementWatcher node("watched");
    node.getField("string:a", 0, 1);
    node.getField("string:b", 0, 1);
    node.parseCommand(" a = 1; b=2 ;c=3", 0);
    EXPECT_EQ(node.seen, (std::vector<std::string>{"a = 1", "b=2 ", "c=3"}));
    EXPECT_EQ(*node.getField("a", 0, 0)->getData(0), "1");
    EXPECT_EQ(*node.getField("b", 0, 0)->getData(0), "2 ");
    node.deleteChildren();
}

}  // namespace
