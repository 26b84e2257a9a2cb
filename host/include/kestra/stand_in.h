// The C++ side of the stand-in host, for tests and the kestra-host program:
// load plug-in modules, build or load scenes, edit parameters as the editor
// does, run frames, send commands and input events, and read back what the
// plug-ins did.
//
// There is one host per process (plug-ins and the library keep process-wide
// state), reached through StandIn::get(). Everything runs on the calling
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kestra/host_model.h"
#include "kestra/host_parts.h"

namespace kestra::host {

struct CommandResult {
    int32_t result = 0;  // non-zero: success
    std::string answer;
};

class StandIn {
public:
    static StandIn& get();

    // ---- plug-in modules ----
    // Loads every *.so in the folder (empty: each folder of KESTRA_PLUGIN_PATH,
    // ':'-separated). Returns how many loaded; problems go to *errors.
    int load_plugins(const std::string& folder = "", std::vector<std::string>* errors = nullptr);
    bool load_plugin(const std::string& path, std::string* error = nullptr);
    // Deletes every instance of the plug-in (with clean-up), then unloads it.
    bool unload_plugin(const std::string& name);
    const PluginClass* plugin(const std::string& name) const;
    std::vector<const PluginClass*> plugins() const;

    // ---- building scenes in code ----
    Id create_scene(const std::string& full_name);
    // parent: a container, or a scene for a top-level container.
    Id add_container(Id parent, const std::string& name);
    // A function as the editor adds it (PLUGIN_INIT_FUNCTION on a zeroed block
    // with defaults); on a container, or on a scene for a scene function. A
    // name no loaded module has gives an inert placeholder.
    Id add_function(Id container_or_scene, const std::string& plugin);
    // A built-in type ("TEXT", ...) or a geometry plug-in's name.
    Id set_geometry(Id container, const std::string& type);
    // The scene-load calls: PLUGIN_LOAD for every instance, then
    // PLUGIN_AFTER_LOAD for every instance (order: instances()).
    void load(Id scene);
    void delete_container(Id container);
    void delete_function(Id instance);
    void unload_scene(Id scene);

    // ---- scene files (JSON) ----
    // Creates the scene, each instance with PLUGIN_INIT_FUNCTION and then its
    // stored values, then runs load(). Nothing is created when the file has an
    // error; *error says where.
    Id load_scene_file(const std::string& path, std::string* error);
    Id load_scene_text(const std::string& json, std::string* error, const std::string& origin = "scene");
    std::string save_scene_text(Id scene) const;
    bool save_scene_file(Id scene, const std::string& path, std::string* error) const;

    // ---- editing ----
    // Stores the value as the editor would and raises PLUGIN_CHANGED_CALLBACK.
    bool set_param(Id instance, const std::string& name, const std::string& value, std::string* error = nullptr);
    std::optional<std::string> param(Id instance, const std::string& name) const;
    // Runs PLUGIN_EXEC_ACTION with the button's action number.
    bool press_button(Id instance, const std::string& name);
    void gui_status(Id instance);
    // PLUGIN_NEW_GEOM with the number.
    void new_geom(Id instance, int32_t number);
    void* block(Id instance) const;

    // ---- running ----
    // One frame: hooks of the model areas, then PLUGIN_EXEC_PER_FIELD for every
    // active instance of every scene (scenes by id, order: instances()).
    void run_frames(int count = 1);
    int64_t frame_number() const;

    // ---- commands, messages and input ----
    CommandResult send_command(const std::string& text);
    // Sends a dispatcher message from outside any plug-in; returns the reply.
    uint64_t dispatch(Id function, uint64_t code, uint64_t data = 0, uint64_t reply = 0);
    // Messages with this code are recorded with their data read as a text
    // (DispatchRecord::text): for codes whose senders pass a text's address.
    void record_dispatch_text(uint64_t code, bool on = true);
    // Delivers to every instance whose module exports the entry point, in the
    // order of instances(), scenes by id. Returns how many set "handled".
    int mouse_event(int32_t kind, int32_t pressed, int32_t button, int32_t time = 0);
    int key_event(int32_t pressed, int32_t key);
    void touch_hit(Id instance);

    // Makes host calls from the test answer as if made inside the instance's
    // entry point (or inside a container/scene when instance is -1).
    class Context {
    public:
        ~Context();
        Context(Context&&) noexcept;
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;

    private:
        friend class StandIn;
        Context() = default;
        bool active_ = true;
    };
    Context enter(Id instance);
    Context enter(Id container, Id scene);

    // ---- host-wide inputs ----
    void set_on_air(bool on);
    void set_window_size(int32_t width, int32_t height);
    // y counted from the top edge; the host reports it from the bottom edge.
    void set_mouse(int32_t x, int32_t y_from_top);
    void set_key(int32_t virtual_key, bool down);
    void set_refresh_rate(double rate);
    void set_font_encoding(int32_t encoding);
    void pin_clock(int64_t wall_ms, int64_t monotonic_ms);
    void unpin_clock();
    void set_host_info(const std::string& name, const std::string& ip);
    void set_pick(int32_t x, int32_t y, Id id, float depth);
    void set_default_pick(Id id, float depth);
    void clear_picks();
    void set_layer(const std::string& name, Id scene);
    void add_script(const std::string& name, std::function<std::string(const std::string&)> fn);
    // Commands for which fail(text) is true are answered with failure.
    void set_command_failure(std::function<bool(const std::string&)> fail);
    // sized(geometry) for every value the bound on a geometry's values sizes
    // (its own, and the one it replaces); null: none.
    void on_geometry_value_sized(std::function<void(Id geometry)> sized);
    void set_camera_matrices(Id camera, const float view[16], const float projection[16]);

    // ---- parameter classes and geometry (host/src/stand_in_models.cpp) ----
    // Adds a built-in geometry class for binding by (class name, parameter
    // name); geometry_type is the type name of its geometries ("TEXT" for the
    // class "Text"). False when either name is taken.
    bool add_geometry_class(const std::string& class_name, const std::string& geometry_type,
                            const std::vector<GeometryParam>& params);
    // A geometry's parameter as text: a built-in geometry's value ("" or "0"
    // when never set) or its plug-in instance's parameter; nullopt when the
    // geometry or the parameter does not exist.
    std::optional<std::string> geometry_param(Id geometry, const std::string& name) const;

    // ---- messages to built-in geometries (host/src/model_geometry_messages.cpp) ----
    // Makes a built-in geometry take dispatcher messages of `code`: each is
    // recorded as `size` bytes read from the data value (the message's
    // address) and the reply cell is set to `reply`. Other codes, and
    // geometries not set up so, leave the reply cell untouched. False when
    // the geometry does not exist or is a geometry plug-in's.
    bool take_geometry_messages(Id geometry, uint64_t code, size_t size, uint64_t reply);
    // The messages the geometry took, oldest first.
    std::vector<std::vector<uint8_t>> geometry_messages(Id geometry) const;
    // ---- script instances and shaders (host/src/model_scripts.cpp, model_shaders.cpp) ----
    // A script instance on a container or a scene (one each at most) with
    // named parameters (type codes as for geometry classes; texts hold at most
    // `size` characters). Its id; -1 when the owner has one or does not exist.
    Id add_script_instance(Id container_or_scene, const std::string& name, const std::vector<GeometryParam>& params);
    std::optional<std::string> script_param(Id script, const std::string& name) const;
    // Gives the container a shader of a parameter class the host knows
    // (add_geometry_class adds one); replaces an earlier one. Its id.
    Id set_shader(Id container, const std::string& class_name);
    // A shader value as set by command; nullopt when never set.
    std::optional<std::string> shader_param(Id container, const std::string& name) const;

    // ---- shared memory (host/src/stand_in_models.cpp) ----
    // Map ids: the scene's (made on first request; -1 for no scene), the
    // global and the distributed map.
    Id shared_memory(Id scene);
    Id global_shared_memory();
    Id distributed_shared_memory();
    // Writes a key from outside any plug-in: the text as a string variant, the
    // key made when missing. Its change notices go out at the start of the
    // next frame (or with deliver_shared_memory_notices()). False for no map.
    bool write_shared_memory(Id map, const std::string& key, const std::string& text);
    // The key's value as text (a string's exact text); nullopt when missing.
    std::optional<std::string> shared_memory_text(Id map, const std::string& key) const;
    // The key's variant text as the host keeps it ("s:...", "i:3", ...).
    std::optional<std::string> shared_memory_variant(Id map, const std::string& key) const;
    // Delivers the queued change notices now, as a frame does first.
    void deliver_shared_memory_notices();
    struct SharedMemoryNotice {
        Id instance = kNone;
        Id map = kNone;
        std::string key;
        bool operator==(const SharedMemoryNotice&) const = default;
    };
    // Notices delivered since the last clear, in order; registrations now.
    std::vector<SharedMemoryNotice> shared_memory_notices() const;
    void clear_shared_memory_notices();
    std::vector<SharedMemoryNotice> shared_memory_registrations() const;

    // ---- run-time bound functions ----
    // Switched off, a module's run-time lookup of the function misses as if the
    // host lacked it ("evUpdateParameterEntries", "_api__container_get_is_visible").
    void set_soft_binding(const std::string& function, bool available);

    // ---- container parts, images, pools, animation ----
    // A transformation of a container (kClassPosition, kClassRotation,
    // kClassScaling or kClassCenter) as x, y, z; nullopt for no container.
    std::optional<std::array<float, 3>> transformation(Id container, int32_t code) const;
    // A camera's position (as the camera's position transformation holds it).
    std::optional<std::array<float, 3>> camera_position(Id camera) const;
    // The container's world matrix, column-major (identity for no container).
    std::array<float, 16> world_matrix(Id container) const;
    // Gives the container a part as the create functions do: "ALPHA", "KEY",
    // "MATERIAL" or "TEXTURE". The part's id (the existing one when there is
    // one; -1 for no container or an unknown kind).
    Id add_part(Id container, const std::string& kind);
    // The container's parts; null when it has none.
    const AlphaPart* alpha(Id container) const;
    const KeyPart* key(Id container) const;
    const MaterialPart* material(Id container) const;
    const TexturePart* texture(Id container) const;
    // An image of the "Image" pool (name without "IMAGE*"); its id.
    Id add_image(const std::string& name, int32_t width, int32_t height, int32_t format = 0,
                 std::vector<uint8_t> data = {});
    const ImageRecord* image(Id image) const;
    // An item of the "Material" pool with these values; its id.
    Id add_pool_material(const std::string& name, const MaterialPart& values = {});
    // Directors of a scene's stage, channels animating a container, keyframes
    // (type codes as KeyframeRecord says; values as many as the kind has). A
    // channel's `animates` names what its value goes to, as a scene file
    // writes it ("" for nothing).
    Id stage(Id scene);
    Id add_director(Id scene, const std::string& name, double start = 0, double end = 0);
    Id add_channel(Id director, Id container, const std::string& name, const std::string& animates = "");
    Id add_keyframe(Id channel, const std::string& name, int32_t type, double time, std::vector<float> values = {});
    const DirectorRecord* director(Id director) const;
    const ChannelRecord* channel(Id channel) const;
    const KeyframeRecord* keyframe(Id keyframe) const;

    // ---- reading back ----
    bool valid(Id id) const;
    std::vector<Id> scenes() const;  // by id
    const Scene* scene(Id id) const;
    const Container* container(Id id) const;
    const Instance* instance(Id id) const;
    const Geometry* geometry(Id id) const;
    const Camera* camera(Id id) const;
    // "A/B/C" from the scene's top level; -1 when missing.
    Id find_container(Id scene, const std::string& path) const;
    std::string container_path(Id container) const;
    Id function(Id container_or_scene, const std::string& plugin) const;
    // Every instance of the scene in the host's order of calls: scene functions
    // in creation order, then the containers in pre-order, each with its
    // geometry plug-in first and then its functions in creation order.
    std::vector<Id> instances(Id scene) const;
    // The scene as kestra-host run lists it, "path: what" -> value (the
    // ScenePrinter of kestra/scene_printer.h prints it and its changes).
    std::map<std::string, std::string> listing(Id scene) const;
    int64_t redraws(Id scene) const;
    int64_t rebuilds(Id geometry) const;

    const std::vector<std::string>& console() const;
    std::string console_text() const;
    void clear_console();
    void set_echo(bool echo);
    const std::vector<CommandRecord>& commands() const;
    const std::vector<DispatchRecord>& dispatches() const;
    // World positions received by built-in "WPosition" functions.
    const std::vector<WorldPositionRecord>& world_positions() const;
    const std::vector<GuiRecord>& gui() const;
    const std::vector<CallRecord>& calls() const;
    const std::vector<std::string>& errors() const;
    void record_calls(bool on);
    void clear_logs();

private:
    StandIn() = default;
};

}  // namespace kestra::host
