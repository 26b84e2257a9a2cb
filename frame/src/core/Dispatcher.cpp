// Dispatcher messages: the frame answers 'FIEL', 'INIT' and 'UDAT', then every
// code goes to the handler.
#include <cstring>

#include "FrameInternal.h"
#include "fontis/FontisScene.h"
#include "kestra/frame/ParameterText.h"

namespace kestra::frame {

namespace {

// The new field name, cut to 99 characters, into the host's FieldName text
// (which holds at least 101 bytes).
void renameField(InstanceBlock* block, const char* name) {
    if (!block->FieldName) return;
    std::size_t n = std::strlen(name);
    if (n > static_cast<std::size_t>(kFieldNameMax)) n = kFieldNameMax;
    std::memmove(block->FieldName, name, n);
    block->FieldName[n] = '\0';
    noteParameterText(block->FieldName);
}

}  // namespace

void dispatch(InstanceBlock* block, std::uint64_t codeValue, std::uint64_t data, std::uint64_t* reply) {
    std::uint64_t ownReply = 0;
    std::uint64_t& replyCell = reply ? *reply : ownReply;
    const bool plainCode = (codeValue >> 32) == 0;

    if (plainCode && codeValue == code('F', 'I', 'E', 'L')) {
        // No text means no rename: the code also serves as a plain refresh.
        if (data != 0) renameField(block, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(data)));
        if (block->handler)
            block->handler->Register(block->FieldName, 1);
        else
            loadInstance(block);
        if (isTypedStructure(block->handler)) initContainer();
    } else if (plainCode && codeValue == code('I', 'N', 'I', 'T')) {
        loadInstance(block);
    }

    if (block->handler) block->handler->onDispatcher(codeValue, data, replyCell);

    // After the handler: a handler may clear the cell.
    if (plainCode && codeValue == code('U', 'D', 'A', 'T'))
        replyCell = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block));
}

}  // namespace kestra::frame
