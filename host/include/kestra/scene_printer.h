// What `kestra-host run` prints of a scene, frame by frame: the plug-ins'
// console output, the commands they send and every change of the scene
// ("[frame 3] Score: geometry TEXT.text: "score 2" -> "score 3""). The
// program and the tests share it.
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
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

// A value as the printer shows it: in double quotes, with \" and \n escaped,
// and the other control bytes but a tab too (\r, \xNN), so that a value from
// outside cannot steer the operator's terminal; printable UTF-8 stays.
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
    // Where a class's printed parameters sit in the block: the byte ranges of
    // its numbers and text pointers, which the printer copies and compares as
    // they are, and its text parameters.
    struct Layout {
        struct Range {
            int32_t offset = 0, length = 0;
        };
        struct Text {
            int32_t offset = 0;
            size_t index = 0;  // the parameter's index, as in Instance::texts
        };
        std::vector<Range> ranges;
        size_t bytes = 0;            // of all ranges together
        int32_t first = 0, end = 0;  // the first range's start, the last one's end
        std::vector<Text> texts;
    };
    // One watched instance. Its block and the host's text buffers stay valid
    // between full looks: an instance goes only with its id, and a dropped id
    // makes the next frame a full look.
    struct Watched {
        const std::vector<char*>* host_texts = nullptr;  // the host's buffers, by parameter index
        Id unit = kNone;
        const Layout* layout = nullptr;
        bool foreign = false;  // a text pointer leads away from the host's buffer
        Id geometry = kNone;   // of a geometry plug-in's instance: other containers may show it too
    };
    // The watched instances of one class: [begin, end) of watched_ and blocks_.
    struct Group {
        const Layout* layout = nullptr;
        size_t begin = 0, end = 0;
    };
    // The texts of an instance whose plug-in pointed a text parameter at a
    // buffer of its own: nobody tells of writes there, so they are compared.
    struct Foreign {
        size_t watched = 0;
        std::vector<std::string> texts;
    };

    void print_logs(const std::string& prefix);
    void watch_all();
    // Adds the unit of each instance whose numbers or text pointers changed since the last look.
    void look_all(std::set<Id>& dirty);
    // Adds the watched instance's unit and every container that shares its geometry.
    void mark(std::set<Id>& dirty, size_t watched) const;
    void pointer_changed(size_t watched);
    bool look_foreign(Foreign& f);  // true when one of its texts changed
    bool points_away(size_t watched) const;
    std::vector<std::string> texts_of(size_t watched) const;
    const Layout* layout_of(const PluginClass* cls);
    // The watched instance a text buffer of the host belongs to; false when none.
    bool owner_of_text(const char* text, size_t* watched);
    std::map<Id, Unit> all_units() const;
    Unit unit_listing(Id unit) const;

    Id scene_;
    std::ostream& out_;
    Options options_;
    size_t console_ = 0, commands_ = 0, world_positions_ = 0;
    std::map<Id, Unit> units_;
    std::vector<Watched> watched_;
    std::vector<const unsigned char*> blocks_;  // of watched_, apart: the only part every frame reads
    std::vector<Group> groups_;
    std::vector<unsigned char> bytes_;
    std::vector<Foreign> foreign_;
    std::unordered_map<const char*, size_t> text_owner_;  // built when first needed after a full look
    std::map<const PluginClass*, Layout> layouts_;
};

}  // namespace kestra::host
