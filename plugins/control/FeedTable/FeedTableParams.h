#pragma once
// The table plug-in's parameters; the entries of Type are the module's type
// list, given at registration. The instance memory it asks for (40 bytes)
// holds these four.

#include <cstdint>

#include "kestra/frame/ParameterTable.h"
#include "kestra/frame/PluginIdentity.h"

namespace feedtable {

inline constexpr kestra::frame::PluginIdentity kIdentity{"FeedTable", kestra::frame::kDataFolder,
                                                         kestra::frame::PluginType::ContainerFunction};
inline constexpr std::int32_t kTotalSize = 40;

#define FEEDTABLE_PARAMETERS(P)                                \
    P(String, TableName, "Table Name", "Table", 50, 200)       \
    P(List, Type, "Type", 0, nullptr, 400, 80)                 \
    P(String, TypeStr, "Type String (View Only)", "", 56, 200) \
    P(Text, Fields, "Fields", 400, 80)
KESTRA_PARAMETER_TABLE(FeedTableParams, FEEDTABLE_PARAMETERS)

}  // namespace feedtable
