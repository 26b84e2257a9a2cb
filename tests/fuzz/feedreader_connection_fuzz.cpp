// Connection strings over arbitrary bytes: the three readings of the one
// tokenizer, the key lookup, the Excel provider test, the driver check and
// the secrets policy; the same bytes as a decimal a database wrote and as a
// query whose statements are counted, whose kind is judged and whose sheet
// tables are found.
//
// The policy's property: in the text as shown, no secret is left for a
// reader to find. Every item that names a secret (in the ODBC reading, in the
// option reading of an item, inside braces) and every password and query
// value of a URL reads "***" or nothing; and showing a shown text again
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "CommandText.h"
#include "ConnectionCheck.h"
#include "ExcelSource.h"
#include "ReaderText.h"
#include "SqlStatement.h"
#include "fontis_secrets/ConnectionItems.h"
#include "fontis_secrets/SecretPolicy.h"

namespace {

void fail(const char* what, std::string_view text, std::string_view shown) {
    std::fprintf(stderr, "%s\ntext:  %.*s\nshown: %.*s\n", what, static_cast<int>(text.size()), text.data(),
                 static_cast<int>(shown.size()), shown.data());
    std::abort();
}

bool hidden(std::string_view value) { return value.empty() || value == fontis::kHiddenSecret; }

bool namesSecret(const std::string& key) { return fontis::isConnectionKey(key) && fontis::isSecretName(key); }

// A secret left in `shown`, read the way the policy reads it; empty when none.
const char* secretLeft(std::string_view shown, int depth = 0) {
    for (const fontis::ConnectionItem& item : fontis::odbcItems(shown)) {
        const std::string_view value = shown.substr(item.valueBegin, item.valueEnd - item.valueBegin);
        if (namesSecret(item.key)) {
            if (!hidden(value)) return "an ODBC item";
        } else if (item.quoted) {
            if (depth < 4)
                if (const char* left = secretLeft(
                        shown.substr(item.valueBegin + 1, item.contentEnd - item.valueBegin - 1), depth + 1))
                    return left;
        } else {
            const std::string_view itemText = shown.substr(item.itemBegin, item.itemEnd - item.itemBegin);
            for (const fontis::ConnectionItem& option : fontis::optionItems(itemText))
                if (namesSecret(option.key) &&
                    !hidden(itemText.substr(option.valueBegin, option.valueEnd - option.valueBegin)))
                    return "an option item";
        }
    }
    return nullptr;
}

// A URL's password or query value left in `shown`.
const char* urlSecretLeft(std::string_view s) {
    const auto ends = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '`' || c == '<' || c == '>';
    };
    for (std::size_t at = s.find("://"); at != std::string_view::npos;) {
        std::size_t end = at + 3;
        while (end < s.size() && !ends(s[end])) ++end;
        const std::string_view url = s.substr(at + 3, end - at - 3);
        const std::size_t hostEnd = std::min(url.find_first_of("/?#"), url.size());
        const std::string_view host = url.substr(0, hostEnd);
        if (const std::size_t sign = host.rfind('@'); sign != std::string_view::npos) {
            const std::size_t colon = host.find(':');
            if (colon < sign && !hidden(host.substr(colon + 1, sign - colon - 1))) return "a URL's password";
        }
        if (const std::size_t question = url.find('?', hostEnd); question != std::string_view::npos) {
            const std::string_view query = url.substr(question + 1, url.find('#', question) - question - 1);
            std::size_t i = 0;
            while (i <= query.size()) {
                const std::size_t next = std::min(query.find_first_of("&;", i), query.size());
                std::string_view item = query.substr(i, next - i);
                if (const std::size_t eq = item.find('='); eq != std::string_view::npos) item.remove_prefix(eq + 1);
                if (!hidden(item)) return "a URL's query value";
                i = next + 1;
            }
        }
        at = s.find("://", end);
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)feedreader::isExcelConnection(text);
    (void)feedreader::connectionValue(text, "Data Source");
    (void)fontis::itemsAtEverySemicolon(text);

    const std::string shown = feedreader::redactSecrets(text);
    if (const char* left = secretLeft(shown)) fail(left, text, shown);
    if (const char* left = urlSecretLeft(shown)) fail(left, text, shown);
    if (feedreader::redactSecrets(shown) != shown) fail("showing again changed the text", text, shown);
    (void)feedreader::connectionValue(shown, "Pwd");
    (void)fontis::shownValue("connStr", text);
    (void)fontis::shownValue("customHeaders", text);

    (void)feedreader::decimalText(text);
    (void)feedreader::isSinglePostgresStatement(text);
    (void)feedreader::sqliteQueryRefusal(text);
    (void)feedreader::tablesOf(text);
    (void)feedreader::checkConnection(text, {{"SQLite3", "libsqlite3odbc.so"}, {"PostgreSQL Unicode", "psqlodbcw.so"}},
                                      {{"Scores", "SQLite3"}});
    return 0;
}
