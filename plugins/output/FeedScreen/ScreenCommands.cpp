/*
 * Builds the host command strings that GET or SET one TRANSFORMATION member of a container, and
 * sends them through the host's command call. queryScreen sends the GET command and returns a pair
 * only when the answer is exactly two whole numbers. setScreen sends the SET command built from a
 * ScreenPair and reports only whether the send returned nonzero.
 */
#include "ScreenCommands.h"

#include <cstdio>

#include "fontis_shared/NumberText.h"
#include "kestra/host_api.h"

namespace feedscreen {

// Example: container 7 with member "SCREEN_SIZE" gives "0 #7*TRANSFORMATION*SCREEN_SIZE GET".
std::string screenGetCommand(kestra_id container, const char* member) {
    return "0 #" + std::to_string(container) + "*TRANSFORMATION*" + member + " GET";
}

std::string screenSetCommand(kestra_id container, const char* member, ScreenPair pair) {
    char numbers[128];
    // With "%f" each number gets six decimals, so x 1.5 and y 2 give "1.500000 2.000000".
    std::snprintf(numbers, sizeof numbers, "%f %f", static_cast<double>(pair.x), static_cast<double>(pair.y));
    return "0 #" + std::to_string(container) + "*TRANSFORMATION*" + member + " SET " + numbers;
}

std::optional<ScreenPair> queryScreen(kestra_id container, const char* member) {
    const char* answer = nullptr;
    if (_api__kestra_send_command(screenGetCommand(container, member).c_str(), &answer) == 0 || answer == nullptr)
        return std::nullopt;
    // Copied at once: the answer lives until the next command.
    const std::string text = answer;
    double v[2];
    int count = 0;
    // A third word, or a word that is not a whole number, sets count to -1 and returns false. So
    // "3 4" yields a pair, while "3", "3 4 5" and "3 x" all end in nullopt below.
    fontis::forEachWord(text, [&](std::string_view word) {
        if (count == 2 || !fontis::wholeNumber(word, v[count])) {
            count = -1;
            return false;
        }
        ++count;
        return true;
    });
    if (count != 2) return std::nullopt;
    return ScreenPair{static_cast<float>(v[0]), static_cast<float>(v[1])};
}

bool setScreen(kestra_id container, const char* member, ScreenPair pair) {
    const char* answer = nullptr;
    return _api__kestra_send_command(screenSetCommand(container, member, pair).c_str(), &answer) != 0;
}

}  // namespace feedscreen
