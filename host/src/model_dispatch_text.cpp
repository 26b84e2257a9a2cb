// Dispatcher messages whose data is a text's address: recorded as text for
// the codes a test names, so that it can read what a plug-in sent.
#include <cstring>
#include <set>

#include "host_state.h"
#include "kestra/stand_in.h"

namespace kestra::host {

namespace {

// Longest text a record keeps.
constexpr std::size_t kMaxRecordedText = 65536;

std::set<uint64_t>& text_codes() {
    static std::set<uint64_t> codes;
    return codes;
}

}  // namespace

std::string dispatch_text(uint64_t code, uint64_t data) {
    if (data == 0 || text_codes().count(code) == 0) return {};
    const char* text = reinterpret_cast<const char*>(data);
    return std::string(text, strnlen(text, kMaxRecordedText));
}

void StandIn::record_dispatch_text(uint64_t code, bool on) {
    if (on)
        text_codes().insert(code);
    else
        text_codes().erase(code);
}

}  // namespace kestra::host
