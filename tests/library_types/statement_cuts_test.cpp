// The one-pass cut of a command text into statements: the walk a character at a
// time (what a processor without block reads runs) and the block scan give the
// statements the command language defines, alike for short texts and for long
// ones that are copied elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/statement_cuts.h"

namespace {

using test_support::Cut;

struct Expected {
    std::string text;
    long equals;
};

Cut expectedCut(const std::string& copy, const std::vector<Expected>& statements, int deepest) {
    Cut cut;
    cut.deepest = deepest;
    std::size_t from = 0;
    for (const Expected& e : statements) {
        from = copy.find(e.text, from);
        cut.statements.push_back({static_cast<long>(from), e.text, e.equals});
        from += e.text.size();
    }
    return cut;
}

TEST(StatementCuts, ByCharactersAndByBlocksCutAsTheLanguageSays) {
    const std::string lead(300, ' ');  // copied to the heap, read past the first blocks
    const struct {
        std::string text;
        std::vector<Expected> statements;
        int deepest;
    } cases[] = {
        {"x=1;y=2;", {{"x=1", 1}, {"y=2", 1}}, 0},
        {"  ;; x = 5 ;\t\n y=a=b", {{"x = 5 ", 2}, {"y=a=b", 1}}, 0},
        {"no equals;at all", {{"no equals", -1}, {"at all", -1}}, 0},
        // A ";" inside a quoted stretch or braces does not cut; three quotes are a
        // pair and one character.
        {"x = \"\"a;b\"\";y=1", {{"x = \"\"a;b\"\"", 2}, {"y=1", 1}}, 0},
        {"x=\"\"\"a;b\"\"\";y", {{"x=\"\"\"a;b\"\"\"", 1}, {"y", -1}}, 0},
        {"x=\"a;b\";y", {{"x=\"a", 1}, {"b\"", -1}, {"y", -1}}, 0},
        {"s = {a=1;t={u=2}};x=3", {{"s = {a=1;t={u=2}}", 2}, {"x=3", 1}}, 2},
        // Braces inside a quoted stretch do not count.
        {"x=\"\"{{{\"\";y=2", {{"x=\"\"{{{\"\"", 1}, {"y=2", 1}}, 0},
        // A "}" without its "{" leaves the rest uncut.
        {"}x=1;y=2", {{"}x=1;y=2", 2}}, 0},
        {"x={a=1;b=2", {{"x={a=1;b=2", 1}}, 1},
        // "=" after a quote pair, and a pair across a block's end.
        {std::string(14, 'p') + "=\"\";\"\";q=1", {{std::string(14, 'p') + "=\"\";\"\"", 14}, {"q=1", 1}}, 0},
        {std::string(15, 'p') + "=\"\";\"\";q=1", {{std::string(15, 'p') + "=\"\";\"\"", 15}, {"q=1", 1}}, 0},
        {"s=" + std::string(70, '{') + std::string(70, '}'),
         {{"s=" + std::string(70, '{') + std::string(70, '}'), 1}},
         70},
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        for (const std::string& text : {c.text, lead + c.text}) {
            const Cut expected = expectedCut(text, c.statements, c.deepest);
            const Cut byCharacters = test_support::characterCut(text.c_str());
            EXPECT_EQ(byCharacters, expected) << '"' << text << '"';
            EXPECT_EQ(test_support::blockCut(text.c_str()), byCharacters) << '"' << text << '"';
        }
    }
}

// Every steering character at every place of a block, and a text ending at every
// place: the two cuts agree.
TEST(StatementCuts, ByBlocksAgreesWithByCharactersAtEveryPlace) {
    for (const char* steering : {";", "=", "\"\"", "{", "}", "\"", "\"\"\""})
        for (std::size_t at = 0; at < 40; ++at)
            for (std::size_t after : {0, 1, 5, 17, 250}) {
                const std::string text =
                    std::string(at, 'a') + steering + "x=1;" + std::string(after, 'b') + "{y=\"\";\"\"}";
                EXPECT_EQ(test_support::blockCut(text.c_str()), test_support::characterCut(text.c_str()))
                    << '"' << text << '"';
            }
}

}  // namespace
