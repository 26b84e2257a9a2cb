// A host command as any sender can give it ("0 " datagrams, FeedParameter and
// action texts): the reading the host runs it by, and the command as it is
// shown. The reading keeps the text's own words: the arguments are the end of
// the text, and the path is its members joined by '*'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fontisbase/HostCommandText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fontis::HostCommandText c;
    if (fontis::readHostCommand(text, c)) {
        if (c.path.empty() || c.verb.empty() || c.members.empty()) __builtin_trap();
        if (c.args.size() > text.size() || text.substr(text.size() - c.args.size()) != c.args) __builtin_trap();
        std::string joined = c.members.front();
        for (std::size_t i = 1; i < c.members.size(); ++i) joined += "*" + c.members[i];
        if (joined != c.path) __builtin_trap();
    }
    (void)fontis::shownHostCommand(text);
    return 0;
}
