#pragma once
// Upper- and lower-case pairs of 16-bit character codes, read from a file in
// the layout of the Unicode character database ("./CapitalUnicodeData.txt").

#include <map>

class CaseTable {
public:
    CaseTable() = default;
    // Reads the file; a missing file leaves both maps empty.
    explicit CaseTable(const char* path);

    bool readFile(const char* path);

    // Convert one character in place; true when the table had an entry.
    // Characters of 0x10000 and above have none.
    bool toUpper(wchar_t* c) const;
    bool toLower(wchar_t* c) const;
    bool toUpper(char16_t* c) const;
    bool toLower(char16_t* c) const;

    std::size_t size() const { return m_lowerToUpper.size(); }

private:
    std::map<char16_t, char16_t> m_lowerToUpper;
    std::map<char16_t, char16_t> m_upperToLower;
};
