#pragma once
// The host commands that set the time of a director's stop, action or pause
// length keyframe.

#include <optional>
#include <string>

namespace feedkeytime {

// "F<frames>" (frames: t truncated toward zero) or "%lf" of t in seconds.
std::string timeText(float t, bool seconds);

// The command for key type 1 (stop/pause), 2 (action) or 3 (pause length);
// nullopt when a name it needs is empty or the type has no command. Names are
// checked by the host-command guard (a refusal is printed).
std::optional<std::string> keyTimeCommand(int keyType, int sceneId, const std::string& director,
                                          const std::string& channel, const std::string& keyframe,
                                          const std::string& time);

}  // namespace feedkeytime
