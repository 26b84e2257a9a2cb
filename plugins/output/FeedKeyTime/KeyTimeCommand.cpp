/*
 * Builds the host command text that sets a director keyframe's time. timeText formats the time.
 * keyTimeCommand checks the names, then joins a scene/director head with the keyframe path and a
 * SET verb chosen by key type.
 */
#include "KeyTimeCommand.h"

#include <cstdio>

#include "fontis/HostCommandGuard.h"
#include "fontis_shared/LeadingNumber.h"

namespace feedkeytime {

std::string timeText(float t, bool seconds) {
    char buffer[64];
    if (seconds)
        std::snprintf(buffer, sizeof buffer, "%lf", static_cast<double>(t));
    else
        std::snprintf(buffer, sizeof buffer, "F%d", fontis::truncatedInt(t));
    return buffer;
}

namespace {
bool allowed(const std::string& name) {
    if (const char* problem = fontis::hostCommandValueProblem(name)) {
        std::printf("FeedKeyTime: %s\n", problem);
        return false;
    }
    return true;
}
}  // namespace

std::optional<std::string> keyTimeCommand(int keyType, int sceneId, const std::string& director,
                                          const std::string& channel, const std::string& keyframe,
                                          const std::string& time) {
    if (director.empty() || (keyType == 2 && channel.empty())) return std::nullopt;
    if (keyType < 1 || keyType > 3) return std::nullopt;
    // A refused name is printed and yields no command.
    if (!allowed(director) || !allowed(channel) || !allowed(keyframe)) return std::nullopt;
    // For scene 3, director "D", keyframe "k", time "F12" and type 1, the result is "-1
    // #3*STAGE*DIRECTOR*D*KEY*$k*TIME SET F12".
    const std::string head = "-1 #" + std::to_string(sceneId) + "*STAGE*DIRECTOR*" + director;
    switch (keyType) {
        case 1:
            return head + "*KEY*$" + keyframe + "*TIME SET " + time;
        case 2:
            return head + "*ACTION*" + channel + "*KEY*$" + keyframe + "*TIME SET " + time;
        default:
            return head + "*KEY*$" + keyframe + "*PAUSE_LENGTH SET " + time;
    }
}

}  // namespace feedkeytime
