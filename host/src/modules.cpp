// Plug-in modules: dlopen(RTLD_LOCAL), entry points, class registration.
#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "host_state.h"
#include "modules.h"

namespace kestra::host {

namespace {

// Fills one entry-point slot with the module's symbol of that name, cast to the slot's
// function-pointer type. When dlsym finds no such symbol the slot ends up null, so every optional
// entry point resolved below may stay null.
template <class Fn>
void resolve(void* handle, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(handle, name));
}

}  // namespace

// Keeps the module only once its init entry point has registered a class whose name is non-empty
// and not already taken. Each failure closes the library again and, when error is non-null, sets
// it to the path, a colon and the reason.
bool load_module(const std::string& path, std::string* error) {
    State& s = state();
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    // RTLD_NOW resolves every symbol at load time, so an unresolved symbol fails here instead of
    // at a later call. RTLD_LOCAL keeps this module's symbols out of the lookup of libraries
    // loaded after it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        return fail(e ? e : "cannot be loaded");
    }
    auto m = std::make_unique<Module>();
    m->path = path;
    m->handle = handle;
    EntryPoints& ep = m->ep;
    resolve(handle, KESTRA_EP_INIT, ep.init);
    // Only the init entry point is required; without it the file is refused before anything of it
    // runs.
    if (!ep.init) {
        dlclose(handle);
        return fail("not a plug-in module (it exports no " KESTRA_EP_INIT ")");
    }
    resolve(handle, KESTRA_EP_INIT_FUNCTION, ep.init_function);
    resolve(handle, KESTRA_EP_LOAD, ep.load);
    resolve(handle, KESTRA_EP_AFTER_LOAD, ep.after_load);
    resolve(handle, KESTRA_EP_CHANGED_CALLBACK, ep.changed);
    resolve(handle, KESTRA_EP_EXEC_PER_FIELD, ep.exec_per_field);
    resolve(handle, KESTRA_EP_EXEC_ACTION, ep.exec_action);
    resolve(handle, KESTRA_EP_GUI_STATUS, ep.gui_status);
    resolve(handle, KESTRA_EP_DISPATCHER_CALLBACK, ep.dispatcher);
    resolve(handle, KESTRA_EP_NEW_GEOM, ep.new_geom);
    resolve(handle, KESTRA_EP_CLEANUP_FUNCTION, ep.cleanup);
    resolve(handle, KESTRA_EP_MOUSE_CALLBACK, ep.mouse);
    resolve(handle, KESTRA_EP_KEYBOARD_CALLBACK, ep.keyboard);
    resolve(handle, KESTRA_EP_MT_HIT, ep.mt_hit);
    resolve(handle, KESTRA_EP_SHARED_MEMORY_VARIABLE_CHANGED, ep.shm_changed);
    // The class points back at its module so that a class found by name can report the module's
    // path, as the duplicate check below does.
    m->cls.module = m.get();

    // The ev registration calls write into whatever class registering points at, so it is set just
    // before init runs and cleared right after; outside this window those calls are ignored.
    s.registering = &m->cls;
    {
        ContextGuard guard(ContextFrame{});
        ep.init();
    }
    s.registering = nullptr;

    // find_class cannot return this module's own class here, because the module joins modules only
    // after this check.
    const std::string name = m->cls.name;
    std::string why;
    if (name.empty())
        why = "registered no plug-in name";
    else if (const PluginClass* other = s.find_class(name))
        why = "plug-in name \"" + name + "\" is already registered by " + other->module->path;
    if (!why.empty()) {
        dlclose(handle);
        return fail(why);
    }
    s.modules.push_back(std::move(m));
    return true;
}

bool unload_module(const std::string& name) {
    State& s = state();
    auto it = std::find_if(s.modules.begin(), s.modules.end(), [&](auto& m) { return m->cls.name == name; });
    if (it == s.modules.end()) return false;
    // Ids are gathered first so that no deletion changes instances while it is being iterated.
    std::vector<Id> doomed;
    for (auto& [id, inst] : s.instances)
        if (inst->cls == &(*it)->cls && !inst->deleted) doomed.push_back(id);
    for (Id id : doomed) {
        Instance* inst = s.instance(id);
        // An id gathered above can be gone by the time it is reached, so it is skipped.
        if (!inst) continue;
        // An instance that backs a geometry is removed by deleting the geometry of its container;
        // any other instance is deleted directly.
        if (inst->geometry != kNone) {
            delete_geometry(inst->container);
        } else {
            delete_instance(id);
        }
    }
    // The handle is copied out before erase destroys the Module, and the library is closed only
    // after its instances and its record are gone.
    void* handle = (*it)->handle;
    s.modules.erase(it);
    dlclose(handle);
    return true;
}

// Keeps entries whose names end in ".so" and are longer than that suffix, so a file named just
// ".so" is skipped. A folder that cannot be opened gives an empty list.
std::vector<std::string> module_files(const std::string& folder) {
    std::vector<std::string> out;
    DIR* d = opendir(folder.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 3 && n.compare(n.size() - 3, 3, ".so") == 0) out.push_back(folder + "/" + n);
    }
    closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

// Splits on ':' and drops empty pieces, so "a::b:" gives {"a", "b"}; an unset variable gives an
// empty list.
std::vector<std::string> default_plugin_folders() {
    std::vector<std::string> out;
    const char* env = std::getenv("KESTRA_PLUGIN_PATH");
    std::istringstream path(env ? env : "");
    for (std::string part; std::getline(path, part, ':');)
        if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace kestra::host
