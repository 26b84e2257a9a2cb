/*
 * Turns reader settings into command text and back. buildCommandText writes each setting as a key
 * followed by either a |-bracketed value, with '\' and '|' escaped, or a bare number.
 * ReaderOptions::parse reads such text into fields, and redactCommandText rewrites it for display
 * with passwords, URL and connection-string secrets and header values shown as ***. For query mode
 * 0 the Excel connection string and SELECT are composed here from file, sheet and range, and
 * refusedRequest reports a sheet name that cannot be bracketed.
 */
#include "CommandText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace feedreader {

namespace {

// Leading blanks, an optional sign and digits; anything else gives 0. Values
// past the 32-bit range are clamped.
std::int32_t leadingInteger(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // No digits at all gives 0; " -12abc" gives -12, and "99999999999" is clamped to INT32_MAX.
    if (end == text.c_str()) return 0;
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Words listed here are followed by a |value| in command text; redactCommandText copies every
// other word as it stands.
bool isTextKey(std::string_view k) {
    static constexpr std::string_view keys[] = {
        "MODE",          "FILENAME",   "RANGE",     "CONNSTR",          "USERNAME",
        "PASSWORD",      "QUERY",      "XPATH",     "NAMESPACES",       "KEY",
        "SHEET",         "TABLE",      "FROM_ROW",  "NUM_ROWS",         "VARSPREFIX",
        "PROXY_URL",     "PROXY_USER", "PROXY_PWD", "FIELDS_DELIMITER", "ROWS_DELIMITER",
        "CUSTOM_HEADERS"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

// parse reaches this only after the three flag keys have been handled, so of these it sets the
// seven integer fields.
bool isNumberKey(std::string_view k) {
    static constexpr std::string_view keys[] = {"AVOID_CACHE", "USE_AUTH",          "ENABLE_PROXY",  "TGT_MODE",
                                                "LOG_LEVEL",   "ENCODING",          "TGT_OUTFORMAT", "SRC_INFORMAT",
                                                "PROXY_MODE",  "USE_CUSTOM_HEADERS"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

// Only text is folded to lower case, so prefix must be lower case: "pwd" matches "PWD=" and
// "Pwd=".
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Key "SHEET" with value "a|b" appends "SHEET |a\|b| ".
void textItem(std::string& out, const char* key, std::string_view value) {
    out += key;
    out += " |";
    out += escapeCommandValue(value);
    out += "| ";
}

void numberItem(std::string& out, const char* key, std::int32_t value) {
    out += key;
    out += ' ';
    out += std::to_string(value);
    out += ' ';
}

// Header lines with every value hidden: any custom header may carry a key
// (Authorization, Cookie, X-Api-Key, ...). A line without a colon is shown as
// "***" whole, as it may be a value pasted without its name.
std::string redactHeaders(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    // Using <= visits the empty piece after a final '\n', so the output keeps the same number of
    // lines and the same ending.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.remove_suffix(1);
        // "Authorization: Bearer x\r" becomes "Authorization: ***\r"; blank lines are copied
        // unchanged.
        if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            out.append(line.substr(0, colon + 1));
            out += " ***";
        } else if (line.find_first_not_of(" \t") != std::string_view::npos) {
            out += "***";
        } else {
            out.append(line);
        }
        if (cr) out += '\r';
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

// A URL's query values ("?api_key=***&q=***"); the names stay, as they say
// what was asked. An item without "=" is all value.
void redactQuery(std::string& url, std::size_t from) {
    const std::size_t question = url.find('?', from);
    if (question == std::string::npos) return;
    const std::size_t end = std::min(url.find('#', question), url.size());
    std::string query;
    std::size_t i = question + 1;
    while (i <= end) {
        std::size_t next = url.find_first_of("&;", i);
        if (next == std::string::npos || next > end) next = end;
        const std::string_view item = std::string_view(url).substr(i, next - i);
        if (const std::size_t eq = item.find('='); eq != std::string_view::npos)
            query.append(item.substr(0, eq + 1)).append("***");
        else if (!item.empty())
            query += "***";
        // Each '&' or ';' separator is kept as written, and an empty item adds nothing between
        // them.
        if (next < end) query += url[next];
        i = next + 1;
    }
    url.replace(question + 1, end - question - 1, query);
}

}  // namespace

// "a\b|c" becomes "a\\b\|c", which readCommandValue turns back into "a\b|c".
std::string escapeCommandValue(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '\\' || c == '|') out += '\\';
        out += c;
    }
    return out;
}

// Text before the opening '|' is skipped, including any escaped character, and "||" yields an
// empty value with the stream still good. Reaching the end of the stream leaves it failed, which
// callers take as an unterminated value.
void readCommandValue(std::istream& in, std::string& out) {
    out.clear();
    bool inside = false, escape = false;
    char c;
    while (in.get(c)) {
        if (escape) {
            if (inside) out += c;
            escape = false;
        } else if (c == '\\') {
            escape = true;
        } else if (c == '|') {
            if (inside) return;
            char next;
            if (!in.get(next)) return;  // the stream has failed: opened, never closed
            if (next == '|') return;
            inside = true;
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
    // Only MODE is reset before reading, so a key missing from the text keeps the field's earlier
    // value.
    MODE = "EXCEL";
    std::string word, value;
    while (in.good() && in >> word) {
        std::string* textField = nullptr;
        if (word == "MODE")
            textField = &MODE;
        else if (word == "FILENAME")
            textField = &FILENAME;
        else if (word == "RANGE")
            textField = &RANGE;
        else if (word == "CONNSTR")
            textField = &CONNSTR;
        else if (word == "USERNAME")
            textField = &USERNAME;
        else if (word == "PASSWORD")
            textField = &PASSWORD;
        else if (word == "QUERY")
            textField = &QUERY;
        else if (word == "XPATH")
            textField = &XPATH;
        else if (word == "NAMESPACES")
            textField = &NAMESPACES;
        else if (word == "KEY")
            textField = &KEY;
        else if (word == "SHEET")
            textField = &SHEET;
        else if (word == "TABLE")
            textField = &TABLE;
        else if (word == "FIELDS_DELIMITER")
            textField = &FIELDS_DELIMITER;
        else if (word == "ROWS_DELIMITER")
            textField = &ROWS_DELIMITER;
        else if (word == "VARSPREFIX")
            textField = &VARSPREFIX;
        else if (word == "PROXY_URL")
            textField = &PROXY_URL;
        else if (word == "PROXY_USER")
            textField = &PROXY_USER;
        else if (word == "PROXY_PWD")
            textField = &PROXY_PWD;
        else if (word == "CUSTOM_HEADERS")
            textField = &CUSTOM_HEADERS;

        if (textField) {
            readCommandValue(in, value);
            // An unclosed value stops the parse and is not stored; keys read before it stay set.
            if (in.fail()) break;  // an unterminated value is not taken
            *textField = value;
        } else if (word == "FROM_ROW" || word == "NUM_ROWS") {
            readCommandValue(in, value);
            if (in.fail()) break;
            // The row values travel as text items; "abc" reads as 0, and a NUM_ROWS of 0 means
            // every row (kAllRows).
            const std::int32_t n = leadingInteger(value);
            if (word == "FROM_ROW")
                FROM_ROW = n;
            else
                NUM_ROWS = n == 0 ? kAllRows : n;
        } else if (word == "AVOID_CACHE" || word == "USE_AUTH" || word == "ENABLE_PROXY") {
            bool b = false;
            // With the stream's default format only 0 or 1 reads as a bool, and anything else ends
            // the parse.
            if (!(in >> b)) break;
            (word == "AVOID_CACHE" ? AVOID_CACHE : word == "USE_AUTH" ? USE_AUTH : ENABLE_PROXY) = b;
        } else if (isNumberKey(word)) {
            std::int32_t n = 0;
            if (!(in >> n)) break;
            // The flag keys were taken above, so the final else can only be USE_CUSTOM_HEADERS.
            if (word == "TGT_MODE")
                TGT_MODE = n;
            else if (word == "LOG_LEVEL")
                LOG_LEVEL = n;
            else if (word == "ENCODING")
                ENCODING = n;
            else if (word == "TGT_OUTFORMAT")
                TGT_OUTFORMAT = n;
            else if (word == "SRC_INFORMAT")
                SRC_INFORMAT = n;
            else if (word == "PROXY_MODE")
                PROXY_MODE = n;
            else
                USE_CUSTOM_HEADERS = n;
        }
    }
}

// Modes 0 and 1 both write SQL; an unknown mode writes an empty MODE value.
const char* modeWord(std::int32_t queryMode) {
    switch (queryMode) {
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

// Only host encodings 0 and 4 have codes of their own; every other value gives 0.
std::int32_t encodingOf(std::int32_t hostFontEncoding) {
    if (hostFontEncoding == 0) return 2;
    if (hostFontEncoding == 4) return 1;
    return 0;
}

// Filename "a.xlsx", sheet "Data" and an empty range give the query "SELECT * FROM [Data$];".
ExcelQuery composeExcelQuery(std::string_view filename, std::string_view sheet, std::string_view range) {
    ExcelQuery q;
    q.connStr = "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=";
    q.connStr += filename;
    q.connStr += ";Extended Properties=\"Excel 12.0 Xml;HDR=YES\";";
    q.query = "SELECT ";
    q.query += range.empty() ? std::string_view("*") : range;
    // A closing bracket would end the bracketed name and go on as SQL.
    if (sheet.find(']') != std::string_view::npos) {
        // On a refused sheet, both texts are cleared so no caller sends a partial query.
        q.connStr.clear();
        q.query.clear();
        q.error = "Invalid sheet name \"" + std::string(sheet) + "\": a sheet name cannot hold ']'.\n";
        return q;
    }
    q.query += " FROM [";
    q.query += sheet;
    q.query += "$];";
    // Both texts are cut to kComposedMax characters, which can drop the end of a long file name or
    // sheet name.
    if (q.connStr.size() > kComposedMax) q.connStr.resize(kComposedMax);
    if (q.query.size() > kComposedMax) q.query.resize(kComposedMax);
    return q;
}

std::string refusedRequest(const CommandInputs& in) {
    // Only query mode 0 composes anything, so every other mode is never refused here.
    if (in.queryMode != 0) return {};
    return composeExcelQuery(in.filename, in.sheet, in.range).error;
}

std::string buildCommandText(const CommandInputs& in) {
    std::string connStr = in.connStr, query = in.query;
    if (in.queryMode == 0) {
        ExcelQuery q = composeExcelQuery(in.filename, in.sheet, in.range);
        // For mode 0 the composed texts replace whatever connStr and query the inputs held; with a
        // refused sheet both become empty.
        connStr = std::move(q.connStr);
        query = std::move(q.query);
    }
    std::string out;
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
    // Row values are written as text items because parse reads FROM_ROW and NUM_ROWS with
    // readCommandValue.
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
    // Proxy details are written only when the proxy is enabled, so parsing such text keeps the
    // earlier proxy fields.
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

std::string redactSecrets(std::string_view text) {
    std::string out(text);
    // "user:password@" in a URL.
    if (std::size_t scheme = out.find("://"); scheme != std::string::npos) {
        const std::size_t hostStart = scheme + 3;
        const std::size_t hostEnd = out.find_first_of("/?#", hostStart);
        const std::size_t at = out.rfind('@', hostEnd == std::string::npos ? out.size() : hostEnd);
        if (at != std::string::npos && at > hostStart) {
            const std::size_t colon = out.find(':', hostStart);
            if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
        }
        // Query values may be keys ("?api_key=...").
        redactQuery(out, hostStart);
    }
    // "Pwd=...;" and "Password=...;" in a connection string, also inside a
    // braced list of driver options ("pqopt={password = ...}").
    for (std::string_view key : {std::string_view("pwd"), std::string_view("password")}) {
        std::size_t from = 0;
        while (from < out.size()) {
            std::size_t valueStart = std::string::npos;
            // A key counts only at the start or after ';', '{', a blank or '"' and when '='
            // follows, so "pwdx=1" and "Uid=apwd=1" are left alone.
            for (std::size_t i = from; i + key.size() < out.size(); ++i) {
                if (!startsWithNoCase(std::string_view(out).substr(i), key) ||
                    !(i == 0 || std::string_view(";{ \t\"").find(out[i - 1]) != std::string_view::npos))
                    continue;
                std::size_t eq = i + key.size();
                while (eq < out.size() && (out[eq] == ' ' || out[eq] == '\t')) ++eq;
                if (eq < out.size() && out[eq] == '=') {
                    valueStart = eq + 1;
                    while (valueStart < out.size() && (out[valueStart] == ' ' || out[valueStart] == '\t')) ++valueStart;
                    break;
                }
            }
            if (valueStart == std::string::npos) break;
            std::size_t valueEnd = out.find(';', valueStart);
            // A value in braces or double quotes (the closing character
            // doubled stands for itself) may hold ';'.
            if (valueStart < out.size() && (out[valueStart] == '{' || out[valueStart] == '"')) {
                const char close = out[valueStart] == '{' ? '}' : '"';
                std::size_t k = valueStart + 1;
                while (k < out.size() && !(out[k] == close && (k + 1 >= out.size() || out[k + 1] != close)))
                    k += out[k] == close ? 2 : 1;
                valueEnd = std::min(k + 1, out.size());
            }
            if (valueEnd == std::string::npos) valueEnd = out.size();
            out.replace(valueStart, valueEnd - valueStart, "***");
            // The search resumes after the "***" just written, so the same item is not matched
            // again.
            from = valueStart + 3;
        }
    }
    return out;
}

// Words that are not text keys, numbers included, are copied as they stand.
std::string redactCommandText(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string out, word, value;
    while (in >> word) {
        if (isTextKey(word)) {
            readCommandValue(in, value);
            // An unclosed value is shown as "|..." and nothing after it is copied, so no part of
            // it appears.
            if (in.fail()) {
                out += word;
                out += " |...";
                break;
            }
            if (word == "PASSWORD" || word == "PROXY_PWD")
                value = value.empty() ? "" : "***";
            else if (word == "CONNSTR" || word == "FILENAME" || word == "PROXY_URL")
                value = redactSecrets(value);
            else if (word == "CUSTOM_HEADERS")
                value = redactHeaders(value);
            // Values go back through textItem with escaping, so the redacted text parses like the
            // original.
            textItem(out, word.c_str(), value);
        } else {
            out += word;
            out += ' ';
        }
    }
    return out;
}

}  // namespace feedreader
