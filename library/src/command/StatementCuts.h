// The statements of a whole command text, copied and cut in one walk (as
// fontis_cmd::forEachStatement cuts them), with the deepest nesting of braces met on
// the way: a text can be refused for its depth before any of its statements runs.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace fontis_cmd {

class StatementCuts {
public:
    explicit StatementCuts(const char* text);  // text must not be null
    // The same cut made a character at a time, without block reads: what a processor
    // without them runs, and the reference the block scan is held to.
    struct ByCharacters {};
    StatementCuts(const char* text, ByCharacters);
    StatementCuts(const StatementCuts&) = delete;
    StatementCuts& operator=(const StatementCuts&) = delete;

    int deepest() const { return m_deepest; }
    // The copy of the text that the statements point into, cut where they end.
    const char* copy() const { return m_onHeap ? m_onHeap.get() : m_onStack; }
    // run(statement, equals) for each statement that is not empty, in order: statement
    // from its first character that is not white space, equals its first "=" or null.
    template <typename F>
    void forEach(F run) const {
        for (std::size_t i = 0; i < m_count && i < kInline; ++i) run(m_first[i].text, m_first[i].equals);
        for (const Statement& s : m_more) run(s.text, s.equals);
    }

private:
    struct Statement {
        char* text;
        char* equals;
    };
    void add(char* start, char* equals);
    void copyToHeap(const char* text, std::size_t length);
    void cutByCharacters(char* text);
    // Cuts text, whose steering characters marksOf(block) gives a block at a time.
    template <typename Marks>
    void cutMarked(char* text, std::size_t blocks, Marks marksOf);

    // Texts are read in blocks of this many bytes; a copy ends in as many more, so that
    // a block read at any of its characters stays inside it.
    static constexpr std::size_t kBlock = 16;
    static constexpr std::size_t kOnStack = 256;
    static constexpr std::size_t kInline = 16;  // most texts hold a statement or a few
    char m_onStack[kOnStack + kBlock];
    std::unique_ptr<char[]> m_onHeap;
    Statement m_first[kInline];
    std::size_t m_count = 0;
    std::vector<Statement> m_more;
    int m_deepest = 0;
};

}  // namespace fontis_cmd
