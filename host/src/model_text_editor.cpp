// The renderer's in-place text editing display: the bounding-box display
// switch and the cursor of text geometries. The cursor is kept apart from
// the geometry's values ("text", "kerning"): it is display state, not saved.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/scene_printer.h"

using namespace kestra::host;

namespace {

bool g_show_bounding_box = false;

// Ids are never reused, so a deleted geometry's cursor can never be read again.
std::map<Id, std::string>& cursors() {
    static std::map<Id, std::string> all;
    return all;
}

// The text geometry of "#id" (a container or the geometry itself); kNone when none.
Id text_geometry(const std::string& member) {
    if (member.size() < 2 || member[0] != '#') return kNone;
    char* end = nullptr;
    const unsigned long n = std::strtoul(member.c_str() + 1, &end, 10);
    if (*end != '\0' || n == 0 || n > 0xFFFFFFFEul) return kNone;
    State& s = state();
    Geometry* g = s.geometry(Id(n));
    if (!g)
        if (Container* c = s.container(Id(n))) g = s.geometry(c->geometry);
    return g && g->type == "TEXT" ? g->id : kNone;
}

// "line.column", both whole numbers.
bool is_cursor(const std::string& text) {
    int line = 0, column = 0, used = 0;
    return std::sscanf(text.c_str(), "%d.%d%n", &line, &column, &used) == 2 && used == int(text.size()) && line >= 1 &&
           column >= 0;
}

std::optional<CommandReply> cursor_command(const Command& c) {
    if (c.members.size() != 3 || c.members[1] != "GEOM" || c.members[2] != "CURSORPOS") return std::nullopt;
    const Id g = text_geometry(c.members[0]);
    if (g == kNone) return std::nullopt;
    if (c.verb == "SET") {
        if (!is_cursor(c.args)) return command_failed("the cursor is line.column (line from 1, column from 0)");
        cursors()[g] = c.args;
        return CommandReply{1, ""};
    }
    if (c.verb == "GET") {
        auto it = cursors().find(g);
        return it == cursors().end() ? command_failed("no cursor set yet") : command_done(it->second);
    }
    return verb_refused(c, "GET, SET");
}

const bool installed = [] {
    state().command_handlers.push_back(cursor_command);
    return true;
}();

}  // namespace

extern "C" {

int32_t _api__tamber_get_show_object_bounding_box(void) {
    state().record("_api__tamber_get_show_object_bounding_box");
    (void)installed;
    return g_show_bounding_box ? 1 : 0;
}

int32_t _api__tamber_set_show_object_bounding_box(int32_t on) {
    state().record("_api__tamber_set_show_object_bounding_box", "%d", on);
    g_show_bounding_box = on != 0;
    return 1;
}

}  // extern "C"
