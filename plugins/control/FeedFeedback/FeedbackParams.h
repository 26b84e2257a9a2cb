#pragma once
// FeedFeedback's parameters, in registration order (the push button counts).

#include "kestra/frame/ParameterTable.h"

namespace feedback {

inline constexpr const char* kConnectionTypes[] = {"  UDP  ", "  TCP  ", nullptr};
inline constexpr int kUdp = 0;
inline constexpr int kTcp = 1;
inline constexpr int kConnectAction = 3;
// The conventional name of the local machine; replaced by the machine's own
// host name when resolved.
inline constexpr const char* kLocalMachine = "localhost";

#define FEEDFEEDBACK_PARAMETERS(P)                                 \
    P(String, DstHost, "Destination Host", kLocalMachine, 40, 300) \
    P(Int, DstPort, "Destination Port", 7777, 1, 65535)            \
    P(Radio, type, "Connection Type", 0, kConnectionTypes)         \
    P(Button, Connect, "Connect", kConnectAction)                  \
    P(String, Message, "Message", "", 40, 300)                     \
    P(Bool, addEOL, "Add EOL (CR & LF) to TCP ", 0)                \
    P(Bool, addDelimiter, "Add Delimiter to TCP", 0)               \
    P(Int, charOfDelimiter, "    ASCII Of Delimiter", 10, 0, 255)  \
    P(Bool, readAnswers, "Read (and ignore) TCP Replies", 0)       \
    P(UserData, Reserved, 40)
KESTRA_PARAMETER_TABLE(FeedFeedbackParams, FEEDFEEDBACK_PARAMETERS)

}  // namespace feedback
