#pragma once
// The edits FeedText makes to a value before it shows it: trim filter, prefix
// and suffix, escaped line ends, escaped quotes, case conversion. Pure
// functions over a workspace, so they run without a host.

#include <cstddef>
#include <memory>
#include <vector>

#include "fontis_shared/TrimOptions.h"

namespace feedtext {

enum ConvertCaseMode : int { kCaseNone = 0, kCaseLower = 1, kCaseUpper = 2, kCaseWord = 3, kCaseSentence = 4 };

struct TextEdits {
    const char* prefix = nullptr;  // null counts as ""
    const char* suffix = nullptr;
    bool trim = false;
    fontis::TrimOptions trimOptions;
    bool replaceEOL = false;
    bool replaceQuotation = false;
    int convertCase = kCaseNone;
    bool useUnicode = false;
};

// Case mapping of one 16-bit character in place; true when the table had an
// entry. Characters without one fall back to the ASCII rule, so a missing or
// partial case table never leaves plain letters unconverted.
struct CaseMap {
    bool (*toUpper)(char16_t*) = nullptr;
    bool (*toLower)(char16_t*) = nullptr;
};

// The library's case table (read on first use).
CaseMap libraryCaseMap();

// The working buffers that all instances of the plug-in share (one value is
// edited at a time, on the host's plug-in thread). Steady values of similar
// size allocate nothing.
class TextWorkspace {
public:
    static constexpr std::size_t kInitialSize = 2048;

    // Room for a text of `length` bytes and its terminator. The buffer is
    // created with kInitialSize bytes and replaced, when length >= its size,
    // by one of length * 1.2 + 2 bytes; it never shrinks. Growing drops the
    // old content.
    char* reserve(std::size_t length);
    char* data() { return m_text.get(); }
    std::size_t size() const { return m_size; }

    std::vector<char16_t>& units() { return m_units; }

private:
    std::unique_ptr<char[]> m_text;
    std::size_t m_size = 0;
    std::vector<char16_t> m_units;
};

// Runs the edits on `value` (null counts as ""). Returns `value` itself when
// no edit was asked for, else a text in the workspace, valid until the next
// call.
const char* editText(const char* value, const TextEdits& edits, TextWorkspace& work, const CaseMap& caseMap);

// `text` cut to at most `limit` bytes on a character boundary: `text` itself
// when it fits, else a text in the workspace.
const char* fitText(const char* text, std::size_t limit, TextWorkspace& work);

// The single steps, in place.
// Every backslash followed by 'n' becomes CR LF.
void replaceEscapedLineEnds(char* text);
// Every backslash followed by a double quote is removed.
void replaceEscapedQuotes(char* text);
// ASCII letters only; every other byte stays.
void convertCaseBytes(char* text, std::size_t length, int mode);
void convertCaseUnits(char16_t* units, std::size_t count, int mode, const CaseMap& caseMap);

}  // namespace feedtext
