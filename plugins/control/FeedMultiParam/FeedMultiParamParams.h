#pragma once
// FeedMultiParam's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedmultiparam {

// The characters the editor lets into Separator, in the host's class notation.
inline constexpr const char* kSeparatorCharacters = "[ _.,;|$()%äöüÄÖÜß\\\\/*\\-?#]";

#define FEEDMULTIPARAM_PARAMETERS(P) \
    P(Text, Format, "", 500, 180)    \
    P(String, Separator, "Separator", "|", 4, 1, kestra::frame::allowed(kSeparatorCharacters))
KESTRA_PARAMETER_TABLE(FeedMultiParamParams, FEEDMULTIPARAM_PARAMETERS)

}  // namespace feedmultiparam
