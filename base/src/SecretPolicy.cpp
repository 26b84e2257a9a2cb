#include "fontisbase/SecretPolicy.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "fontisbase/ConnectionStringItems.h"

namespace fontis {

namespace {

// [begin, end) of the text to show as hidden.
using Span = std::pair<std::size_t, std::size_t>;

// Braced option lists inside braced option lists are looked into this deep.
constexpr int kMaxDepth = 4;

bool endsUrl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '`' || c == '<' || c == '>';
}

void addSpan(std::vector<Span>& spans, std::size_t offset, std::size_t begin, std::size_t end) {
    if (end > begin) spans.emplace_back(offset + begin, offset + end);
}

// A value shown hidden already, with the punctuation a text put after it
// ("?token=***." at the end of a sentence): passed through again, the
// punctuation stays.
bool hiddenAlready(std::string_view value) {
    if (value.substr(0, kHiddenSecret.size()) != kHiddenSecret) return false;
    for (char c : value.substr(kHiddenSecret.size()))
        if (std::string_view(".,:!?|)]}").find(c) == std::string_view::npos) return false;
    return true;
}

// The password of "scheme://user:password@host" and the query's values, of
// the URL that starts at `start` (after its "://") and ends at `end`.
void urlSpan(std::string_view s, std::size_t offset, std::size_t start, std::size_t end, std::vector<Span>& spans) {
    const std::string_view url = s.substr(0, end);
    const std::size_t hostEnd = std::min(url.find_first_of("/?#", start), end);
    const std::size_t sign = url.substr(0, hostEnd).rfind('@');
    if (sign != std::string_view::npos && sign >= start) {
        const std::size_t colon = url.find(':', start);
        if (colon < sign) addSpan(spans, offset, colon + 1, sign);
    }
    const std::size_t question = url.find('?', hostEnd);
    if (question == std::string_view::npos) return;
    const std::size_t queryEnd = std::min(url.find('#', question), end);
    for (std::size_t i = question + 1; i <= queryEnd;) {
        const std::size_t next = std::min(url.find_first_of("&;", i), queryEnd);
        const std::size_t eq = url.substr(0, next).find('=', i);
        const std::size_t value = eq == std::string_view::npos ? i : eq + 1;
        addSpan(spans, offset, value,
                hiddenAlready(url.substr(value, next - value)) ? value + kHiddenSecret.size() : next);
        i = next + 1;
    }
}

// The URLs within a longer text, each ending where endsUrl says.
void urlSpans(std::string_view s, std::vector<Span>& spans) {
    std::size_t at = s.find("://");
    while (at != std::string_view::npos) {
        const std::size_t start = at + 3;
        std::size_t end = start;
        while (end < s.size() && !endsUrl(s[end])) ++end;
        urlSpan(s, 0, start, end, spans);
        at = s.find("://", end);
    }
}

// A value that is a URL as a whole ("postgresql://h/d x?password=..."): the
// program that takes it reads it to its end, blanks and quotes included.
void wholeValueUrlSpans(std::string_view value, std::size_t offset, std::vector<Span>& spans) {
    const std::size_t at = value.find("://");
    if (at == std::string_view::npos || at == 0) return;
    for (std::size_t i = 0; i < at; ++i) {
        const char c = value[i];
        const bool scheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!scheme) return;
    }
    urlSpan(value, offset, at + 3, value.size(), spans);
}

bool isSecretKey(const std::string& key) { return isConnectionKey(key) && isSecretName(key); }

void decodedSpans(std::string_view value, std::size_t offset, int depth, std::vector<Span>& spans);

// Secret items of a connection string: the values of ODBC items with a
// secret's name, of option items ("password = x") within an item, and so on
// inside a braced or quoted value. A driver that knows no quotes reads an
// item where the ODBC reading sees the inside of a quoted value and reads
// its value on past the closing quote (UID="u;PWD=x"y gives the password
// x"y): the items at every ';' are secret by their names as well.
void connectionSpans(std::string_view s, std::size_t offset, int depth, std::vector<Span>& spans) {
    for (const ConnectionItem& item : itemsAtEverySemicolon(s))
        if (isSecretKey(item.key)) addSpan(spans, offset, item.valueBegin, item.valueEnd);
    for (const ConnectionItem& item : odbcItems(s)) {
        const std::size_t contentBegin = item.quoted ? item.valueBegin + 1 : item.valueBegin;
        wholeValueUrlSpans(s.substr(contentBegin, item.contentEnd - contentBegin), offset + contentBegin, spans);
        if (isSecretKey(item.key)) {
            addSpan(spans, offset, item.valueBegin, item.valueEnd);
        } else if (item.quoted) {
            if (depth < kMaxDepth)
                connectionSpans(s.substr(item.valueBegin + 1, item.contentEnd - item.valueBegin - 1),
                                offset + item.valueBegin + 1, depth + 1, spans);
        } else {
            const std::size_t begin = item.itemBegin;
            for (const ConnectionItem& option : optionItems(s.substr(begin, item.itemEnd - begin)))
                if (isSecretKey(option.key)) addSpan(spans, offset + begin, option.valueBegin, option.valueEnd);
            decodedSpans(s.substr(item.valueBegin, item.valueEnd - item.valueBegin), offset + item.valueBegin, depth,
                         spans);
        }
    }
}

// A value not in braces as a driver that decodes it reads it ('+' a blank,
// "%XX" a byte: pqopt=application_name=x+password%3Ds3): the secrets of the
// decoded text, hidden where they are written.
void decodedSpans(std::string_view value, std::size_t offset, int depth, std::vector<Span>& spans) {
    const DecodedValue decoded = percentDecoded(value);
    std::vector<Span> found;
    urlSpans(decoded.text, found);
    wholeValueUrlSpans(decoded.text, 0, found);
    for (const ConnectionItem& option : optionItems(decoded.text))
        if (isSecretKey(option.key)) addSpan(found, 0, option.valueBegin, option.valueEnd);
    if (depth < kMaxDepth && decoded.text != value) connectionSpans(decoded.text, 0, depth + 1, found);
    for (const auto& [begin, end] : found) addSpan(spans, offset, decoded.from[begin], decoded.from[end]);
}

std::string withSpansHidden(std::string_view s, std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end());
    std::string out;
    out.reserve(s.size());
    std::size_t copied = 0;
    for (std::size_t i = 0; i < spans.size();) {
        const std::size_t begin = spans[i].first;
        std::size_t end = spans[i].second;
        // Spans that overlap or touch are hidden as one.
        for (++i; i < spans.size() && spans[i].first <= end; ++i) end = std::max(end, spans[i].second);
        out.append(s.substr(copied, begin - copied));
        out.append(kHiddenSecret);
        copied = end;
    }
    out.append(s.substr(copied));
    return out;
}

std::string lettersAndDigits(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
    }
    return out;
}

}  // namespace

bool isSecretName(std::string_view name) {
    const std::string n = lettersAndDigits(name);
    for (std::string_view word : {"password", "passwd", "pwd", "secret", "token", "apikey"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

std::string hideSecrets(std::string_view text) {
    std::vector<Span> spans;
    urlSpans(text, spans);
    connectionSpans(text, 0, 0, spans);
    return withSpansHidden(text, std::move(spans));
}

std::string hideSecretsByLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += hideSecrets(text.substr(start, end - start));
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

std::string hideHeaderValues(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.remove_suffix(1);
        if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            out.append(line.substr(0, colon + 1));
            out += ' ';
            out.append(kHiddenSecret);
        } else if (line.find_first_not_of(" \t") != std::string_view::npos) {
            out.append(kHiddenSecret);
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

std::string shownValue(std::string_view name, std::string_view value) {
    if (isSecretName(name)) return value.empty() ? std::string() : std::string(kHiddenSecret);
    if (lettersAndDigits(name).find("header") != std::string::npos) return hideHeaderValues(value);
    return hideSecrets(value);
}

std::string shownCommandText(std::string_view text, std::string_view member, std::string_view args) {
    // The arguments are the rest of the line: the text before them is the
    // request and the path.
    const std::string_view head = text.substr(0, text.size() - std::min(args.size(), text.size()));
    return hideSecrets(head) + (isSecretName(member) && !args.empty() ? std::string(kHiddenSecret) : hideSecrets(args));
}

}  // namespace fontis
