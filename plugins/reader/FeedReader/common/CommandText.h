#pragma once
// The command text a reader instance sends to the worker: items "KEY value "
// where a text value is written between bars with every backslash and bar
// escaped by a backslash. The worker parses it back into ReaderOptions.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace feedreader {

// NUM_ROWS of 0 (also from an empty or non-numeric text) means this many.
inline constexpr std::int32_t kAllRows = 1000000;

// Longest composed Excel connection string or query; longer texts are cut.
inline constexpr std::size_t kComposedMax = 511;

struct ReaderOptions {
    std::string MODE = "EXCEL";
    std::string FILENAME, RANGE, CONNSTR;
    bool USE_AUTH = false;
    std::string USERNAME, PASSWORD;
    bool AVOID_CACHE = false;
    std::string QUERY, XPATH, NAMESPACES, KEY, SHEET, TABLE, FIELDS_DELIMITER, ROWS_DELIMITER, VARSPREFIX;
    std::int32_t FROM_ROW = 0, NUM_ROWS = 0;
    std::int32_t TGT_MODE = 0, ENCODING = 0, LOG_LEVEL = 0, SRC_INFORMAT = 0, TGT_OUTFORMAT = 0;
    bool ENABLE_PROXY = false;
    std::int32_t PROXY_MODE = 0;
    std::string PROXY_URL, PROXY_USER, PROXY_PWD;
    std::int32_t USE_CUSTOM_HEADERS = 0;
    std::string CUSTOM_HEADERS;

    // Fills the record from a command text; stops at the first fault and keeps
    // what was read up to it.
    void parse(std::istream& in);
    void parse(std::string_view text);
};

// What an instance's parameters give the command text.
struct CommandInputs {
    std::int32_t queryMode = 0;
    std::string filename, sheet, connStr, userName, password, query, xpath, namespaces, key, range, fromRow, numRows,
        table, delimiter, rowsDelimiter, varsPrefix, proxyUrl, proxyUser, proxyPwd, customHeaders;
    bool avoidCache = false, useAuth = false, enableProxy = false, useCustomHeaders = false;
    std::int32_t logLevel = 2, mode = 0, inputFormat = 0, outputFormat = 0, proxyMode = 1;
    std::int32_t hostFontEncoding = 0;
};

// The backslash-escaped form of a text value (without the bars).
std::string escapeCommandValue(std::string_view text);
// Reads one text value; the stream fails when the text ends inside a value.
void readCommandValue(std::istream& in, std::string& out);

// The source kind's MODE word: "SQL" for Excel and SQL, then XML, JSON, HTML.
const char* modeWord(std::int32_t queryMode);
// The ENCODING item from the host's font encoding: 0 gives 2, 4 gives 1, else 0.
std::int32_t encodingOf(std::int32_t hostFontEncoding);

// The Excel connection string and query composed from file, sheet and range.
// A sheet name holding ']' is refused: both texts stay empty and error says why.
struct ExcelQuery {
    std::string connStr, query, error;
};
ExcelQuery composeExcelQuery(std::string_view filename, std::string_view sheet, std::string_view range);

// The whole command text, in the order the worker expects. In Excel mode the
// composed connection string and query replace the instance's own (which stay
// untouched, so switching back to SQL keeps the user's query).
std::string buildCommandText(const CommandInputs& in);
// Why the instance's parameters make no request (empty when they do): the
// instance reports it as a failed read without asking the worker.
std::string refusedRequest(const CommandInputs& in);

// The command text as it may be shown or logged: every text item as the
// secrets policy shows the value of that name (fontisbase/SecretPolicy.h):
// PASSWORD and PROXY_PWD whole, every custom header value, and the secrets of
// connection strings and URLs in the other items, each as "***".
std::string redactCommandText(std::string_view text);
// A connection string or URL (also within a longer text) with its secrets
// (passwords, secret items, a URL's query values) replaced by "***".
std::string redactSecrets(std::string_view text);

}  // namespace feedreader
