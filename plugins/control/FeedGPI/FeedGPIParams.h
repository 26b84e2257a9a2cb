/*
 * Lists FeedGPI's parameters: a port number from 1 to 99, and a box type where index 0 disables
 * reading.
 */
#pragma once
// FeedGPI's parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedgpi {

inline constexpr const char* kBoxTypes[] = {"In Active", "SRC-16", nullptr};

#define FEEDGPI_PARAMETERS(P)                          \
    P(Int, PortNumber, "Port (COM) Number ", 1, 1, 99) \
    P(Radio, BoxType, "Box Type", 0, kBoxTypes)
KESTRA_PARAMETER_TABLE(FeedGPIParams, FEEDGPI_PARAMETERS)

}  // namespace feedgpi
