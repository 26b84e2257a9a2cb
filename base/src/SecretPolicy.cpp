#include "fontisbase/SecretPolicy.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "fontisbase/ConnectionStringItems.h"

namespace fontis {

namespace {

// A mark for each byte of a text: shown as hidden. The readings mark every
// byte a bounded number of times (each reading's secrets lie apart, and
// readings go a bounded depth into values), so marking takes time linear in
// the text, and the hidden stretches come out in order without a sort.
using Marks = std::vector<bool>;

// Braced option lists inside braced option lists are looked into this deep.
constexpr int kMaxDepth = 4;

constexpr std::size_t kWhole = std::string_view::npos;

// The system's own query item (none without a name) and the URL it follows,
// as written and as the rule shows it (a text may have passed the rule once
// already), each with where its "://" stands.
struct OwnItem {
    std::string_view name, url;
    std::size_t scheme = 0;
    std::string shownUrl;
    std::size_t shownScheme = 0;
};

// What the readings of a text find, and what is known of the text beyond the
// one read.
struct Finder {
    Marks& hidden;
    // Where the text read was cut, in its own positions: a secret that runs
    // there may go on past it. kWhole for a whole text.
    std::size_t cut;
    const OwnItem& own;

    bool cutAt(std::size_t at) const { return cut != kWhole && at == cut; }
    void add(std::size_t begin, std::size_t end) {
        if (end > begin) std::fill(hidden.begin() + begin, hidden.begin() + end, true);
    }
};

// Each stretch of marked bytes, [begin, end), in order.
template <typename Visit>
void forEachRun(const Marks& marks, Visit visit) {
    for (std::size_t i = 0; i < marks.size();) {
        if (!marks[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < marks.size() && marks[end]) ++end;
        visit(i, end);
        i = end;
    }
}

bool endsUrl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '`' || c == '<' || c == '>';
}

// Punctuation a text may put after a URL ("... from http://h/x?a=***.").
bool onlyPunctuation(std::string_view rest) { return rest.find_first_not_of(".,:!?|)]}") == std::string_view::npos; }

// A value shown hidden already, with the punctuation a text put after it
// ("?token=***." at the end of a sentence): passed through again, the
// punctuation stays.
bool hiddenAlready(std::string_view value) {
    return value.substr(0, kHiddenSecret.size()) == kHiddenSecret &&
           onlyPunctuation(value.substr(kHiddenSecret.size()));
}

// Whether the query from `question` to `end` of the URL whose "://" ends at
// `start` is the system's own item after its URL, as written or as shown.
bool isOwnItem(std::string_view s, std::size_t start, std::size_t question, std::size_t end, const OwnItem& own) {
    if (own.name.empty()) return false;
    const std::string_view query = s.substr(question + 1, end - question - 1);
    const std::size_t digits = own.name.size() + 1;
    if (query.size() <= digits || query.substr(0, own.name.size()) != own.name || query[own.name.size()] != '=')
        return false;
    const std::size_t number = std::min(query.find_first_not_of("0123456789", digits), query.size());
    if (number == digits || !onlyPunctuation(query.substr(number))) return false;
    // The URL begins where its "://" says, and is compared once.
    const std::pair<std::string_view, std::size_t> urls[] = {{own.url, own.scheme}, {own.shownUrl, own.shownScheme}};
    for (const auto& [url, scheme] : urls) {
        if (scheme == std::string_view::npos || start < scheme + 3 || start - scheme - 3 + url.size() != question)
            continue;
        if (s.substr(start - scheme - 3, url.size()) == url) return true;
    }
    return false;
}

// The password of "scheme://user:password@host" and the query's values, of
// the URL that starts at `start` (after its "://") and ends at `end` of `s`,
// which lies at `offset` in the text the finder reads; `cut` when the cut of
// the text ends the URL.
void urlSpan(std::string_view s, std::size_t offset, std::size_t start, std::size_t end, bool cut, Finder& f) {
    const std::string_view url = s.substr(0, end);
    const std::size_t hostEnd = std::min(url.find_first_of("/?#", start), end);
    const std::string_view host = url.substr(start, hostEnd - start);
    const std::size_t colon = host.find(':');
    if (cut && hostEnd == end) {
        // The cut ends the host part: the '@' after a password may lie past it.
        if (colon != std::string_view::npos) f.add(offset + start + colon + 1, offset + end);
        return;
    }
    if (const std::size_t sign = host.rfind('@'); sign != std::string_view::npos && colon < sign)
        f.add(offset + start + colon + 1, offset + start + sign);
    const std::size_t question = url.find('?', hostEnd);
    if (question == std::string_view::npos || (!cut && isOwnItem(s, start, question, end, f.own))) return;
    const std::size_t queryEnd = std::min(url.find('#', question), end);
    for (std::size_t i = question + 1; i <= queryEnd;) {
        const std::size_t next = std::min(url.find_first_of("&;", i), queryEnd);
        const std::size_t eq = url.substr(0, next).find('=', i);
        const std::size_t value = eq == std::string_view::npos ? i : eq + 1;
        const bool shown = hiddenAlready(url.substr(value, next - value));
        f.add(offset + value, offset + (shown ? value + kHiddenSecret.size() : next));
        i = next + 1;
    }
}

// The URLs within `s` (at `offset` in the finder's text), each ending where
// endsUrl says.
void urlSpans(std::string_view s, std::size_t offset, Finder& f) {
    std::size_t at = s.find("://");
    while (at != std::string_view::npos) {
        const std::size_t start = at + 3;
        std::size_t end = start;
        while (end < s.size() && !endsUrl(s[end])) ++end;
        urlSpan(s, offset, start, end, f.cutAt(offset + end), f);
        at = s.find("://", end);
    }
}

// A value that is a URL as a whole ("postgresql://h/d x?password=..."): the
// program that takes it reads it to its end, blanks and quotes included;
// `cut` when the value runs to the cut (blanks before it are left out of the
// value, but the URL may go on past them).
void wholeValueUrlSpans(std::string_view value, std::size_t offset, bool cut, Finder& f) {
    const std::size_t at = value.find("://");
    if (at == std::string_view::npos || at == 0) return;
    for (std::size_t i = 0; i < at; ++i) {
        const char c = value[i];
        const bool scheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!scheme) return;
    }
    urlSpan(value, offset, at + 3, value.size(), cut, f);
}

bool isSecretKey(const std::string& key) { return isConnectionKey(key) && isSecretName(key); }

void decodedSpans(std::string_view value, std::size_t offset, int depth, bool cut, Finder& f);

// The secret option items ("password = x", blank-separated) of `s`.
void optionSpans(std::string_view s, std::size_t offset, Finder& f) {
    visitOptionItems(s, [&](const ConnectionItem& option) {
        if (isSecretKey(option.key)) f.add(offset + option.valueBegin, offset + option.valueEnd);
    });
}

// Secret items of a connection string: the values of ODBC items with a
// secret's name, of option items ("password = x") within an item, and so on
// inside a braced or quoted value. A driver that knows no quotes reads an
// item where the ODBC reading sees the inside of a quoted value and reads
// its value on past the closing quote (UID="u;PWD=x"y gives the password
// x"y): the items at every ';' are secret by their names as well.
void connectionSpans(std::string_view s, std::size_t offset, int depth, Finder& f) {
    visitItemsAtEverySemicolon(s, [&](const ConnectionItem& item) {
        if (isSecretKey(item.key)) f.add(offset + item.valueBegin, offset + item.valueEnd);
    });
    visitOdbcItems(s, [&](const ConnectionItem& item) {
        const std::size_t contentBegin = item.quoted ? item.valueBegin + 1 : item.valueBegin;
        const bool cut = f.cutAt(offset + (item.quoted ? item.contentEnd : item.itemEnd));
        // A value that runs into the cut may go on past it: the blanks before
        // the cut are part of it, not blanks around it.
        const std::size_t contentEnd = cut && !item.quoted ? item.itemEnd : item.contentEnd;
        const std::string_view content = s.substr(contentBegin, contentEnd - contentBegin);
        wholeValueUrlSpans(content, offset + contentBegin, cut, f);
        if (isSecretKey(item.key)) {
            f.add(offset + item.valueBegin, offset + item.valueEnd);
        } else if (item.quoted) {
            // A braced list of options (pqopt={...}) as the PostgreSQL client
            // library reads it: a value runs to the next blank, ';' included.
            optionSpans(content, offset + contentBegin, f);
            if (depth < kMaxDepth) connectionSpans(content, offset + contentBegin, depth + 1, f);
        } else {
            optionSpans(s.substr(item.itemBegin, item.itemEnd - item.itemBegin), offset + item.itemBegin, f);
            decodedSpans(content, offset + contentBegin, depth, cut, f);
        }
    });
}

// The secrets of a value as its own text: its URLs, the URL it is as a whole,
// its option items.
void valueSpans(std::string_view value, std::size_t offset, bool cut, Finder& f) {
    urlSpans(value, offset, f);
    wholeValueUrlSpans(value, offset, cut, f);
    optionSpans(value, offset, f);
}

// A value not in braces as a driver that decodes it reads it ('+' a blank,
// "%XX" a byte: pqopt=application_name=x+password%3Ds3): the secrets of the
// decoded text, hidden where they are written.
void decodedSpans(std::string_view value, std::size_t offset, int depth, bool cut, Finder& f) {
    if (value.find_first_of("%+") == std::string_view::npos) {
        valueSpans(value, offset, cut, f);  // decoded, it reads as written
        return;
    }
    const DecodedValue decoded = percentDecoded(value);
    Marks found(decoded.text.size());
    Finder inner{found, cut ? decoded.text.size() : kWhole, f.own};
    valueSpans(decoded.text, 0, cut, inner);
    if (depth < kMaxDepth && decoded.text != value) connectionSpans(decoded.text, 0, depth + 1, inner);
    forEachRun(found, [&](std::size_t begin, std::size_t end) {
        f.add(offset + decoded.from[begin], offset + decoded.from[end]);
    });
}

// The text with each stretch of marked bytes shown as one "***" (stretches
// that touch are one).
std::string withMarksHidden(std::string_view s, const Marks& marks) {
    std::string out;
    out.reserve(s.size());
    std::size_t copied = 0;
    forEachRun(marks, [&](std::size_t begin, std::size_t end) {
        out.append(s.substr(copied, begin - copied));
        out.append(kHiddenSecret);
        copied = end;
    });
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

std::string hidden(std::string_view text, std::size_t cut, const OwnItem& own) {
    Marks marks(text.size());
    Finder f{marks, cut, own};
    urlSpans(text, 0, f);
    connectionSpans(text, 0, 0, f);
    return withMarksHidden(text, marks);
}

OwnItem ownItem(const OwnQueryItem& own) {
    // A URL written with a query of its own got no item appended.
    const std::size_t scheme = own.url.find("://");
    if (own.name.empty() || scheme == std::string_view::npos || own.url.find('?') != std::string_view::npos) return {};
    OwnItem out;
    out.name = own.name;
    out.url = own.url;
    out.scheme = scheme;
    out.shownUrl = hidden(own.url, kWhole, OwnItem{});
    out.shownScheme = out.shownUrl.find("://");
    return out;
}

}  // namespace

bool isSecretName(std::string_view name) {
    const std::string n = lettersAndDigits(name);
    for (std::string_view word : {"password", "passwd", "pwd", "secret", "token", "apikey"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

std::string hideSecrets(std::string_view text, const OwnQueryItem& own, TextEnd end) {
    return hidden(text, end == TextEnd::Cut ? text.size() : kWhole, ownItem(own));
}

std::string hiddenFirst(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return hideSecrets(text);
    return hideSecrets(text.substr(0, limit), {}, TextEnd::Cut) + "...";
}

std::string hideSecretsByLine(std::string_view text, const OwnQueryItem& own, TextEnd end) {
    const OwnItem item = ownItem(own);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lineEnd = std::min(text.find('\n', start), text.size());
        const bool cut = end == TextEnd::Cut && lineEnd == text.size();
        out += hidden(text.substr(start, lineEnd - start), cut ? lineEnd - start : kWhole, item);
        if (lineEnd < text.size()) out += '\n';
        start = lineEnd + 1;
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

std::string shownCommandText(std::string_view text, std::string_view member, std::string_view args, std::size_t limit) {
    // The arguments are the rest of the line: the text before them is the
    // request and the path.
    const std::string_view head = text.substr(0, text.size() - std::min(args.size(), text.size()));
    if (head.size() >= limit) return hiddenFirst(text, limit);
    const bool secret = isSecretName(member) && !args.empty();
    return hideSecrets(head) + (secret ? std::string(kHiddenSecret) : hiddenFirst(args, limit - head.size()));
}

}  // namespace fontis
