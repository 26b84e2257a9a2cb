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
// parameter (scene functions under "scene"; the parameters a plug-in
// registers as hidden only with `hidden`), each container's active flag,
// geometry and its values, transformations, alpha, key, material and
// texture.
using SceneListing = std::map<std::string, std::string>;
SceneListing scene_listing(Id scene, bool hidden = false);

// A value as the printer shows it: in double quotes, with \" and \n escaped.
std::string quoted_text(const std::string& value);

class ScenePrinter {
public:
    struct Options {
        bool changes_only = false;  // no listing of the initial state at frame 0
        bool compare_all = false;   // look at the whole scene every frame, not only at what changed
        bool hidden = false;        // list the parameters plug-ins register as hidden too
    };

    ScenePrinter(Id scene, std::ostream& out, Options options);

    // Frame 0: the listing of the initial state (unless changes only), then
    // the console output and commands of loading.
    void start();
    // After a frame: its console output, its commands and each change.
    void frame(long number);
    // The host's logs were emptied after they were printed (a long run keeps
    // none of them): the next frame reads them from their start.
    void logs_cleared() { console_ = commands_ = world_positions_ = 0; }

private:
    // One container's entries, or the scene functions' entries (key: scene id).
    using Unit = SceneListing;
    // Where a printed parameter sits in the block: a 4-byte value or a text pointer.
    struct Slot {
        int32_t offset = 0;
        bool word = true;
    };
    // One watched instance: its block and where its last seen values sit in
    // words_ and texts_. The block stays valid between full looks: an
    // instance goes only with its id, and a dropped id makes the next frame a
    // full look.
    struct Watched {
        const unsigned char* block = nullptr;
        Id unit = kNone;
        const std::vector<Slot>* slots = nullptr;
        size_t first_word = 0, first_text = 0;
    };

    void print_logs(const std::string& prefix);
    void watch_all();
    bool look(const Watched& w);  // true when a parameter changed since the last look
    const std::vector<Slot>* slots_of(const PluginClass* cls);
    std::map<Id, Unit> all_units() const;
    Unit unit_listing(Id unit) const;

    Id scene_;
    std::ostream& out_;
    Options options_;
    size_t console_ = 0, commands_ = 0, world_positions_ = 0;
    std::map<Id, Unit> units_;
    std::vector<Watched> watched_;
    std::vector<uint32_t> words_;
    std::vector<std::string> texts_;
    std::map<const PluginClass*, std::vector<Slot>> slots_;
};

}  // namespace kestra::host
