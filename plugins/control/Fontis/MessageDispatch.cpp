#include "MessageDispatch.h"

#include <cstring>
#include <string>

#include "fontis/Fontis.h"
#include "kestra/wrappers/host.h"

namespace fontis_pool {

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
    // Each datagram is one message: a value left open in one ("x={") must not
    // swallow the datagrams after it.
    std::string one;
    for (const auto& d : datagrams) {
        one.assign(text + d.offset, d.length);
        dispatchMessage(one.c_str(), pool);
    }
}

}  // namespace fontis_pool
