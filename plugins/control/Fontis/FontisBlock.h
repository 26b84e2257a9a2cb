#pragma once
// The pool plug-in's instance block as the host lays it out from the
// registration in FontisParameters.cpp: text parameters are pointers to
// host-owned buffers, the others 4-byte values, push buttons take no room, and
// the user-data area at the end holds the address of the instance's state.

#include <cstddef>
#include <cstdint>

namespace fontis_pool {

struct FontisState;

struct FontisBlock {
    char* Data;
    char* Data1;
    char* DataRequest;
    char* DataOutput;
    char* DataCopy;
    char* DataLink;
    char* DataClear;
    std::int32_t AutoCopy;
    std::int32_t AutoLink;
    std::int32_t UpdateOnLoad;
    std::int32_t EnableUDP;
    std::int32_t DebugUDP;
    std::int32_t pad0;
    char* UDPHost;
    std::int32_t UDPPort;
    std::int32_t EnableMC;
    std::int32_t DebugMC;
    std::int32_t MCPort;
    char* MCAddress;
    std::int32_t trackScene;
    std::int32_t trackMachine;
    std::int32_t trackGlobal;
    std::int32_t FrameNum;
    FontisState* state;  // user data, 8 bytes
};

static_assert(offsetof(FontisBlock, AutoCopy) == 56);
static_assert(offsetof(FontisBlock, UDPHost) == 80);
static_assert(offsetof(FontisBlock, UDPPort) == 88);
static_assert(offsetof(FontisBlock, MCAddress) == 104);
static_assert(offsetof(FontisBlock, FrameNum) == 124);
static_assert(offsetof(FontisBlock, state) == 128);

// Instance memory asked of the host; the block above fits well inside it.
inline constexpr std::int32_t kTotalSize = 512;
static_assert(sizeof(FontisBlock) <= kTotalSize);

// Room of the host's buffers the plug-in writes into (terminator excluded).
inline constexpr std::size_t kData1Length = 204800;
inline constexpr std::size_t kDataOutputLength = 65536;

}  // namespace fontis_pool
