#include "fontisbase/HostCommandText.h"

#include <cctype>
#include <cstdlib>

#include "fontisbase/SecretPolicy.h"

namespace fontis {

namespace {

std::string_view nextWord(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] != ' ') ++pos;
    return s.substr(start, pos - start);
}

std::vector<std::string> splitAt(std::string_view s, char sep) {
    std::vector<std::string> out;
    for (std::size_t start = 0;;) {
        const std::size_t p = s.find(sep, start);
        out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) return out;
        start = p + 1;
    }
}

}  // namespace

bool isWholeNumberWord(std::string_view word) {
    std::size_t i = (word.size() > 1 && word[0] == '-') ? 1 : 0;
    if (i >= word.size()) return false;
    for (; i < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

bool readHostCommand(std::string_view text, HostCommandText& c) {
    c = HostCommandText{};
    std::size_t pos = 0, afterRequest = 0;
    const std::string_view first = nextWord(text, pos);
    if (isWholeNumberWord(first)) {
        c.has_request = true;
        c.request = static_cast<std::int32_t>(std::strtol(std::string(first).c_str(), nullptr, 10));
        afterRequest = pos;
    }
    // A name with blanks: GET_OBJECT is the last word.
    static constexpr std::string_view kGetObject = " GET_OBJECT";
    const std::size_t end = text.find_last_not_of(' ');
    const std::string_view trimmed = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    if (trimmed.size() > kGetObject.size() && trimmed.substr(trimmed.size() - kGetObject.size()) == kGetObject) {
        const std::size_t start = text.find_first_not_of(' ', afterRequest);
        const std::size_t endOfName = trimmed.size() - kGetObject.size();
        if (start == std::string_view::npos || start >= endOfName) return false;
        c.path = std::string(trimmed.substr(start, endOfName - start));
        c.verb = "GET_OBJECT";
    } else {
        pos = afterRequest;
        c.path = std::string(nextWord(text, pos));
        c.verb = std::string(nextWord(text, pos));
        if (pos < text.size()) c.args = std::string(text.substr(pos + 1));
    }
    if (c.path.empty() || c.verb.empty()) return false;
    c.members = splitAt(c.path, '*');
    return true;
}

std::string shownHostCommand(std::string_view text, std::size_t limit) {
    HostCommandText c;
    if (!readHostCommand(text, c)) return hiddenFirst(text, limit);
    return shownCommandText(text, c.members.back(), c.args, limit);
}

}  // namespace fontis
