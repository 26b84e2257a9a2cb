#include "sql/UnnamedColumns.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <unordered_set>

#include <sqlite3.h>

#include "fontisbase/SecretPolicy.h"
#include "workbook/ExcelSource.h"

namespace feedreader {

namespace {

constexpr std::size_t kTold = 10;             // columns named in the notice
constexpr std::size_t kShownBytes = 80;       // of each name
constexpr std::size_t kFieldsToReadMax = 80;  // the characters "Fields to read" holds
constexpr std::size_t kAliasBytes = 30;       // of a name given with AS

// A column as the query names it: in brackets, or in double quotes when the
// name holds a bracket's end or a '$' (a bracketed name ending in '$' names a
// sheet).
std::string columnReference(std::string_view name) {
    if (name.find_first_of("]$") == std::string_view::npos) return "[" + std::string(name) + "]";
    return quotedName(name);
}

// `text` cut to at most `bytes` where no UTF-8 character is split.
std::string cutWhole(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// A name for the column that a field and a query both take as it stands:
// its letters (UTF-8 ones too), digits and '_'; "F" and the column's place
// among the told ones when none is left, "F" before a leading digit.
std::string aliasFor(std::string_view name, std::size_t place) {
    std::string alias;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '_' || u >= 0x80) alias += c;
    }
    if (alias.empty()) return "F" + std::to_string(place + 1);
    if (std::isdigit(static_cast<unsigned char>(alias[0]))) alias.insert(0, "F");
    // Any name serves: a long one is cut.
    return cutWhole(std::move(alias), kAliasBytes);
}

// A name as the database compares it: case-blind.
std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The names the told columns are read under, as the query writes them: each
// unlike the others and the columns read under their own names (a number
// after a name taken already), a keyword of the query language in double
// quotes.
std::vector<std::string> aliasesFor(const std::vector<std::string>& unnamed, std::size_t told,
                                    const std::vector<std::string>& named) {
    std::unordered_set<std::string> taken;
    for (const std::string& name : named) taken.insert(folded(name));
    std::vector<std::string> written;
    for (std::size_t c = 0; c < told; ++c) {
        const std::string base = aliasFor(unnamed[c], c);
        std::string alias = base;
        // Ends after at most as many numbers as names are taken.
        for (std::size_t n = 2; taken.count(folded(alias)) != 0; ++n) {
            const std::string number = std::to_string(n);
            alias = cutWhole(base, kAliasBytes - number.size()) + number;
        }
        taken.insert(folded(alias));
        const bool keyword = sqlite3_keyword_check(alias.data(), static_cast<int>(alias.size())) != 0;
        written.push_back(keyword ? quotedName(alias) : alias);
    }
    return written;
}

std::string quoted(std::string_view name) { return "\"" + fontis::hiddenFirst(name, kShownBytes) + "\""; }

// A value of Fields to read that reads the told columns under their aliases:
// with the named columns before them when that fits the parameter, else
// those alone; empty when not even they fit.
std::string fieldsToRead(const std::vector<std::string>& unnamed, const std::vector<std::string>& aliases,
                         const std::vector<std::string>& named) {
    const std::size_t told = aliases.size();
    std::string renamed;
    for (std::size_t c = 0; c < told; ++c)
        renamed += (c ? ", " : "") + columnReference(unnamed[c]) + " AS " + aliases[c];
    std::string all;
    for (const std::string& name : named) all += columnReference(name) + ", ";
    all += renamed;
    if (told == unnamed.size() && all.size() <= kFieldsToReadMax) return all;
    return renamed.size() <= kFieldsToReadMax ? renamed : std::string();
}

}  // namespace

std::string unnamedColumnsNotice(const std::vector<std::string>& unnamed, const std::vector<std::string>& named,
                                 bool workbook) {
    if (unnamed.empty()) return {};
    const bool one = unnamed.size() == 1;
    const std::size_t told = std::min(unnamed.size(), kTold);
    std::string out = one ? "the column " : "the columns ";
    for (std::size_t c = 0; c < told; ++c) out += (c ? ", " : "") + quoted(unnamed[c]);
    if (unnamed.size() > told) out += " and " + std::to_string(unnamed.size() - told) + " more";
    out += one ? " gives no field and is not read" : " give no field and are not read";
    out += ": a field name holds no blank, no control character and none of ' \" ; = , { } / [ ] * :. ";
    const std::vector<std::string> aliases = aliasesFor(unnamed, told, named);
    if (!workbook) {
        out += one ? "Give it a name with AS in the query (" : "Give them names with AS in the query (";
        for (std::size_t c = 0; c < told; ++c) out += (c ? ", AS " : "AS ") + aliases[c];
        return out + ")";
    }
    out += one ? "Rename the header in the workbook, or name the column in Fields to read (range)"
               : "Rename the headers in the workbook, or name the columns in Fields to read (range)";
    const std::string value = fieldsToRead(unnamed, aliases, named);
    if (value.empty()) return out + " with AS";
    return out + ", as in \"" + value + "\"";
}

}  // namespace feedreader
