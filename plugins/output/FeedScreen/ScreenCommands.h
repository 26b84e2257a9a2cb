#pragma once
// The host commands that read and set a container's screen position or size.

#include <optional>
#include <string>

#include "kestra/api/types.h"

namespace feedscreen {

struct ScreenPair {
    float x = 0, y = 0;
};

// "SCREEN_POSITION" or "SCREEN_SIZE".
std::string screenGetCommand(kestra_id container, const char* member);
std::string screenSetCommand(kestra_id container, const char* member, ScreenPair pair);

// The pair the host answers; nullopt when the command fails or the answer is
// not two numbers.
std::optional<ScreenPair> queryScreen(kestra_id container, const char* member);
bool setScreen(kestra_id container, const char* member, ScreenPair pair);

}  // namespace feedscreen
