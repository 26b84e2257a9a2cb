// What `kestra-host run` prints of a scene, frame by frame: the plug-ins'
// console output, the commands they send and every change of the scene
// ("[frame 3] Score: geometry TEXT.text: "score 2" -> "score 3""). The
// program and the tests share it.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "kestra/host_model.h"

namespace kestra::host {

// The scene as a sorted listing, "path: what" -> value: every function
// parameter (scene functions under "scene"), each container's active flag,
// geometry and its values, transformations, alpha, key, material and
// texture.
using SceneListing = std::map<std::string, std::string>;
SceneListing scene_listing(Id scene);

// A value as the printer shows it: in double quotes, with \" and \n escaped.
std::string quoted_text(const std::string& value);

class ScenePrinter {
public:
    struct Options {
        bool changes_only = false;  // no listing of the initial state at frame 0
        bool compare_all = false;   // look at the whole scene every frame, not only at what changed
    };

    ScenePrinter(Id scene, std::ostream& out, Options options);

    // Frame 0: the listing of the initial state (unless changes only), then
    // the console output and commands of loading.
    void start();
    // After a frame: its console output, its commands and each change.
    void frame(long number);

private:
    // One container's entries, or the scene functions' entries (key: scene id).
    using Unit = SceneListing;
    struct Watched {  // the last seen values of one instance's parameters
        Id unit = kNone;
        std::vector<uint32_t> words;
        std::vector<std::string> texts;
    };

    void print_logs(const std::string& prefix);
    bool watch_instance(const Instance& inst);  // true when a parameter changed since the last look
    std::map<Id, Unit> all_units() const;
    Unit unit_listing(Id unit) const;

    Id scene_;
    std::ostream& out_;
    Options options_;
    size_t console_ = 0, commands_ = 0;
    std::map<Id, Unit> units_;
    std::map<Id, Watched> watched_;
};

}  // namespace kestra::host
