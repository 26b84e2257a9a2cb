// PLUGIN_DISPATCHER_CALLBACK: messages from other plug-ins.
//
// A code with its high 32 bits zero is a four-letter code ('DATA', 'COPY',
// 'LINK', 'QUER'); any other numeric code is ignored. A code with high bits
// set is the address of its text ("DATA", "COPY", "LINK", "QUERY"). The data
// value is the address of the command or request text (null: nothing).
//
// 'QUER' answer: the reply cell receives the address of a terminated text the
// plug-in owns (the data request's answer), valid until the next 'QUER' to the
// same instance or its clean-up. The caller never provides a buffer, so the
// answer cannot overflow one.
#include <cstring>

#include "FontisOperations.h"
#include "FontisParams.h"
#include "FontisState.h"
#include "PoolAccess.h"
#include "fontis/Fontis.h"
#include "fontis/PoolDump.h"
#include "kestra/api/types.h"

namespace fontis_pool {

namespace {

enum class Message { Data, Copy, Link, Query, None };

Message classify(std::uint64_t code) {
    if ((code >> 32) == 0) {
        switch (code) {
            case KESTRA_CODE('D', 'A', 'T', 'A'):
                return Message::Data;
            case KESTRA_CODE('C', 'O', 'P', 'Y'):
                return Message::Copy;
            case KESTRA_CODE('L', 'I', 'N', 'K'):
                return Message::Link;
            case KESTRA_CODE('Q', 'U', 'E', 'R'):
                return Message::Query;
            default:
                return Message::None;
        }
    }
    const char* text = reinterpret_cast<const char*>(code);
    if (std::strncmp(text, "DATA", 4) == 0) return Message::Data;
    if (std::strncmp(text, "COPY", 4) == 0) return Message::Copy;
    if (std::strncmp(text, "LINK", 4) == 0) return Message::Link;
    if (std::strncmp(text, "QUERY", 5) == 0) return Message::Query;
    return Message::None;
}

}  // namespace

void dispatcherMessage(FontisParams* block, std::uint64_t code, std::uint64_t data, std::uint64_t* reply) {
    const Message message = classify(code);
    if (message == Message::None) return;
    Fontis* pool = resolvePool(block);
    const char* text = reinterpret_cast<const char*>(data);
    if (pool) {
        switch (message) {
            case Message::Data:
                pool->parseCommand(text, 0);
                if (reply) *reply = 0;
                break;
            case Message::Copy:
                pool->parseCopyCommand(text);
                break;
            case Message::Link:
                pool->parseLinkCommand(text);
                break;
            case Message::Query: {
                std::string& answer = stateOf(block).queryAnswer;
                answer = DataRequestText(pool, text);
                if (reply) *reply = reinterpret_cast<std::uint64_t>(answer.c_str());
                break;
            }
            case Message::None:
                break;
        }
    }
    endPoolCall();
}

}  // namespace fontis_pool
