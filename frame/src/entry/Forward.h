#pragma once
// One export of the module: runs the module's callback for it, guarded, when
// the host passed a block and the module set the callback.

#include "kestra/frame/EntryPoints.h"
#include "kestra/frame/Guarded.h"

namespace kestra::frame {

template <class Fn, class... A>
void forwardEntry(const char* entry, Callback<Fn> EntryPoints::*member, void* block, A... args) noexcept {
    const EntryPoints& table = kestraEntryPoints();
    const Fn callback = (table.*member).fn;
    guarded(table.who, entry, [&] {
        if (block && callback) callback(block, args...);
    });
}

}  // namespace kestra::frame

// Defines the export NAME with the parameters PARAMS, forwarding ARGS
// (the block first) to the table's MEMBER.
#define KESTRA_FORWARD_ENTRY(NAME, MEMBER, PARAMS, ...)                                           \
    extern "C" void NAME PARAMS {                                                                 \
        ::kestra::frame::forwardEntry(#NAME, &::kestra::frame::EntryPoints::MEMBER, __VA_ARGS__); \
    }
