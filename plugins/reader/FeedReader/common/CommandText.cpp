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
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

bool isTextKey(std::string_view k) {
    static constexpr std::string_view keys[] = {
        "MODE",          "FILENAME",   "RANGE",     "CONNSTR",          "USERNAME",
        "PASSWORD",      "QUERY",      "XPATH",     "NAMESPACES",       "KEY",
        "SHEET",         "TABLE",      "FROM_ROW",  "NUM_ROWS",         "VARSPREFIX",
        "PROXY_URL",     "PROXY_USER", "PROXY_PWD", "FIELDS_DELIMITER", "ROWS_DELIMITER",
        "CUSTOM_HEADERS"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

bool isNumberKey(std::string_view k) {
    static constexpr std::string_view keys[] = {"AVOID_CACHE", "USE_AUTH",          "ENABLE_PROXY",  "TGT_MODE",
                                                "LOG_LEVEL",   "ENCODING",          "TGT_OUTFORMAT", "SRC_INFORMAT",
                                                "PROXY_MODE",  "USE_CUSTOM_HEADERS"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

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

}  // namespace

std::string escapeCommandValue(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '\\' || c == '|') out += '\\';
        out += c;
    }
    return out;
}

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
            if (in.fail()) break;  // an unterminated value is not taken
            *textField = value;
        } else if (word == "FROM_ROW" || word == "NUM_ROWS") {
            readCommandValue(in, value);
            if (in.fail()) break;
            const std::int32_t n = leadingInteger(value);
            if (word == "FROM_ROW")
                FROM_ROW = n;
            else
                NUM_ROWS = n == 0 ? kAllRows : n;
        } else if (word == "AVOID_CACHE" || word == "USE_AUTH" || word == "ENABLE_PROXY") {
            bool b = false;
            if (!(in >> b)) break;
            (word == "AVOID_CACHE" ? AVOID_CACHE : word == "USE_AUTH" ? USE_AUTH : ENABLE_PROXY) = b;
        } else if (isNumberKey(word)) {
            std::int32_t n = 0;
            if (!(in >> n)) break;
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

std::int32_t encodingOf(std::int32_t hostFontEncoding) {
    if (hostFontEncoding == 0) return 2;
    if (hostFontEncoding == 4) return 1;
    return 0;
}

ExcelQuery composeExcelQuery(std::string_view filename, std::string_view sheet, std::string_view range) {
    ExcelQuery q;
    q.connStr = "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=";
    q.connStr += filename;
    q.connStr += ";Extended Properties=\"Excel 12.0 Xml;HDR=YES\";";
    q.query = "SELECT ";
    q.query += range.empty() ? std::string_view("*") : range;
    // A closing bracket would end the bracketed name and go on as SQL.
    if (sheet.find(']') != std::string_view::npos) {
        q.connStr.clear();
        q.query.clear();
        q.error = "Invalid sheet name \"" + std::string(sheet) + "\": a sheet name cannot hold ']'.\n";
        return q;
    }
    q.query += " FROM [";
    q.query += sheet;
    q.query += "$];";
    if (q.connStr.size() > kComposedMax) q.connStr.resize(kComposedMax);
    if (q.query.size() > kComposedMax) q.query.resize(kComposedMax);
    return q;
}

std::string refusedRequest(const CommandInputs& in) {
    if (in.queryMode != 0) return {};
    return composeExcelQuery(in.filename, in.sheet, in.range).error;
}

std::string buildCommandText(const CommandInputs& in) {
    std::string connStr = in.connStr, query = in.query;
    if (in.queryMode == 0) {
        ExcelQuery q = composeExcelQuery(in.filename, in.sheet, in.range);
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
    while (in >> word) {
        if (isTextKey(word)) {
            readCommandValue(in, value);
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
