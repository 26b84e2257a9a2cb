// A host command as any sender can give it ("0 " datagrams, FeedParameter and
// action texts): the reading the host runs it by, and the command as it is
// shown, whole and cut. The reading keeps the text's own words: the arguments
// are the end of the text, and the path is its members joined by '*'. Shown,
// cut or not, what the shown text reaches of the arguments of a command on a
// secret's member is gone (it stands there fewer times than in the text up to
// the cut: hiding only removes text and puts in "***").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fontisbase/HostCommandText.h"
#include "fontisbase/SecretPolicy.h"

namespace {

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fontis::HostCommandText c;
    const bool read = fontis::readHostCommand(text, c);
    if (read) {
        if (c.path.empty() || c.verb.empty() || c.members.empty()) __builtin_trap();
        if (c.args.size() > text.size() || text.substr(text.size() - c.args.size()) != c.args) __builtin_trap();
        std::string joined = c.members.front();
        for (std::size_t i = 1; i < c.members.size(); ++i) joined += "*" + c.members[i];
        if (joined != c.path) __builtin_trap();
    }
    // The part of a secret member's arguments that a shown text reaches.
    const bool secret = read && !c.args.empty() && fontis::isSecretName(c.members.back());
    const std::size_t head = size - c.args.size();
    for (const std::size_t limit : {size, size / 2}) {
        const std::string shown = fontis::shownHostCommand(text, limit);
        const std::string_view piece = std::string_view(c.args).substr(0, limit > head ? limit - head : 0);
        if (secret && !piece.empty() && piece.find('*') == std::string_view::npos &&
            occurrences(shown, piece) >= occurrences(text.substr(0, limit), piece))
            __builtin_trap();
    }
    return 0;
}
