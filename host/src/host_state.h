// The stand-in host's state: one per process, used on the plug-in thread.
// Model files (model_*.cpp) read and change it; the C functions are thin
// shells over it.
#pragma once

#include <cstdarg>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kestra/host_model.h"

namespace kestra::host {

struct ObjectRecord {
    ObjectKind kind = ObjectKind::Other;
    int32_t class_code = 0;
    Id container = kNone;  // the container an object belongs to, if any
    Id scene = kNone;
};

// One entry of the calling-context stack.
struct ContextFrame {
    Id instance = kNone;
    Id container = kNone;
    Id scene = kNone;
};

// A parsed host command: "[request] path VERB [arguments]".
struct Command {
    std::string text;
    bool has_request = false;
    int32_t request = 0;
    std::string path;
    std::vector<std::string> members;  // path split at '*'
    std::string verb;
    std::string args;  // rest of the line, verbatim
};

struct CommandReply {
    CommandReply() = default;
    CommandReply(int32_t r, std::string a, std::string why = "")
        : result(r), answer(std::move(a)), reason(std::move(why)) {}
    int32_t result = 0;
    std::string answer;
    std::string reason;  // why it failed; outside texts in it quoted with quoted_text
};

// The replies of every command handler: success with an answer, failure with
// its reason, and the reason for a verb the path does not take (`verbs`:
// the ones it does, "GET, SET").
CommandReply command_done(std::string answer = "");
CommandReply command_failed(std::string reason);
CommandReply verb_refused(const Command& c, const char* verbs);

// Answers a command when it knows it; returns nullopt to let the next one try.
using CommandHandler = std::function<std::optional<CommandReply>(const Command&)>;

class State {
public:
    static State& get();

    // ---- ids and objects ----
    Id new_id(ObjectKind kind, int32_t class_code, Id container = kNone, Id scene = kNone);
    void drop_id(Id id);
    const ObjectRecord* object(Id id) const;
    bool valid(Id id) const { return object(id) != nullptr; }

    Scene* scene(Id id);
    Container* container(Id id);
    Instance* instance(Id id);
    Geometry* geometry(Id id);
    Camera* camera(Id id);

    std::map<Id, std::unique_ptr<Scene>> scenes;
    std::map<Id, std::unique_ptr<Container>> containers;
    std::map<Id, std::unique_ptr<Instance>> instances;
    std::map<Id, std::unique_ptr<Geometry>> geometries;
    std::map<Id, std::unique_ptr<Camera>> cameras;

    // ---- modules and classes ----
    std::vector<std::unique_ptr<Module>> modules;
    PluginClass* registering = nullptr;  // class being registered (inside PLUGIN_INIT)
    const PluginClass* find_class(const std::string& name) const;

    // ---- calling context ----
    std::vector<ContextFrame> context;
    // Instances deleted while being called: cleaned up when the outermost call
    // returns (host/src/model_instances.cpp).
    std::vector<Id> pending_cleanup;
    // SET commands to instances that were being called: stored, with their
    // change callbacks, when the outermost call returns, as an editor change
    // reaches a plug-in between its calls (host/src/model_instances.cpp). A
    // SET to a parameter that has one waiting waits behind it, so the last
    // SET sent to a parameter is the value it ends with.
    struct PendingSet {
        Id instance = kNone;
        std::string param;
        std::string text;
    };
    std::deque<PendingSet> pending_sets;
    std::map<std::pair<Id, std::string>, size_t> sets_waiting;  // per (instance, parameter): how many wait
    size_t pending_set_bytes = 0;                               // their values together
    static constexpr size_t kPendingSetBytes = 4u << 20;        // at most; a SET past it is refused
    bool applying_sets = false;  // sets queued meanwhile wait for the next outermost return
    ContextFrame current() const;
    bool on_stack(Id instance) const;

    // ---- observability ----
    std::vector<std::string> console;
    bool echo_console = false;
    std::vector<CommandRecord> command_log;
    std::vector<DispatchRecord> dispatch_log;
    std::vector<WorldPositionRecord> world_position_log;
    std::vector<GuiRecord> gui_log;
    std::vector<CallRecord> call_log;
    bool record_calls = true;
    std::vector<std::string> errors;  // _api__kestra_send_error texts
    std::mutex console_mutex;

    // ---- host-wide inputs the tests set ----
    bool on_air = true;
    int32_t window_width = 1920, window_height = 1080;
    int32_t mouse_x = 0, mouse_y_from_bottom = 0;
    std::map<int32_t, bool> keys_down;
    // The refresh value: seconds a frame lasts (50 frames a second). The
    // plug-ins multiply a number of frames by it to get a keyframe time.
    double refresh_rate = 0.02;
    int32_t font_encoding = 0;
    int64_t retrace_counter = 0;
    std::optional<int64_t> pinned_wall_ms;
    std::optional<int64_t> pinned_monotonic_ms;
    std::string host_name;  // empty: gethostname()
    std::string host_ip = "127.0.0.1";
    int64_t frame_number = 0;

    // ---- command channel ----
    std::string last_answer;  // answer of the last command (host-owned)
    std::vector<CommandHandler> command_handlers;
    std::function<bool(const std::string&)> command_failure;  // test hook: true = fail
    std::function<void(Id geometry)> geometry_value_sized;    // test hook: a value the bound sized
    std::map<std::string, std::function<std::string(const std::string&)>> scripts;
    std::map<std::string, Id> layers;  // GET_OBJECT names of render and editor layers
    struct Pick {
        Id id = kNone;
        float depth = 0;
    };
    std::map<std::pair<int32_t, int32_t>, Pick> picks;
    std::optional<Pick> default_pick;
    std::map<std::string, std::string> stored_values;  // generic SET/GET paths
    size_t stored_bytes = 0;                           // their paths and texts together

    // ---- seams for further model areas ----
    // Looks up the part of a container by host class code (GEOM 72, ...).
    std::map<int32_t, std::function<Id(Id container)>> part_lookup;
    std::vector<std::function<void(Id container)>> on_container_deleted;
    std::vector<std::function<void(Id instance)>> on_instance_cleanup;
    std::vector<std::function<void(Id scene)>> on_scene_deleted;  // before the scene goes
    std::vector<std::function<void()>> before_frame;              // before the per-frame calls
    // Dispatcher messages to functions of these plug-in names that no module
    // registered (the host's own function plug-ins); true when received.
    std::map<std::string, std::function<bool(Instance&, uint64_t code, uint64_t data, uint64_t* reply)>>
        builtin_functions;

    // ---- what the host changed, for the scene printer (ScenePrinter) ----
    // Containers whose own values, geometry values or parts were changed, and
    // whether objects came or went or were renamed (then the printer looks at
    // everything). Plug-ins write the numbers and text pointers of their
    // blocks themselves: the printer compares those on its own.
    std::set<Id> changed_containers;
    bool tree_changed = true;
    // Text buffers plug-ins wrote in place (host/src/written_texts.cpp); when
    // more came than are kept, only written_texts_overflow says so.
    std::vector<const char*> written_texts;
    bool written_texts_overflow = false;
    void text_written(const char* text);
    // Notes a change of the object's container (the object itself when it is
    // a container), and of every container that shares it (a geometry, or the
    // instance of a geometry plug-in); objects of no container are not
    // printed and not noted.
    void changed(Id object);
    // ---- structure (host/src/call_order.cpp) ----
    // Counts structural changes: a scene, container, geometry or instance
    // created, deleted or moved, or an instance switched on or off. The cached
    // call order is rebuilt after one.
    uint64_t structure_version = 0;
    void structure_changed() { ++structure_version; }

    // Records a call of a host function (name, formatted arguments).
    void record(const char* name, const char* fmt = nullptr, ...) __attribute__((format(printf, 3, 4)));
    void print(std::string text);

private:
    State();
    Id next_id_ = 1;
    std::map<Id, ObjectRecord> objects_;
};

inline State& state() { return State::get(); }

// ---- calling entry points (host/src/lifecycle.cpp) ----
// Each call pushes the instance's context and pops it on return; clean-ups
// deferred during the call run when the outermost call returns.
class ContextGuard {
public:
    explicit ContextGuard(const ContextFrame& frame) : ContextGuard(state(), frame) {}
    ContextGuard(State& s, const ContextFrame& frame) : s_(s) { s_.context.push_back(frame); }
    inline ~ContextGuard();
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;

private:
    State& s_;
};
ContextFrame frame_of(const Instance& inst);

void call_init_function(Instance& inst);
void call_load(Instance& inst);
void call_after_load(Instance& inst);
void call_changed(Instance& inst, int32_t number);
void call_exec_per_field(Instance& inst);
void call_exec_action(Instance& inst, int32_t action);
void call_gui_status(Instance& inst);
bool call_dispatcher(Instance& inst, uint64_t code, uint64_t data, uint64_t* reply);
void call_cleanup(Instance& inst);
void call_new_geom(Instance& inst, int32_t number);
// PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED of the instance's module, if exported.
bool call_shm_changed(Instance& inst, Id map, const char* key);

// ---- instances (host/src/model_instances.cpp) ----
// Creates an instance of a plug-in (placeholder when no module has that name):
// zeroed block, defaults, PLUGIN_INIT_FUNCTION. Returns its id (which
// PLUGIN_INIT_FUNCTION may already have deleted again).
Id create_instance(const std::string& plugin, Id container, Id scene, Id geometry = kNone);
// Removes the instance from the scene at once; PLUGIN_CLEANUP_FUNCTION runs
// now, or when the instance is no longer being called.
void delete_instance(Id id);
// The pending SET commands, then the pending clean-ups; when no call runs.
void run_deferred();

// Inline: the frame pops a context for every instance it calls.
ContextGuard::~ContextGuard() {
    s_.context.pop_back();
    if (s_.context.empty() && (!s_.pending_cleanup.empty() || !s_.pending_sets.empty())) run_deferred();
}

// Plug-in name from "BUILT_IN*FUNCTION*<name>" or a plain name.
std::string plugin_name_from_path(const std::string& path, const char* prefix);

// Parameter values as text (what GET answers and scene files hold).
std::string param_text(const Instance& inst, const ParamDef& p);
// Stores a value as the editor would (clamped to the limits, texts cut to the
// maximum length). False with a reason when the text is not a value of the kind.
bool store_param_text(Instance& inst, const ParamDef& p, const std::string& text, std::string* error);
// Stores and raises PLUGIN_CHANGED_CALLBACK unless the instance is being called.
bool set_param_as_editor(Instance& inst, const ParamDef& p, const std::string& text, std::string* error);
// Whether the text is a value of the parameter's kind, without storing it;
// false with the reason.
bool param_value_fits(const ParamDef& p, const std::string& text, std::string* error);
// A SET command's value (checked with param_value_fits first): stored with
// the change callback now, or, when the instance is being called, once the
// outermost call returns. False with the reason when too much already waits.
bool set_param_by_command(Instance& inst, const ParamDef& p, const std::string& text, std::string* error);
int param_index(const PluginClass& cls, const ParamDef& p);

// ---- messages to built-in geometries (host/src/model_geometry_messages.cpp) ----
// A dispatcher message to a built-in geometry: taken (recorded, reply set)
// when a test made the geometry take that code; false otherwise.
bool deliver_to_builtin_geometry(Id geometry, uint64_t code, uint64_t data, uint64_t* reply);

// ---- tree (host/src/model_containers.cpp) ----
Container& create_container(Id scene, Id parent, const std::string& name);
void delete_container(Id id);
void delete_children(Id id);  // everything under the container, not itself
// Pre-order list of a scene's containers.
std::vector<Id> containers_in_order(Id scene);
std::string container_path(Id id);  // "A/B/C"
Id find_container_by_name(const std::string& name, Id preferred_scene);
// Replaces the container's geometry; the container must exist.
Id create_geometry(Id container, const std::string& type);
void delete_geometry(Id container);
Scene& create_scene(const std::string& name);
void delete_scene(Id id);
// Every instance of a scene in the host's order of calls: scene functions,
// then per container in pre-order its geometry plug-in and its functions.
std::vector<Id> instances_in_order(Id scene);

// ---- parameter classes (host/src/model_parameters.cpp) ----
// A binding reports a parameter's byte offset as its block offset plus this
// bias, so that it is never 0; the parameter calls accept both forms.
constexpr int32_t kBoundOffsetBias = 0x1000000;
// The parameter at a block offset or a bound offset.
const ParamDef* param_at(const PluginClass& cls, int32_t offset);
// A class by name: a loaded plug-in, else a built-in geometry class by its
// class name ("Text") or its geometry type name ("TEXT").
const PluginClass* parameter_class(const std::string& name);
// The built-in class of a built-in geometry type ("TEXT" -> "Text"), or null.
const PluginClass* builtin_geometry_class(const std::string& type);
// A built-in geometry's value as text ("" or "0" when never set).
std::string builtin_geometry_value(const Geometry& g, const ParamDef& p);
// What one geometry's values may take together (host/src/model_geometry.cpp):
// names, values and a record's worth for each, so that many short names
// count too. A built-in type without a class keeps any name, and senders on
// the network reach it with host commands.
constexpr size_t kGeometryParamBytes = 4u << 20;
constexpr size_t kGeometryParamRecordBytes = 64;
// Stores a built-in geometry's value and keeps the running total of what its
// values take (Geometry::param_bytes), so that a SET costs the same however
// many values the geometry holds. False, and nothing stored, when the total
// would pass `bound`.
bool set_geometry_value(Geometry& g, const std::string& name, const std::string& value, size_t bound = size_t(-1));
// Adds a built-in geometry class; false when the class or type name is taken.
bool add_geometry_class(const std::string& class_name, const std::string& geometry_type,
                        const std::vector<GeometryParam>& params);
// The type code a binding reports for the parameter.
int32_t bound_type_code(const PluginClass& cls, const ParamDef& p);

// ---- script instances (host/src/model_scripts.cpp) ----
bool is_script_instance(Id id);
const char* script_instance_name(Id id);  // null for no script instance

// ---- dispatcher texts (host/src/model_dispatch_text.cpp) ----
// The data of a message with this code as a text (bounded), when a test asked
// for the code to be recorded so; empty otherwise.
std::string dispatch_text(uint64_t code, uint64_t data);

// ---- commands (host/src/model_commands.cpp) ----
CommandReply run_command(const std::string& text);

}  // namespace kestra::host
