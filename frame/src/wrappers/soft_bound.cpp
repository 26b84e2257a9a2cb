// Host functions bound at run time by name. Every module carries its own
// copy of these statics (hidden visibility), as each module binds for itself.
#include <dlfcn.h>

#include "kestra/wrappers/container.h"
#include "kestra/wrappers/gui.h"

namespace soft_bound {

namespace {

Resolver g_resolver = nullptr;
void* g_update_entries = nullptr;
void* g_is_visible = nullptr;

struct HostLibrary {
    void* handle = nullptr;
    void* base = nullptr;
};

// The host library's own handle, found through one of its functions.
const HostLibrary& host_library() {
    static HostLibrary lib = [] {
        HostLibrary l;
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&_api__object_valid), &info) || !info.dli_fname) return l;
        l.handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
        l.base = info.dli_fbase;
        return l;
    }();
    return lib;
}

template <class F>
F bound(void*& kept, const char* name) {
    if (!kept) kept = resolve(name);
    return reinterpret_cast<F>(kept);
}

}  // namespace

void set_resolver(Resolver resolver) { g_resolver = resolver; }

void forget() { g_update_entries = g_is_visible = nullptr; }

void* resolve(const char* name) {
    if (g_resolver) return g_resolver(name);
    if (!kestraHostSoftBindingEnabled(name)) return nullptr;
    const HostLibrary& lib = host_library();
    if (!lib.handle) return nullptr;
    void* found = dlsym(lib.handle, name);
    // dlsym also searches the library's dependencies: take only a symbol the
    // host library defines itself, never a same-named one from elsewhere.
    Dl_info info{};
    if (!found || !dladdr(found, &info) || info.dli_fbase != lib.base) return nullptr;
    return found;
}

int32_t container_get_is_visible(kestra_id container, bool flag1, bool flag2, bool* visible) {
    using Fn = int32_t (*)(kestra_id, uint8_t, uint8_t, uint8_t*);
    Fn fn = bound<Fn>(g_is_visible, "_api__container_get_is_visible");
    if (!fn) return 0;
    uint8_t v = visible && *visible ? 1 : 0;
    int32_t r = fn(container, flag1 ? 1 : 0, flag2 ? 1 : 0, &v);
    if (visible) *visible = v != 0;
    return r;
}

}  // namespace soft_bound

int32_t GUI::update_parameter_entries(const char* name, const char* const* entries) {
    using Fn = int32_t (*)(const char*, const char* const*);
    Fn fn = soft_bound::bound<Fn>(soft_bound::g_update_entries, "evUpdateParameterEntries");
    return fn ? fn(name, entries) : 0;
}

int32_t CONTAINER::get_is_visible(bool flag1, bool flag2, bool* visible) const {
    return soft_bound::container_get_is_visible(id_, flag1, flag2, visible);
}
