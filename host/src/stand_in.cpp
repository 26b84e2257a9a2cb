// The C++ API of the stand-in host.
#include "kestra/stand_in.h"

#include <cstring>

#include "call_order.h"
#include "host_state.h"
#include "kestra/host_api.h"
#include "modules.h"

namespace kestra::host {

void camera_recompute(Camera& c);  // model_cameras.cpp

StandIn& StandIn::get() {
    // The host is created on first use and never deleted, so the returned reference stays valid
    // for the rest of the process.
    static StandIn* host = new StandIn();
    return *host;
}

// ---- modules ----

int StandIn::load_plugins(const std::string& folder, std::vector<std::string>* errors) {
    // An empty folder name means every default plug-in folder is searched; otherwise only the
    // given folder is.
    std::vector<std::string> folders = folder.empty() ? default_plugin_folders() : std::vector<std::string>{folder};
    int loaded = 0;
    // A failed file does not stop the loop; its message is added to errors when errors is given.
    // For example, three files with one failure return 2 and add one error.
    for (const auto& f : folders)
        for (const auto& path : module_files(f)) {
            std::string error;
            if (load_plugin(path, &error))
                ++loaded;
            else if (errors)
                errors->push_back(error);
        }
    return loaded;
}

bool StandIn::load_plugin(const std::string& path, std::string* error) { return load_module(path, error); }
bool StandIn::unload_plugin(const std::string& name) { return unload_module(name); }
const PluginClass* StandIn::plugin(const std::string& name) const { return state().find_class(name); }

std::vector<const PluginClass*> StandIn::plugins() const {
    std::vector<const PluginClass*> out;
    // Yields one pointer per loaded module, each pointing at the class held inside that module's
    // record in the shared state.
    for (const auto& m : state().modules) out.push_back(&m->cls);
    return out;
}

// ---- scenes ----

Id StandIn::create_scene(const std::string& full_name) { return kestra::host::create_scene(full_name).id; }

Id StandIn::add_container(Id parent, const std::string& name) {
    State& s = state();
    // A container parent puts the new container under it, in that container's scene. A scene id
    // makes a top-level container with no parent. Any other id creates nothing and returns kNone.
    if (Container* p = s.container(parent)) return create_container(p->scene, parent, name).id;
    if (s.scene(parent)) return create_container(parent, kNone, name).id;
    return kNone;
}

Id StandIn::add_function(Id container_or_scene, const std::string& plugin) {
    State& s = state();
    if (Container* c = s.container(container_or_scene)) {
        // Containers are checked before scenes. Creation goes through the same _api__ entry points
        // a plug-in would call.
        return _api__container_create_function(c->id, plugin.c_str());
    }
    if (s.scene(container_or_scene)) return _api__scene_create_function(container_or_scene, plugin.c_str());
    return kNone;
}

Id StandIn::set_geometry(Id container, const std::string& type) {
    // An unknown container returns kNone and creates no geometry.
    if (!state().container(container)) return kNone;
    return create_geometry(container, type);
}

void StandIn::load(Id scene) {
    State& s = state();
    // The order is taken once and walked twice, so every instance gets its load call before any
    // instance gets its after-load call. Each id is looked up again, so instances deleted by
    // earlier callbacks are skipped.
    std::vector<Id> order = instances_in_order(scene);
    for (Id id : order)
        if (Instance* inst = s.instance(id)) call_load(*inst);
    for (Id id : order)
        if (Instance* inst = s.instance(id)) call_after_load(*inst);
}

void StandIn::delete_container(Id container) { kestra::host::delete_container(container); }
void StandIn::delete_function(Id instance) { delete_instance(instance); }
void StandIn::unload_scene(Id scene) { delete_scene(scene); }

// ---- editing ----

bool StandIn::set_param(Id instance, const std::string& name, const std::string& value, std::string* error) {
    Instance* inst = state().instance(instance);
    // An unknown instance, or one without a class, fails with a message that names the numeric id.
    if (!inst || !inst->cls) {
        if (error) *error = "no plug-in instance " + std::to_string(int32_t(instance));
        return false;
    }
    const ParamDef* p = inst->cls->find(name);
    if (!p) {
        if (error) *error = "plug-in " + inst->plugin + " has no parameter \"" + name + "\"";
        return false;
    }
    // Once the parameter is found, the text value and its definition go to set_param_as_editor,
    // and its result is returned.
    return set_param_as_editor(*inst, *p, value, error);
}

std::optional<std::string> StandIn::param(Id instance, const std::string& name) const {
    Instance* inst = state().instance(instance);
    const ParamDef* p = inst && inst->cls ? inst->cls->find(name) : nullptr;
    // Push buttons hold no value, so they give nullopt, just as unknown names do.
    if (!p || p->kind == ParamKind::PushButton) return std::nullopt;
    return param_text(*inst, *p);
}

bool StandIn::press_button(Id instance, const std::string& name) {
    Instance* inst = state().instance(instance);
    const ParamDef* p = inst && inst->cls ? inst->cls->find(name) : nullptr;
    // Only push-button parameters can be pressed. Pressing runs the definition's action through
    // call_exec_action and always reports true.
    if (!p || p->kind != ParamKind::PushButton) return false;
    call_exec_action(*inst, p->action);
    return true;
}

void StandIn::gui_status(Id instance) {
    if (Instance* inst = state().instance(instance)) call_gui_status(*inst);
}

void StandIn::new_geom(Id instance, int32_t number) {
    if (Instance* inst = state().instance(instance)) call_new_geom(*inst, number);
}

void* StandIn::block(Id instance) const {
    Instance* inst = state().instance(instance);
    // Gives the instance's raw block pointer, or nullptr for an unknown id.
    return inst ? inst->block : nullptr;
}

// ---- running ----

void StandIn::run_frames(int count) {
    State& s = state();
    std::vector<Id> scenes;
    for (int i = 0; i < count; ++i) {
        // Both counters advance before the hooks run, so hooks and frame calls already see the new
        // frame number.
        ++s.frame_number;
        ++s.retrace_counter;
        for (auto& hook : s.before_frame) hook();
        scenes.clear();
        // Scene ids are copied once per frame before any calls. Scenes created during the frame
        // are therefore first run in the next frame, and iteration does not touch the live map.
        for (auto& [id, sc] : s.scenes) scenes.push_back(id);
        for (Id scene : scenes) {
            // Held for the scene's turn: callbacks may change the tree meanwhile.
            const std::shared_ptr<const CallOrder> order = call_order(scene);
            run_frame_calls(*order);
        }
    }
}

int64_t StandIn::frame_number() const { return state().frame_number; }

// ---- commands, messages, input ----

CommandResult StandIn::send_command(const std::string& text) {
    const char* answer = nullptr;
    // The API's return code is passed through unchanged; a null answer becomes empty text.
    int32_t r = _api__kestra_send_command(text.c_str(), &answer);
    return CommandResult{r, answer ? answer : ""};
}

uint64_t StandIn::dispatch(Id function, uint64_t code, uint64_t data, uint64_t reply) {
    // reply is both input and output: the caller's value goes in as the initial reply, and
    // whatever the dispatcher leaves there is returned.
    _api__function_dispatcher(function, code, data, &reply);
    return reply;
}

namespace {

// deliver builds one flat order, scene by scene in map order, then calls call on each live
// instance that has a class. Every such instance gets the event even after another has handled it.
// The result counts the calls that returned true, so three instances with two reporting handled
// give 2.
template <class Call>
int deliver(Call&& call) {
    State& s = state();
    std::vector<Id> order;
    for (auto& [id, sc] : s.scenes) {
        std::vector<Id> part = instances_in_order(id);
        order.insert(order.end(), part.begin(), part.end());
    }
    int handled = 0;
    for (Id id : order) {
        Instance* inst = s.instance(id);
        if (!inst || !inst->cls) continue;
        if (call(*inst)) ++handled;
    }
    return handled;
}

}  // namespace

int StandIn::mouse_event(int32_t kind, int32_t pressed, int32_t button, int32_t time) {
    return deliver([&](Instance& inst) {
        auto fn = inst.cls->module->ep.mouse;
        if (!fn) return false;
        // The plug-in gets copies of the position set by set_mouse, with y measured from the
        // bottom. It may change them through the pointers without changing the host's state.
        int32_t x = state().mouse_x, y = state().mouse_y_from_bottom;
        uint8_t handled = 0;
        // The instance's context frame is pushed for the duration of the call and popped when the
        // guard goes out of scope.
        ContextGuard guard(frame_of(inst));
        fn(inst.block, 0, kind, pressed, button, &x, &y, time, &handled);
        return handled != 0;
    });
}

int StandIn::key_event(int32_t pressed, int32_t key) {
    return deliver([&](Instance& inst) {
        auto fn = inst.cls->module->ep.keyboard;
        if (!fn) return false;
        uint8_t handled = 0;
        ContextGuard guard(frame_of(inst));
        fn(inst.block, 0, pressed, key, 0, &handled);
        return handled != 0;
    });
}

void StandIn::touch_hit(Id instance) {
    Instance* inst = state().instance(instance);
    // Without an instance, a class or an mt_hit entry point, the call does nothing.
    if (!inst || !inst->cls || !inst->cls->module->ep.mt_hit) return;
    ContextGuard guard(frame_of(*inst));
    inst->cls->module->ep.mt_hit(inst->block);
}

StandIn::Context::~Context() {
    // A moved-from Context pops nothing.
    if (!active_) return;
    State& s = state();
    s.context.pop_back();
    // Deferred work runs only when the outermost context ends, never while a context is still
    // open.
    if (s.context.empty()) run_deferred();
}

// The source is switched off, so it no longer pops the frame when it is destroyed.
StandIn::Context::Context(Context&& other) noexcept { other.active_ = false; }

StandIn::Context StandIn::enter(Id instance) {
    Instance* inst = state().instance(instance);
    // An unknown instance still pushes a frame, an empty one, which the returned Context pops.
    state().context.push_back(inst ? frame_of(*inst) : ContextFrame{});
    return Context();
}

StandIn::Context StandIn::enter(Id container, Id scene) {
    // Pushes a frame that has a container and a scene but no instance.
    state().context.push_back(ContextFrame{kNone, container, scene});
    return Context();
}

// ---- inputs ----

void StandIn::set_on_air(bool on) { state().on_air = on; }
void StandIn::set_window_size(int32_t width, int32_t height) {
    state().window_width = width;
    state().window_height = height;
}
void StandIn::set_mouse(int32_t x, int32_t y_from_top) {
    state().mouse_x = x;
    // The host stores y from the bottom and uses the current window height. For example, height
    // 600 and y_from_top 100 store 500, so set_window_size must come first.
    state().mouse_y_from_bottom = state().window_height - y_from_top;
}
void StandIn::set_key(int32_t virtual_key, bool down) { state().keys_down[virtual_key] = down; }
void StandIn::set_refresh_rate(double rate) { state().refresh_rate = rate; }
void StandIn::set_font_encoding(int32_t encoding) { state().font_encoding = encoding; }
void StandIn::pin_clock(int64_t wall_ms, int64_t monotonic_ms) {
    state().pinned_wall_ms = wall_ms;
    state().pinned_monotonic_ms = monotonic_ms;
}
void StandIn::unpin_clock() {
    state().pinned_wall_ms.reset();
    state().pinned_monotonic_ms.reset();
}
void StandIn::set_host_info(const std::string& name, const std::string& ip) {
    state().host_name = name;
    state().host_ip = ip;
}
// There is one pick per exact pixel; setting the same x and y again replaces the earlier pick.
void StandIn::set_pick(int32_t x, int32_t y, Id id, float depth) { state().picks[{x, y}] = State::Pick{id, depth}; }
void StandIn::set_default_pick(Id id, float depth) { state().default_pick = State::Pick{id, depth}; }
void StandIn::clear_picks() {
    state().picks.clear();
    state().default_pick.reset();
}
void StandIn::set_layer(const std::string& name, Id scene) { state().layers[name] = scene; }
void StandIn::add_script(const std::string& name, std::function<std::string(const std::string&)> fn) {
    state().scripts[name] = std::move(fn);
}
void StandIn::set_command_failure(std::function<bool(const std::string&)> fail) {
    state().command_failure = std::move(fail);
}
void StandIn::on_geometry_value_sized(std::function<void(Id geometry)> sized) {
    state().geometry_value_sized = std::move(sized);
}
void StandIn::set_camera_matrices(Id camera, const float view[16], const float projection[16]) {
    Camera* c = state().camera(camera);
    if (!c) return;
    std::memcpy(c->view, view, sizeof c->view);
    std::memcpy(c->projection, projection, sizeof c->projection);
    // Runs after all 16 floats of both matrices are copied, so the camera's derived values follow
    // the new matrices.
    camera_recompute(*c);
}

// ---- reading back ----

bool StandIn::valid(Id id) const { return state().valid(id); }
std::vector<Id> StandIn::scenes() const {
    std::vector<Id> out;
    for (const auto& [id, sc] : state().scenes) out.push_back(id);
    return out;
}
const Scene* StandIn::scene(Id id) const { return state().scene(id); }
const Container* StandIn::container(Id id) const { return state().container(id); }
const Instance* StandIn::instance(Id id) const { return state().instance(id); }
const Geometry* StandIn::geometry(Id id) const { return state().geometry(id); }
const Camera* StandIn::camera(Id id) const { return state().camera(id); }

Id StandIn::find_container(Id scene, const std::string& path) const {
    // The path is split on '/', and each part is matched by exact name at the current level, where
    // the first match wins. "Logo/Text" finds Logo among the top containers, then Text among
    // Logo's children. A missing part gives kNone, and a trailing '/' looks for a child with an
    // empty name.
    State& s = state();
    Scene* sc = s.scene(scene);
    if (!sc) return kNone;
    const std::vector<Id>* level = &sc->top;
    Id found = kNone;
    size_t start = 0;
    while (start <= path.size()) {
        size_t p = path.find('/', start);
        std::string part = path.substr(start, p == std::string::npos ? std::string::npos : p - start);
        found = kNone;
        for (Id id : *level)
            if (s.container(id)->name == part) {
                found = id;
                break;
            }
        if (found == kNone || p == std::string::npos) return found;
        level = &s.container(found)->children;
        start = p + 1;
    }
    return found;
}

std::string StandIn::container_path(Id container) const { return kestra::host::container_path(container); }

Id StandIn::function(Id container_or_scene, const std::string& plugin) const {
    kestra::host::State& s = state();
    bool recording = s.record_calls;
    s.record_calls = false;  // reading back is not a plug-in's call
    kestra_id out = kNone;
    // Container ids are checked first; every other id goes to the scene lookup.
    if (s.container(container_or_scene))
        _api__container_get_function(container_or_scene, &out, plugin.c_str());
    else
        _api__get_scene_function(container_or_scene, &out, plugin.c_str());
    // The caller's recording setting is restored, so reading back neither enables nor disables
    // recording.
    s.record_calls = recording;
    return out;
}

std::vector<Id> StandIn::instances(Id scene) const { return instances_in_order(scene); }

int64_t StandIn::redraws(Id scene) const {
    Scene* sc = state().scene(scene);
    // An unknown scene reads 0, just as an unknown geometry does below.
    return sc ? sc->redraws : 0;
}

int64_t StandIn::rebuilds(Id geometry) const {
    Geometry* g = state().geometry(geometry);
    return g ? g->rebuilds : 0;
}

const std::vector<std::string>& StandIn::console() const { return state().console; }
std::string StandIn::console_text() const {
    std::string out;
    // Lines are joined with nothing between them, so any line breaks must already be inside the
    // lines.
    for (const auto& line : state().console) out += line;
    return out;
}
void StandIn::clear_console() { state().console.clear(); }
void StandIn::set_echo(bool echo) { state().echo_console = echo; }
const std::vector<CommandRecord>& StandIn::commands() const { return state().command_log; }
const std::vector<DispatchRecord>& StandIn::dispatches() const { return state().dispatch_log; }
const std::vector<GuiRecord>& StandIn::gui() const { return state().gui_log; }
const std::vector<CallRecord>& StandIn::calls() const { return state().call_log; }
const std::vector<std::string>& StandIn::errors() const { return state().errors; }
void StandIn::record_calls(bool on) { state().record_calls = on; }
void StandIn::clear_logs() {
    // Only logs are emptied; record_calls and the echo setting keep their values.
    State& s = state();
    s.console.clear();
    s.command_log.clear();
    s.dispatch_log.clear();
    s.world_position_log.clear();
    s.gui_log.clear();
    s.call_log.clear();
    s.errors.clear();
}

}  // namespace kestra::host
