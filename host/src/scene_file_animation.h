// The animation of a scene file: directors with their channels and keyframes.
//
//   "directors": [ { "name": "Intro", "start": 0, "end": 2,
//     "channels": [ { "name": "Fade", "container": "Logo/Text", "animates": "alpha",
//       "keyframes": [ { "name": "end", "type": "float", "time": 2, "value": 80 } ] } ] } ]
//
// A channel names the container it animates by its path, and what of it
// takes its values: "alpha", "position", "rotation", "scaling", "center" or
// "Plugin.Parameter" (a number or boolean parameter of the container's
// function of that plug-in); without "animates" it holds keyframes only.
// "alpha" drives the container's alpha part ("parts": [ "ALPHA" ], an "alpha"
// value, or one a plug-in makes); a channel that finds none says so as it runs.
// Keyframe types are "float", "int", "bool", "xyz" (value: three numbers) and
// "color" (four).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kestra/host_model.h"

namespace kestra::host {

struct KeyframeDesc {
    std::string name;
    int32_t type = 22;
    double time = 0;
    std::vector<float> values;
};

struct ChannelDesc {
    std::string name;
    std::string container;  // path "A/B"
    std::string animates;   // "" for nothing
    std::vector<KeyframeDesc> keyframes;
};

struct DirectorDesc {
    std::string name;
    double start = 0, end = 0;
    std::vector<ChannelDesc> channels;
};

// Reads the file's "directors" (none when the member is missing). The
// containers are checked already: a channel's container path must name one
// of them. Returns the message of the first fault ("" when none).
std::string read_scene_directors(const nlohmann::json& scene, std::vector<DirectorDesc>& out);
// Makes the directors, channels and keyframes in a scene whose containers exist.
void make_scene_directors(Id scene, const std::vector<DirectorDesc>& directors);
// The scene's directors as the file holds them (an empty list when none).
nlohmann::ordered_json scene_directors_json(Id scene);

}  // namespace kestra::host
