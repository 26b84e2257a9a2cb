#include "MessageDispatch.h"

#include <cstring>
#include <string>

#include "fontis/Fontis.h"
#include "kestra/wrappers/host.h"

namespace fontis_pool {

namespace {

bool hasPrefix(const char* text, std::size_t length) {
    return length >= 2 && text[1] == ' ' && (text[0] == '0' || text[0] == 'C' || text[0] == 'L');
}

}  // namespace

void dispatchMessage(const char* text, Fontis* pool) {
    if (!text) return;
    if (std::strncmp(text, "0 ", 2) == 0) {
        const char* answer = nullptr;
        HOST::send_command(text, &answer);
        return;
    }
    if (!pool) return;
    if (std::strncmp(text, "C ", 2) == 0)
        pool->parseCopyCommand(text + 2);
    else if (std::strncmp(text, "L ", 2) == 0)
        pool->parseLinkCommand(text + 2);
    else
        pool->parseCommand(text, 0);
}

void dispatchDatagrams(const char* text, const std::vector<fontis::DataSocket::Datagram>& datagrams, Fontis* pool) {
    if (!text) return;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;  // runEnd == runStart: no plain datagram pending
    auto flushRun = [&] {
        if (runEnd > runStart && pool) pool->parseCommand(std::string(text + runStart, runEnd - runStart).c_str(), 0);
        runStart = runEnd = 0;
    };
    for (const auto& d : datagrams) {
        const char* at = text + d.offset;
        if (hasPrefix(at, d.length)) {
            flushRun();  // earlier datagrams run first
            dispatchMessage(std::string(at, d.length).c_str(), pool);
        } else {
            if (runEnd == runStart) runStart = d.offset;
            runEnd = d.offset + d.length;
        }
    }
    flushRun();
}

}  // namespace fontis_pool
