#pragma once
// The nine parameters every handler plug-in registers first, and the user-data
// area that holds the handler's address: the head of every instance block
// (InstanceBlock, which the library reads).

#include <cstddef>

#include "fontis/InstanceBlock.h"
#include "kestra/frame/ParameterTable.h"

namespace kestra::frame {

inline constexpr const char* kWhichOtherEntries[] = {"PARENT", "GrPARENT", " GrGrPARENT ", "REMOTE", nullptr};

// Labels and visibility as registered for a plug-in that reads its field and
// offers the container options; the registration adjusts them to the flags.
#define KESTRA_FRAME_COMMON_PARAMETERS(P)                                            \
    P(Int, Magic, "Magic", kInstanceReady, kInstanceReady, kInstanceReady, hidden()) \
    P(String, FieldName, "Field Name", "", 50, 100)                                  \
    P(Bool, ValChangeNotify, "Notify Only On Change", 0)                             \
    P(Bool, IsRemote, "Use Remote Container", 0, hidden())                           \
    P(Bool, IsOther, "Use Other Container", 0)                                       \
    P(Radio, WhichOther, "    Which", 0, kWhichOtherEntries)                         \
    P(Container, RemoteContainer, "        Remote Container", "")                    \
    P(Bool, UseConvTable, "Use Conversion Table", 0)                                 \
    P(String, ConvTableName, "    Conversion Table Name", "", 50, 200)               \
    P(UserData, handler, 8)
KESTRA_PARAMETER_TABLE(CommonParams, KESTRA_FRAME_COMMON_PARAMETERS)

static_assert(offsetof(CommonParams, FieldName) == offsetof(InstanceBlock, FieldName));
static_assert(offsetof(CommonParams, RemoteContainer) == offsetof(InstanceBlock, RemoteContainer));
static_assert(offsetof(CommonParams, ConvTableName) == offsetof(InstanceBlock, ConvTableName));
static_assert(offsetof(CommonParams, handler) == offsetof(InstanceBlock, handler));
static_assert(sizeof(CommonParams) == offsetof(InstanceBlock, ownParams));
static_assert(static_cast<int>(CommonParams::Id::Count) + 1 == kFirstOwnParam);

}  // namespace kestra::frame
