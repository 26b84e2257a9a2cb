// The stand-in host's model of the scene, the plug-in classes and the
// instances: plain records that tests and the host's model files read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestra/api/types.h"
#include "kestra/plugin_abi.h"

namespace kestra::host {

using Id = kestra_id;
constexpr Id kNone = KESTRA_NO_ID;

// Host class codes answered by _api__is_class.
constexpr int32_t kClassScene = 21;
constexpr int32_t kClassFunction = 39;
constexpr int32_t kClassContainer = 64;
constexpr int32_t kClassGeometry = 72;
constexpr int32_t kClassCamera = 91;

enum class ObjectKind { Scene, Container, Geometry, Instance, Camera, Other };

enum class ParamKind {
    Int,
    Float,
    Bool,
    Radio,
    List,
    Color,  // 4 bytes
    String,
    Text,
    Container,
    Image,
    File,        // pointer to a host-owned text
    PushButton,  // no room
    UserData     // registered size
};

// Parameter type codes as the binding functions report them.
int32_t type_code_of(ParamKind kind);
const char* kind_name(ParamKind kind);
bool is_text_kind(ParamKind kind);

struct ParamDef {
    std::string name;
    std::string label;
    ParamKind kind = ParamKind::Int;
    int32_t number = 0;         // host parameter number, from 1
    int32_t offset = -1;        // byte offset in the block; -1 for push buttons
    int32_t size = 0;           // bytes in the block
    int32_t text_capacity = 0;  // bytes of the host-owned text buffer (text kinds)
    bool hidden = false;
    // Defaults and limits (by kind).
    int32_t int_default = 0, int_min = 0, int_max = 0;
    float float_default = 0, float_min = 0, float_max = 0;
    uint32_t color_default = 0;
    std::string text_default;
    int32_t width = 0, max_length = 0, size1 = 0, size2 = 0;
    bool any_character = true;
    std::string allowed;
    std::vector<std::string> entries;
    std::string folder, pattern;  // file selector
    int32_t action = 0;           // push button
};

struct Module;

struct PluginClass {
    std::string name;
    std::string folder;
    int32_t type = 0;
    int32_t version[3] = {0, 0, 0};
    bool persistent = false;
    std::map<std::string, std::string> info;  // key -> text
    std::vector<ParamDef> params;
    int32_t registered_total = 0;
    int32_t block_size = 0;  // max(laid-out end, registered total), multiple of 8
    Module* module = nullptr;

    const ParamDef* find(const std::string& name) const;
    const ParamDef* by_number(int32_t number) const;
    const ParamDef* by_offset(int32_t offset) const;
};

struct EntryPoints {
    kestra_plugin_init_fn init = nullptr;
    kestra_plugin_block_fn init_function = nullptr;
    kestra_plugin_block_fn load = nullptr;
    kestra_plugin_block_fn after_load = nullptr;
    kestra_plugin_changed_fn changed = nullptr;
    kestra_plugin_block_fn exec_per_field = nullptr;
    kestra_plugin_action_fn exec_action = nullptr;
    kestra_plugin_block_fn gui_status = nullptr;
    kestra_plugin_dispatcher_fn dispatcher = nullptr;
    kestra_plugin_new_geom_fn new_geom = nullptr;
    kestra_plugin_block_fn cleanup = nullptr;
    kestra_plugin_mouse_fn mouse = nullptr;
    kestra_plugin_keyboard_fn keyboard = nullptr;
    kestra_plugin_block_fn mt_hit = nullptr;
    kestra_plugin_shm_changed_fn shm_changed = nullptr;
};

struct Module {
    std::string path;
    void* handle = nullptr;
    EntryPoints ep;
    PluginClass cls;
};

// A plug-in instance: a function on a container or a scene, or the plug-in of
// a geometry. An instance of a name no loaded module registered is an inert
// placeholder (no class, no block contents, no calls).
struct Instance {
    Id id = kNone;
    std::string plugin;
    const PluginClass* cls = nullptr;
    Id container = kNone;  // kNone for scene functions
    Id scene = kNone;
    Id geometry = kNone;  // set for the plug-in of a geometry
    bool active = true;
    unsigned char* block = nullptr;  // from the block arena (host/src/block_arena.h), never moves
    std::vector<char*> texts;        // per parameter index: host-owned text or null
    bool deleted = false;            // removed from the scene, clean-up pending
};

struct Geometry {
    Id id = kNone;
    Id container = kNone;
    std::string type;     // "TEXT", ... or a geometry plug-in's name
    Id instance = kNone;  // the geometry plug-in's instance, if any
    // Built-in geometry parameters as text; written through the host's
    // set_geometry_value only, which keeps the running total below.
    std::map<std::string, std::string> params;
    size_t param_bytes = 0;  // what params take against the bound of host commands
    int64_t rebuilds = 0;
    std::vector<Id> sharers;  // other containers that show this geometry
};

struct Container {
    Id id = kNone;
    Id scene = kNone;
    Id parent = kNone;  // kNone for top-level containers
    std::string name;
    std::vector<Id> children;
    std::vector<Id> functions;  // in creation order
    Id geometry = kNone;
    bool active = true;
    bool geometry_active = true;
    float screen_position[2] = {0, 0};
    float screen_size[2] = {0, 0};
};

struct Camera {
    Id id = kNone;
    Id scene = kNone;
    int32_t number = 0;
    float pan = 0, tilt = 0, twist = 0, fovx = 45, fovy = 34, near_plane = 1, far_plane = 10000;
    float view[16];
    float projection[16];
    float combined[16];
};

struct Scene {
    Id id = kNone;
    std::string name;           // full name, '/' separated
    std::vector<Id> top;        // top-level containers; the first is the root
    std::vector<Id> functions;  // scene functions in creation order
    Id cameras[16];
    int32_t current_camera = 1;
    int64_t redraws = 0;
};

// A parameter of a built-in geometry class (StandIn::add_geometry_class):
// its name, the type code a binding reports (1 float, 2 int, 4 colour,
// 8 string, 11 text, 17, 99, ...) and, for texts, the longest text it holds.
struct GeometryParam {
    std::string name;
    int32_t type = 1;
    int32_t size = 4;
};

struct CommandRecord {
    std::string text;  // exactly as given
    bool has_request = false;
    int32_t request = 0;
    int32_t result = 0;
    std::string answer;
    std::string verb;    // as parsed; empty when the text is no command
    std::string reason;  // why it failed, for the operator ("" on success)
    Id caller = kNone;   // calling instance
    // Text, answer and reason as printed: secrets hidden (listed_secrets.h).
    std::string shown_text, shown_answer, shown_reason;
};

struct DispatchRecord {
    Id caller = kNone;  // calling instance (-1 from outside)
    Id target = kNone;  // function or geometry id
    bool geometry = false;
    uint64_t code = 0;
    uint64_t data = 0;
    uint64_t reply = 0;  // reply cell after the call (0 without a cell)
    bool delivered = false;
    // The data read as a text, for the codes a test asked for
    // (StandIn::record_dispatch_text); empty otherwise.
    std::string text;
};

struct GuiRecord {
    Id instance = kNone;
    std::string call;  // "evSendGuiParameterShow", "evSendGuiRefresh", ...
    std::string name;
    int32_t value = 0;
    std::vector<std::string> entries;
};

// A world position sent to a built-in "WPosition" function.
struct WorldPositionRecord {
    Id caller = kNone;    // calling instance
    Id function = kNone;  // the "WPosition" function
    float longitude = 0, latitude = 0, altitude = 0;
    uint64_t reply = 0;  // the reply cell as sent (1: altitude given)
};

struct CallRecord {
    std::string name;
    std::string args;  // formatted arguments of modelled functions
};

}  // namespace kestra::host
