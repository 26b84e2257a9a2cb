// Connection strings over arbitrary bytes: the three readings of the one
// tokenizer, the key lookup, the Excel provider test, the driver check, the
// drivers' readings and the string the reader writes from them, and the
// secrets policy; the same bytes as a decimal a database wrote and as a
// query whose statements are counted, whose kind is judged and whose sheet
// tables are found.
//
// The writing's property: for each driver, the string written from a
// reading reads back as the same items.
//
// The policy's property: every secret that the readings of the text name
// (an item with a secret's name in the ODBC reading, in the option reading
// of an item, of a braced value or of a value decoded as the PostgreSQL
// driver decodes it, inside braces; a URL's password and query values, also
// of a URL that is a connection string's value as a whole) is gone from
// the shown text: it occurs there fewer times than in the text (the hiding
// only removes text and puts in "***", so a value without '*' cannot appear
// anew). The same holds for the text cut at a few places (every place of a
// short text) and shown as hiddenFirst shows it: of each such secret that
// begins before the cut, what lies before it is gone, whatever the text past
// the cut would have made of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/CommandText.h"
#include "common/ReaderText.h"
#include "connection/ConnectionCheck.h"
#include "connection/DriverConnectionString.h"
#include "fontisbase/ConnectionStringItems.h"
#include "fontisbase/SecretPolicy.h"
#include "workbook/ExcelSource.h"

namespace {

void fail(const char* what, std::string_view text, std::string_view shown) {
    std::fprintf(stderr, "%s\ntext:  %.*s\nshown: %.*s\n", what, static_cast<int>(text.size()), text.data(),
                 static_cast<int>(shown.size()), shown.data());
    std::abort();
}

bool namesSecret(const std::string& key) { return fontis::isConnectionKey(key) && fontis::isSecretName(key); }

// The values of the secret option items of `s` (blank-separated, as the
// PostgreSQL client library reads a braced pqopt).
void optionSecretsOf(std::string_view s, std::vector<std::string_view>& out) {
    for (const fontis::ConnectionItem& option : fontis::optionItems(s))
        if (namesSecret(option.key)) out.push_back(s.substr(option.valueBegin, option.valueEnd - option.valueBegin));
}

// The secrets the readings of `s` name.
void secretsOf(std::string_view s, std::vector<std::string_view>& out, int depth = 0) {
    for (const fontis::ConnectionItem& item : fontis::odbcItems(s)) {
        if (namesSecret(item.key)) {
            out.push_back(s.substr(item.valueBegin, item.valueEnd - item.valueBegin));
        } else if (item.quoted) {
            const std::string_view content = s.substr(item.valueBegin + 1, item.contentEnd - item.valueBegin - 1);
            optionSecretsOf(content, out);
            if (depth < 4) secretsOf(content, out, depth + 1);
        } else {
            optionSecretsOf(s.substr(item.itemBegin, item.itemEnd - item.itemBegin), out);
            const std::string_view value = s.substr(item.valueBegin, item.valueEnd - item.valueBegin);
            const fontis::DecodedValue decoded = fontis::percentDecoded(value);
            for (const fontis::ConnectionItem& option : fontis::optionItems(decoded.text))
                if (namesSecret(option.key) && option.valueEnd > option.valueBegin)
                    out.push_back(value.substr(decoded.from[option.valueBegin],
                                               decoded.from[option.valueEnd] - decoded.from[option.valueBegin]));
        }
    }
}

// The password and query values of the URL from `at` (its "://") to `end`.
void secretsOfUrl(std::string_view s, std::size_t at, std::size_t end, std::vector<std::string_view>& out) {
    const std::string_view url = s.substr(at + 3, end - at - 3);
    const std::size_t hostEnd = std::min(url.find_first_of("/?#"), url.size());
    const std::string_view host = url.substr(0, hostEnd);
    if (const std::size_t sign = host.rfind('@'); sign != std::string_view::npos) {
        const std::size_t colon = host.find(':');
        if (colon < sign) out.push_back(host.substr(colon + 1, sign - colon - 1));
    }
    if (const std::size_t question = url.find('?', hostEnd); question != std::string_view::npos) {
        const std::string_view query = url.substr(question + 1, url.find('#', question) - question - 1);
        for (std::size_t i = 0; i <= query.size();) {
            const std::size_t next = std::min(query.find_first_of("&;", i), query.size());
            std::string_view item = query.substr(i, next - i);
            if (const std::size_t eq = item.find('='); eq != std::string_view::npos) item.remove_prefix(eq + 1);
            out.push_back(item);
            i = next + 1;
        }
    }
}

void urlSecretsOf(std::string_view s, std::vector<std::string_view>& out) {
    const auto ends = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '`' || c == '<' || c == '>';
    };
    for (std::size_t at = s.find("://"); at != std::string_view::npos;) {
        std::size_t end = at + 3;
        while (end < s.size() && !ends(s[end])) ++end;
        secretsOfUrl(s, at, end, out);
        at = s.find("://", end);
    }
}

// A connection-string value that is a URL as a whole ("scheme://..." from its
// first character) is a URL to its end, blanks included.
void wholeValueUrlSecretsOf(std::string_view s, std::vector<std::string_view>& out) {
    for (const fontis::ConnectionItem& item : fontis::odbcItems(s)) {
        const std::size_t begin = item.quoted ? item.valueBegin + 1 : item.valueBegin;
        const std::string_view value = s.substr(begin, item.contentEnd - begin);
        const std::size_t at = value.find("://");
        if (at == std::string_view::npos || at == 0) continue;
        bool scheme = true;
        for (std::size_t i = 0; i < at && scheme; ++i) {
            const char c = value[i];
            scheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                     (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        }
        if (scheme) secretsOfUrl(value, at, value.size(), out);
    }
}

bool sameItems(const std::vector<feedreader::DriverItem>& a, const std::vector<feedreader::DriverItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.key == y.key && x.value == y.value; });
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Every place of a text of up to this many bytes is a cut checked; of a
// longer one, seven places spread over it.
constexpr std::size_t kCutEverywhere = 256;

void checkCut(std::string_view text, const std::vector<std::string_view>& secrets, std::size_t limit) {
    std::string shown = fontis::hiddenFirst(text, limit);
    if (text.size() > limit) shown.resize(shown.size() - 3);  // the "..." that marks the cut
    const std::string_view window = text.substr(0, limit);
    for (std::string_view secret : secrets) {
        const auto begin = static_cast<std::size_t>(secret.data() - text.data());
        if (begin >= limit) continue;
        const std::string_view piece = secret.substr(0, limit - begin);
        if (!piece.empty() && piece.find('*') == std::string_view::npos &&
            occurrences(shown, piece) >= occurrences(window, piece))
            fail("a secret the cut ends is still shown", piece, shown);
    }
}

void checkCuts(std::string_view text, const std::vector<std::string_view>& secrets) {
    if (text.size() <= kCutEverywhere) {
        for (std::size_t limit = 0; limit < text.size(); ++limit) checkCut(text, secrets, limit);
        return;
    }
    for (std::size_t part = 1; part < 8; ++part) checkCut(text, secrets, text.size() * part / 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)feedreader::isExcelConnection(text);
    (void)feedreader::connectionValue(text, "Data Source");
    (void)fontis::itemsAtEverySemicolon(text);

    const std::string shown = feedreader::redactSecrets(text);
    std::vector<std::string_view> secrets;
    secretsOf(text, secrets);
    urlSecretsOf(text, secrets);
    wholeValueUrlSecretsOf(text, secrets);
    for (std::string_view secret : secrets)
        if (!secret.empty() && secret.find('*') == std::string_view::npos &&
            occurrences(shown, secret) >= occurrences(text, secret))
            fail("a secret is still shown", secret, shown);
    checkCuts(text, secrets);
    (void)feedreader::connectionValue(shown, "Pwd");
    (void)fontis::shownValue("connStr", text);
    (void)fontis::shownValue("customHeaders", text);

    (void)feedreader::decimalText(text);
    (void)feedreader::tablesOf(text);
    (void)feedreader::checkConnection(text, {{"SQLite3", "libsqlite3odbc.so"}, {"PostgreSQL Unicode", "psqlodbcw.so"}},
                                      {{"Scores", "SQLite3"}});
    for (const feedreader::DriverFamily family :
         {feedreader::DriverFamily::SQLite, feedreader::DriverFamily::PostgreSQL, feedreader::DriverFamily::Other}) {
        const feedreader::DriverReading reading = feedreader::readForDriver(text, family);
        if (!reading.refusal.empty()) continue;
        const std::string written = feedreader::writeForDriver(reading, family);
        const feedreader::DriverReading again = feedreader::readForDriver(written, family);
        if (!again.refusal.empty() || !sameItems(again.manager, reading.manager) ||
            !sameItems(again.items, reading.items))
            fail("the written string reads back otherwise", text, written);
    }
    return 0;
}
