// Pieces of the scene listing that live in files of their own
// (host/src/scene_printer*.cpp).
#pragma once

#include <initializer_list>
#include <string>

#include "kestra/scene_printer.h"

namespace kestra::host {

// Numbers as the listing shows them: "%g", blank-separated.
std::string listed_numbers(std::initializer_list<double> values);

// The scene's directors: "scene: director Intro" -> "time 0, stopped".
void list_directors(Id scene, SceneListing& out);
// The shared memory of the scene and of the process:
// "scene shared memory: FT_COMMAND" -> "s:score=3;", "global shared memory: ...".
void list_shared_memory(Id scene, SceneListing& out);
// The keyframes of the channels that animate the container:
// "Logo: channel Fade keyframe $end" -> "time 100, value 80".
void list_keyframes(const std::string& path, Id container, SceneListing& out);

}  // namespace kestra::host
