#pragma once
// FeedSwitch's parameters, in registration order.

#include <optional>

#include "kestra/frame/ParameterTable.h"

namespace feedswitch {

inline constexpr const char* kRoles[] = {"Default (1/0)", "Show", "Hide", nullptr};
inline constexpr int kDefault = 0;
inline constexpr int kShow = 1;
inline constexpr int kHide = 2;

#define FEEDSWITCH_PARAMETERS(P)                 \
    P(Radio, ValueRole, "Value Role", 0, kRoles) \
    P(String, Value, "Value", "", 50, 200)
KESTRA_PARAMETER_TABLE(FeedSwitchParams, FEEDSWITCH_PARAMETERS)

// Whether the container is active for value v; nothing when v leaves it as it is.
std::optional<bool> switchState(int role, const char* value, const char* v);

}  // namespace feedswitch
