/*
 * Turns an instance's parameters into the worker's command text and reads that text back into a
 * record. buildCommandText writes each item through textItem or numberItem, escaping text values
 * with escapeCommandValue. ReaderOptions::parse reads key words with >> and hands each one to
 * readItem, which reads a barred value with readCommandValue or a bare number with >>. The key
 * tables here decide how each word's value is read. In Excel mode composeExcelQuery supplies the
 * connection string and query, and refusedRequest reports when it refuses. redactCommandText walks
 * the same item grammar and replaces the secrets in each text value.
 */
#include "common/CommandText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "fontisbase/SecretPolicy.h"

namespace feedreader {

namespace {

// Leading blanks, an optional sign and digits; anything else gives 0. Values
// past the 32-bit range are clamped.
std::int32_t leadingInteger(const std::string& text) {
    // strtoll skips leading whitespace and takes an optional sign; if end stays at the start, no
    // digits were read. Examples: "  -12abc" gives -12, "abc" and "" give 0, and "9999999999" is
    // clamped to 2147483647.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Words whose value is written between bars. redactCommandText uses this list to know which words
// are followed by a barred value. FROM_ROW and NUM_ROWS are in it because they travel as barred
// text, even though parsing turns them into numbers.
bool isTextKey(std::string_view k) {
    static constexpr std::string_view keys[] = {
        "MODE",          "FILENAME",   "RANGE",     "CONNSTR",          "USERNAME",
        "PASSWORD",      "QUERY",      "XPATH",     "NAMESPACES",       "KEY",
        "SHEET",         "TABLE",      "FROM_ROW",  "NUM_ROWS",         "VARSPREFIX",
        "PROXY_URL",     "PROXY_USER", "PROXY_PWD", "FIELDS_DELIMITER", "ROWS_DELIMITER",
        "CUSTOM_HEADERS"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

// Words whose value is a bare number. The first three are on/off fields found through switchField;
// the rest go to numberField.
bool isNumberKey(std::string_view k) {
    static constexpr std::string_view keys[] = {"AVOID_CACHE", "USE_AUTH",          "ENABLE_PROXY",  "TGT_MODE",
                                                "LOG_LEVEL",   "ENCODING",          "TGT_OUTFORMAT", "SRC_INFORMAT",
                                                "PROXY_MODE",  "USE_CUSTOM_HEADERS"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

// Writes "KEY |escaped| ". For example, FILENAME with a|b gives "FILENAME |a\|b| ". The trailing
// space separates the item from the next key word.
void textItem(std::string& out, const char* key, std::string_view value) {
    out += key;
    out += " |";
    out += escapeCommandValue(value);
    out += "| ";
}

// Writes "KEY N " with no bars, for example "LOG_LEVEL 2 ".
void numberItem(std::string& out, const char* key, std::int32_t value) {
    out += key;
    out += ' ';
    out += std::to_string(value);
    out += ' ';
}

// The text field an item's word names, or null.
std::string* textField(ReaderOptions& o, std::string_view word) {
    // A pointer-to-member table, so one loop serves every text field. FROM_ROW and NUM_ROWS are
    // left out because readItem converts them to numbers.
    struct Field {
        std::string_view word;
        std::string ReaderOptions::*field;
    };
    static constexpr Field kFields[] = {{"MODE", &ReaderOptions::MODE},
                                        {"FILENAME", &ReaderOptions::FILENAME},
                                        {"RANGE", &ReaderOptions::RANGE},
                                        {"CONNSTR", &ReaderOptions::CONNSTR},
                                        {"USERNAME", &ReaderOptions::USERNAME},
                                        {"PASSWORD", &ReaderOptions::PASSWORD},
                                        {"QUERY", &ReaderOptions::QUERY},
                                        {"XPATH", &ReaderOptions::XPATH},
                                        {"NAMESPACES", &ReaderOptions::NAMESPACES},
                                        {"KEY", &ReaderOptions::KEY},
                                        {"SHEET", &ReaderOptions::SHEET},
                                        {"TABLE", &ReaderOptions::TABLE},
                                        {"FIELDS_DELIMITER", &ReaderOptions::FIELDS_DELIMITER},
                                        {"ROWS_DELIMITER", &ReaderOptions::ROWS_DELIMITER},
                                        {"VARSPREFIX", &ReaderOptions::VARSPREFIX},
                                        {"PROXY_URL", &ReaderOptions::PROXY_URL},
                                        {"PROXY_USER", &ReaderOptions::PROXY_USER},
                                        {"PROXY_PWD", &ReaderOptions::PROXY_PWD},
                                        {"CUSTOM_HEADERS", &ReaderOptions::CUSTOM_HEADERS}};
    for (const Field& f : kFields)
        if (f.word == word) return &(o.*f.field);
    return nullptr;
}

// The on/off field an item's word names, or null.
bool* switchField(ReaderOptions& o, std::string_view word) {
    if (word == "AVOID_CACHE") return &o.AVOID_CACHE;
    if (word == "USE_AUTH") return &o.USE_AUTH;
    if (word == "ENABLE_PROXY") return &o.ENABLE_PROXY;
    return nullptr;
}

// The number field of a number item's word that names no on/off field.
std::int32_t& numberField(ReaderOptions& o, std::string_view word) {
    // Called only after switchField returned null and isNumberKey held. That leaves
    // USE_CUSTOM_HEADERS as the one remaining key, which the final return covers.
    if (word == "TGT_MODE") return o.TGT_MODE;
    if (word == "LOG_LEVEL") return o.LOG_LEVEL;
    if (word == "ENCODING") return o.ENCODING;
    if (word == "TGT_OUTFORMAT") return o.TGT_OUTFORMAT;
    if (word == "SRC_INFORMAT") return o.SRC_INFORMAT;
    if (word == "PROXY_MODE") return o.PROXY_MODE;
    return o.USE_CUSTOM_HEADERS;
}

// Reads the value of the item `word` names into its field (a word naming
// none is passed over); false when the value cannot be read, and then it is
// not taken.
bool readItem(ReaderOptions& o, const std::string& word, std::istream& in) {
    std::string value;
    if (std::string* field = textField(o, word)) {
        readCommandValue(in, value);
        if (in.fail()) return false;  // an unterminated value is not taken
        *field = value;
    } else if (word == "FROM_ROW" || word == "NUM_ROWS") {
        readCommandValue(in, value);
        if (in.fail()) return false;
        // Barred text converted with leadingInteger. "|25|" gives 25, while "||" or "|all|" gives
        // 0, which NUM_ROWS turns into kAllRows.
        const std::int32_t n = leadingInteger(value);
        if (word == "FROM_ROW")
            o.FROM_ROW = n;
        else
            o.NUM_ROWS = n == 0 ? kAllRows : n;
    } else if (bool* flag = switchField(o, word)) {
        // Reading a bool without boolalpha accepts only 0 or 1. "ENABLE_PROXY 2" fails the stream,
        // and the parse stops there.
        bool b = false;
        if (!(in >> b)) return false;
        *flag = b;
    } else if (isNumberKey(word)) {
        std::int32_t n = 0;
        if (!(in >> n)) return false;
        numberField(o, word) = n;
    }
    return true;
}

}  // namespace

// Each backslash and bar gets a backslash in front, so "a|b\c" becomes "a\|b\\c". The reserve
// leaves room for two escapes; more just grows the string.
std::string escapeCommandValue(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '\\' || c == '|') out += '\\';
        out += c;
    }
    return out;
}

// Characters before the opening bar are skipped. Inside a value, a backslash takes the next
// character literally and an unescaped bar ends the value. For example, " |a\|b| " reads "a|b".
void readCommandValue(std::istream& in, std::string& out) {
    out.clear();
    bool inside = false, escape = false;
    char c;
    // When get fails at the end of the text, failbit is set. So a key followed by no value at all
    // also leaves the caller a failed stream.
    while (in.get(c)) {
        if (escape) {
            if (inside) out += c;
            escape = false;
        } else if (c == '\\') {
            // An escape is also taken outside a value, where the escaped character is then
            // dropped.
            escape = true;
        } else if (c == '|') {
            if (inside) return;
            char next;
            if (!in.get(next)) return;  // the stream has failed: opened, never closed
            // "||" is the empty value: out stays empty and reading stops after the second bar.
            if (next == '|') return;
            inside = true;
            // A backslash right after the opening bar starts an escape, so "|\|x|" reads "|x".
            if (next == '\\')
                escape = true;
            else
                out += next;
        } else if (inside) {
            out += c;
        }
    }
    if (inside) in.setstate(std::ios::failbit);
}

void ReaderOptions::parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    parse(in);
}

void ReaderOptions::parse(std::istream& in) {
    // Only MODE is reset here. Every other field keeps its earlier value unless an item in this
    // text sets it.
    MODE = "EXCEL";
    std::string word;
    // Stops at the end of the text or at the first item readItem cannot read. Fields read before
    // that point stay set.
    while (in.good() && in >> word)
        if (!readItem(*this, word, in)) break;
}

const char* modeWord(std::int32_t queryMode) {
    switch (queryMode) {
        // Query mode 0 (Excel) also gives SQL, because its request is the composed SQL query.
        // Unknown modes give "".
        case 0:
        case 1:
            return "SQL";
        case 2:
            return "XML";
        case 3:
            return "JSON";
        case 4:
            return "HTML";
        default:
            return "";
    }
}

std::int32_t encodingOf(std::int32_t hostFontEncoding) {
    if (hostFontEncoding == 0) return 2;
    if (hostFontEncoding == 4) return 1;
    return 0;
}

ExcelQuery composeExcelQuery(std::string_view filename, std::string_view sheet, std::string_view range) {
    ExcelQuery q;
    // Example: file "book.xlsx", sheet "Data" and an empty range give the query "SELECT * FROM
    // [Data$];".
    q.connStr = "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=";
    q.connStr += filename;
    q.connStr += ";Extended Properties=\"Excel 12.0 Xml;HDR=YES\";";
    q.query = "SELECT ";
    q.query += range.empty() ? std::string_view("*") : range;
    // A closing bracket would end the bracketed name and go on as SQL.
    if (sheet.find(']') != std::string_view::npos) {
        // The check runs after SELECT is written, so both texts are cleared to leave them empty on
        // refusal.
        q.connStr.clear();
        q.query.clear();
        q.error = "Invalid sheet name \"" + std::string(sheet) + "\": a sheet name cannot hold ']'.\n";
        return q;
    }
    q.query += " FROM [";
    q.query += sheet;
    q.query += "$];";
    // The cut to kComposedMax bytes comes after the check, so a long but acceptable sheet name
    // gives a shortened text rather than an error.
    if (q.connStr.size() > kComposedMax) q.connStr.resize(kComposedMax);
    if (q.query.size() > kComposedMax) q.query.resize(kComposedMax);
    return q;
}

std::string refusedRequest(const CommandInputs& in) {
    // Only Excel mode can refuse. It composes exactly as buildCommandText does, so both agree on
    // which sheet names fail.
    if (in.queryMode != 0) return {};
    return composeExcelQuery(in.filename, in.sheet, in.range).error;
}

std::string buildCommandText(const CommandInputs& in) {
    std::string connStr = in.connStr, query = in.query;
    // When composing is refused, connStr and query go into the command text empty.
    if (in.queryMode == 0) {
        ExcelQuery q = composeExcelQuery(in.filename, in.sheet, in.range);
        connStr = std::move(q.connStr);
        query = std::move(q.query);
    }
    std::string out;
    // Flags are written as 1 or 0, which the bool read in readItem accepts.
    textItem(out, "MODE", modeWord(in.queryMode));
    textItem(out, "FILENAME", in.filename);
    textItem(out, "SHEET", in.sheet);
    textItem(out, "CONNSTR", connStr);
    numberItem(out, "AVOID_CACHE", in.avoidCache ? 1 : 0);
    numberItem(out, "USE_AUTH", in.useAuth ? 1 : 0);
    textItem(out, "USERNAME", in.userName);
    textItem(out, "PASSWORD", in.password);
    textItem(out, "QUERY", query);
    textItem(out, "XPATH", in.xpath);
    textItem(out, "NAMESPACES", in.namespaces);
    textItem(out, "KEY", in.key);
    textItem(out, "RANGE", in.range);
    textItem(out, "FROM_ROW", in.fromRow);
    textItem(out, "NUM_ROWS", in.numRows);
    textItem(out, "TABLE", in.table);
    numberItem(out, "LOG_LEVEL", in.logLevel);
    textItem(out, "FIELDS_DELIMITER", in.delimiter);
    textItem(out, "ROWS_DELIMITER", in.rowsDelimiter);
    textItem(out, "VARSPREFIX", in.varsPrefix);
    numberItem(out, "TGT_MODE", in.mode);
    numberItem(out, "SRC_INFORMAT", in.inputFormat);
    numberItem(out, "TGT_OUTFORMAT", in.outputFormat);
    numberItem(out, "ENABLE_PROXY", in.enableProxy ? 1 : 0);
    // Proxy items are written only with ENABLE_PROXY 1. Without them, parsing leaves PROXY_MODE
    // and the proxy texts at their defaults.
    if (in.enableProxy) {
        numberItem(out, "PROXY_MODE", in.proxyMode);
        textItem(out, "PROXY_URL", in.proxyUrl);
        textItem(out, "PROXY_USER", in.proxyUser);
        textItem(out, "PROXY_PWD", in.proxyPwd);
    }
    numberItem(out, "USE_CUSTOM_HEADERS", in.useCustomHeaders ? 1 : 0);
    textItem(out, "CUSTOM_HEADERS", in.customHeaders);
    numberItem(out, "ENCODING", encodingOf(in.hostFontEncoding));
    return out;
}

std::string redactSecrets(std::string_view text) { return fontis::hideSecrets(text); }

std::string redactCommandText(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string out, word, value;
    // Words outside text items (number keys, their values and unknown words) are copied as they
    // stand, each followed by one space.
    while (in >> word) {
        if (isTextKey(word)) {
            readCommandValue(in, value);
            // An unterminated value is written as "|..." and the loop stops, so none of that value
            // or the text after it is copied.
            if (in.fail()) {
                out += word;
                out += " |...";
                break;
            }
            // Named by the item's key: PASSWORD and PROXY_PWD whole,
            // CUSTOM_HEADERS by line, the rest where they hold secrets.
            textItem(out, word.c_str(), fontis::shownValue(word, value));
        } else {
            out += word;
            out += ' ';
        }
    }
    return out;
}

}  // namespace feedreader
