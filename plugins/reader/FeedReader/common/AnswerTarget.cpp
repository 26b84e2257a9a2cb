/*
 * Checks the options that name a pool answer, reads the record count back out of a finished
 * answer, cuts the selected rows to FROM_ROW and NUM_ROWS, and words the error for a KEY that
 * matches none of the records' names.
 */
#include "common/AnswerTarget.h"

#include "common/ReaderText.h"
#include "fontis_shared/PoolText.h"

namespace feedreader {

std::string recordCountName(const ReaderOptions& o) { return o.VARSPREFIX + "READER_NUM_RECORDS"; }

// Reads from the end: ';', digits, '=', the count name, and then a start or ';' with only spaces
// before it. With countName "X_READER_NUM_RECORDS", "T[0]={{1};};X_READER_NUM_RECORDS=3;" gives 3,
// but "...;MYX_READER_NUM_RECORDS=3;" gives nothing, because 'Y' comes before the name.
std::optional<long long> answerRecordCount(std::string_view answer, std::string_view countName) {
    if (countName.empty() || answer.empty() || answer.back() != ';') return std::nullopt;
    std::string_view rest = answer.substr(0, answer.size() - 1);
    // When rest is all digits, npos + 1 wraps to 0, the whole of rest is taken as the number, and
    // the size check below then fails.
    const std::size_t digits = rest.find_last_not_of("0123456789") + 1;
    const std::string_view number = rest.substr(digits);
    rest = rest.substr(0, digits);
    // At most 18 digits keeps n * 10 + digit inside long long, and rest must be longer than the
    // name so it can also hold the '='.
    if (number.empty() || number.size() > 18 || rest.size() <= countName.size() || rest.back() != '=')
        return std::nullopt;
    rest.remove_suffix(1);
    if (rest.substr(rest.size() - countName.size()) != countName) return std::nullopt;
    rest.remove_suffix(countName.size());
    // The count is a statement of its own: at the start or after another's ';'.
    const std::size_t before = rest.find_last_not_of(' ');
    if (before != std::string_view::npos && rest[before] != ';') return std::nullopt;
    long long n = 0;
    for (const char c : number) n = n * 10 + (c - '0');
    return n;
}

bool answerTargetUsable(const ReaderOptions& o, std::string& error) {
    // Mode 4 passes without either name being checked.
    if (o.TGT_MODE == 4) return true;
    // A structure without TABLE is named by each row's key.
    const bool tableOptional = o.TGT_MODE == 2 && o.TABLE.empty();
    if (!tableOptional && !fontis::isPoolPathName(o.TABLE)) {
        error = "Invalid table name \"" + o.TABLE + "\".\n";
        return false;
    }
    // The count name is VARSPREFIX plus a fixed suffix, so checking it checks the prefix in the
    // place it is used.
    if (!fontis::isPoolPathName(recordCountName(o))) {
        error = "Invalid return variables prefix \"" + o.VARSPREFIX + "\".\n";
        return false;
    }
    return true;
}

bool fromRowUsable(const ReaderOptions& o, std::string& error) {
    if (o.FROM_ROW >= 0) return true;
    error += "Invalid FROM_ROW " + std::to_string(o.FROM_ROW) + ".\n";
    return false;
}

// FROM_ROW 2, NUM_ROWS 5 and count 4 give first 2, end 4, n 2. NUM_ROWS of 0 or less gives an
// empty window starting at FROM_ROW.
std::optional<RowWindow> rowWindow(const ReaderOptions& o, long long count) {
    if (o.FROM_ROW >= count) return std::nullopt;
    RowWindow rows;
    rows.first = o.FROM_ROW;
    const long long wanted = o.NUM_ROWS > 0 ? o.NUM_ROWS : 0;
    rows.end = rows.first + wanted < count ? rows.first + wanted : count;
    rows.n = rows.end > rows.first ? rows.end - rows.first : 0;
    return rows;
}

std::string keyNamesText(const std::string& key, const std::vector<std::string>& names, std::size_t total,
                         const KeyNames& kind) {
    std::string out = " " + std::string(kind.heading) + ":";
    if (total == 0) return out + " none.";
    bool caseOnly = false;
    for (std::size_t c = 0; c < names.size(); ++c) {
        // Only the first kListedNames names are quoted, and the rest are counted from total, not
        // names.size(): a total of 45 adds "and 5 more".
        if (c < kListedNames) out += (c ? ", \"" : " \"") + names[c] + "\"";
        // The case hint is added when any name, listed or not, equals the key ignoring ASCII case.
        caseOnly = caseOnly || equalNoCase(names[c], key);
    }
    if (total > kListedNames) out += " and " + std::to_string(total - kListedNames) + " more";
    out += caseOnly ? " (a key names its " + std::string(kind.one) + " exactly, letter case too)." : ".";
    return out;
}

std::string keyNotFoundText(const std::string& key, const std::vector<std::string>& names, std::size_t total,
                            const KeyNames& kind) {
    // An empty key reads "none is set." rather than quoting an empty name.
    const std::string what = key.empty() ? "none is set." : "\"" + key + "\" not found.";
    return "ERROR: Key: " + what + keyNamesText(key, names, total, kind);
}

}  // namespace feedreader
