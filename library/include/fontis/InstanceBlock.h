#pragma once
// The head of every handler plug-in instance's parameter block: the nine common
// parameters, then the handler pointer, then the plug-in's own parameters. The
// host lays the block out in registration order (4-byte values on 4-byte
// boundaries, text pointers on 8-byte boundaries), so this struct matches the
// registration the frame makes. The library reads other instances' blocks only
// through Magic and the handler pointer.

#include <cstddef>
#include <cstdint>

class kestraDataHandler;

// Magic of an initialised instance.
inline constexpr std::int32_t kInstanceReady = 9473;
// Magic of a new instance (needs first initialisation) and of one that needs
// re-initialisation without refresh.
inline constexpr std::int32_t kInstanceNew = 1;
inline constexpr std::int32_t kInstanceReinit = 2;

struct InstanceBlock {
    std::int32_t Magic;
    std::int32_t pad0;
    char* FieldName;
    std::int32_t ValChangeNotify;
    std::int32_t IsRemote;
    std::int32_t IsOther;
    std::int32_t WhichOther;
    char* RemoteContainer;
    std::int32_t UseConvTable;
    std::int32_t pad1;
    char* ConvTableName;
    kestraDataHandler* handler;
    // The plug-in's own parameters start here.
    unsigned char ownParams[1];

    void* getOwnParams() { return ownParams; }
};

static_assert(offsetof(InstanceBlock, Magic) == 0);
static_assert(offsetof(InstanceBlock, FieldName) == 8);
static_assert(offsetof(InstanceBlock, ValChangeNotify) == 16);
static_assert(offsetof(InstanceBlock, IsRemote) == 20);
static_assert(offsetof(InstanceBlock, IsOther) == 24);
static_assert(offsetof(InstanceBlock, WhichOther) == 28);
static_assert(offsetof(InstanceBlock, RemoteContainer) == 32);
static_assert(offsetof(InstanceBlock, UseConvTable) == 40);
static_assert(offsetof(InstanceBlock, ConvTableName) == 48);
static_assert(offsetof(InstanceBlock, handler) == 56);
static_assert(offsetof(InstanceBlock, ownParams) == 64);

// Host parameter numbers of the frame's parameters.
inline constexpr std::int32_t kParamMagic = 1;
inline constexpr std::int32_t kParamFieldName = 2;
inline constexpr std::int32_t kParamValChangeNotify = 3;
inline constexpr std::int32_t kParamIsRemote = 4;
inline constexpr std::int32_t kParamIsOther = 5;
inline constexpr std::int32_t kParamWhichOther = 6;
inline constexpr std::int32_t kParamRemoteContainer = 7;
inline constexpr std::int32_t kParamUseConvTable = 8;
inline constexpr std::int32_t kParamConvTableName = 9;
inline constexpr std::int32_t kParamHandler = 10;
inline constexpr std::int32_t kFirstOwnParam = 11;

// Longest FieldName the frame writes (plus a terminator); the host keeps at
// least 101 bytes for it.
inline constexpr int kFieldNameMax = 99;
