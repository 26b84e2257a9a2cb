#include "tables/ConversionMisses.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>

#include "core/Report.h"
#include "fontis/HandlerPlace.h"
#include "fontisbase/ShownText.h"
#include "tables/TextLines.h"

namespace fontis::detail {

namespace {

// A sender may send any number of distinct values: what was said is kept for
// this many, each by at most kMaxKeptValue bytes of its value.
constexpr std::size_t kMaxSaid = 256;
constexpr std::size_t kMaxKeptValue = 200;
constexpr std::size_t kMaxTablesNamed = 10;

struct Said {
    std::unordered_set<std::string> misses;  // table name, NUL, value
    bool fullSaid = false;
};

Said& said() {
    static Said s;
    return s;
}

std::string quoted(const std::string& text) { return "\"" + fontis::shownText(text, 80) + "\""; }

bool sameButCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// What the table lacks the value for, and what it holds instead when a key
// differs from the value in upper and lower case only.
std::string noEntry(const ConvTables::Table& table, const std::string& name, const std::string& value) {
    std::string line = "the conversion table " + quoted(name) + " holds no " + quoted(value) +
                       " and no \"__DEFAULT__\", so the plug-in gets the empty text";
    for (const auto& [key, converted] : table)
        if (sameButCase(key, value))
            return line + "; keys compare with upper and lower case apart, and it holds " + quoted(key);
    return line;
}

std::string noTable(const ConvTables& tables, const std::string& name) {
    const std::vector<std::string> names = tables.getTableNames();
    std::string read;
    for (std::size_t i = 0; i < names.size() && i < kMaxTablesNamed; ++i) read += (i ? ", " : "") + quoted(names[i]);
    if (names.size() > kMaxTablesNamed) read += " and " + std::to_string(names.size() - kMaxTablesNamed) + " more";
    return "no conversion table is named " + quoted(name) + " (" +
           (names.empty() ? std::string("no table was read") : "the tables read: " + read) +
           "), so the plug-in gets the empty text for every value";
}

}  // namespace

void sayConversionMiss(IDataHandler& owner, const ConvTables& tables, const char* tableName, const char* value,
                       ConvTables::Source source) {
    if (source != ConvTables::Source::NoEntry && source != ConvTables::Source::NoTable) return;
    const std::string name = fontis_text::trimBlanks(tableName ? tableName : "");
    // A missing table is said once for all its values.
    std::string shown = source == ConvTables::Source::NoTable ? "" : fontis_text::trimBlanks(value ? value : "");
    // A field that holds nothing yet is no value that the table lacks.
    if (source == ConvTables::Source::NoEntry && shown.empty()) return;
    if (shown.size() > kMaxKeptValue) shown.resize(kMaxKeptValue);
    Said& s = said();
    std::string key = name + '\0' + shown;
    if (s.misses.count(key) != 0) return;
    if (s.misses.size() >= kMaxSaid) {
        if (!s.fullSaid)
            report(
                "more values that conversion tables lack are not said (%zu were; the tables read again are "
                "said anew)",
                kMaxSaid);
        s.fullSaid = true;
        return;
    }
    s.misses.insert(std::move(key));
    const ConvTables::Table* table = tables.getTable(name);
    const std::string why = table ? noEntry(*table, name, shown) : noTable(tables, name);
    report("%s: %s", handlerPlace(owner).c_str(), why.c_str());
}

void forgetConversionMisses() { said() = Said{}; }

}  // namespace fontis::detail
