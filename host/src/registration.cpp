// Class registration (ev... inside PLUGIN_INIT): the parameter table and the
// block layout, and the editor calls plug-ins make later.
#include <algorithm>
#include <cstdio>

#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

namespace {

// Turns a null C string into "", so the std::string fields filled from plug-in arguments never see
// a null pointer.
const char* safe(const char* s) { return s ? s : ""; }

// Rounds v up to a multiple of a: align(13, 8) is 16 and align(16, 8) stays 16.
int32_t align(int32_t v, int32_t a) { return (v + a - 1) / a * a; }

// Returns the class that load_module is registering, or null after printing a notice that names
// the call. Every registration call below does nothing more than record itself when it gets null.
PluginClass* cls(const char* call) {
    State& s = state();
    if (!s.registering) s.print(std::string(call) + " called outside class registration: ignored\n");
    return s.registering;
}

// Lays the parameter out after the ones registered before it.
ParamDef& add(PluginClass& c, ParamKind kind, const char* name, const char* label, int32_t user_size = 0) {
    // end is the first byte after the farthest-reaching parameter laid out so far; push buttons
    // have offset -1 and take no room. For an Int at 0 and a String at 8, end is 16.
    int32_t end = 0;
    for (const auto& p : c.params)
        if (p.offset >= 0) end = std::max(end, p.offset + p.size);
    ParamDef p;
    p.kind = kind;
    p.name = safe(name);
    p.label = label ? label : p.name;
    // Numbers are 1-based in registration order, so the third parameter registered gets 3.
    p.number = int32_t(c.params.size()) + 1;
    switch (kind) {
        case ParamKind::PushButton:
            p.offset = -1;
            p.size = 0;
            break;
        case ParamKind::UserData:
            // User data starts on an 8-byte boundary, and a negative size is taken as 0.
            p.offset = align(end, 8);
            p.size = std::max(user_size, 0);
            break;
        case ParamKind::Int:
        case ParamKind::Float:
        case ParamKind::Bool:
        case ParamKind::Radio:
        case ParamKind::List:
        case ParamKind::Color:
            // Four-byte kinds align to 4: after an Int at 0 the next Int goes at 4, and after a
            // String at 0..8 an Int goes at 8.
            p.offset = align(end, 4);
            p.size = 4;
            break;
        default:
            // Every other kind (string, text, container, image, file) takes an 8-byte slot on an
            // 8-byte boundary: after an Int at 0..4, a String goes at 8.
            p.offset = align(end, 8);
            p.size = 8;
    }
    // The returned reference points into params, which a later push_back may move, so each caller
    // fills it in at once, before any further registration.
    c.params.push_back(std::move(p));
    ParamDef& ref = c.params.back();
    // The block covers both the laid-out bytes and any total declared through
    // evRegisterTotalSize32, rounded up to 8: a layout ending at 12 with no declared total gives
    // 16, and a declared total of 40 gives 40.
    int32_t laid = std::max(end, ref.offset >= 0 ? ref.offset + ref.size : 0);
    c.block_size = align(std::max(laid, c.registered_total), 8);
    return ref;
}

// Copies a null-terminated array of C strings; a null array gives an empty list.
std::vector<std::string> entries_of(const char* const* entries) {
    std::vector<std::string> out;
    for (; entries && *entries; ++entries) out.emplace_back(*entries);
    return out;
}

}  // namespace

extern "C" {

void evSetPersistent(int32_t flag) {
    // Each ev call records itself and its arguments first, including when it is then ignored for
    // being outside registration.
    state().record("evSetPersistent", "%d", flag);
    if (PluginClass* c = cls("evSetPersistent")) c->persistent = flag != 0;
}

void evRegisterPlugin(const char* name) {
    state().record("evRegisterPlugin", "%s", safe(name));
    // load_module rejects the module when this name is empty or already taken, so a null name,
    // stored as "", makes the load fail.
    if (PluginClass* c = cls("evRegisterPlugin")) c->name = safe(name);
}

void evRegisterPluginFolder(const char* folder) {
    state().record("evRegisterPluginFolder", "%s", safe(folder));
    if (PluginClass* c = cls("evRegisterPluginFolder")) c->folder = safe(folder);
}

void evRegisterPluginType(int32_t type) {
    state().record("evRegisterPluginType", "%d", type);
    if (PluginClass* c = cls("evRegisterPluginType")) c->type = type;
}

void evRegisterPluginVersion(int32_t major, int32_t minor, int32_t revision) {
    state().record("evRegisterPluginVersion", "%d,%d,%d", major, minor, revision);
    // Stored as major, minor and revision in version[0..2].
    if (PluginClass* c = cls("evRegisterPluginVersion")) {
        c->version[0] = major;
        c->version[1] = minor;
        c->version[2] = revision;
    }
}

void evRegisterInfoText(const char* key, const char* text) {
    state().record("evRegisterInfoText", "%s", safe(key));
    if (PluginClass* c = cls("evRegisterInfoText")) c->info[safe(key)] = safe(text);
}

void evRegisterParameterInt(const char* name, const char* label, int32_t def, int32_t min, int32_t max) {
    state().record("evRegisterParameterInt", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterInt")) {
        // add has already laid the parameter out; only its default and limits are filled in here.
        ParamDef& p = add(*c, ParamKind::Int, name, label);
        p.int_default = def;
        p.int_min = min;
        p.int_max = max;
    }
}

void evRegisterParameterFloat(const char* name, const char* label, float def, float min, float max) {
    state().record("evRegisterParameterFloat", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterFloat")) {
        ParamDef& p = add(*c, ParamKind::Float, name, label);
        p.float_default = def;
        p.float_min = min;
        p.float_max = max;
    }
}

void evRegisterParameterBool(const char* name, const char* label, int32_t def) {
    state().record("evRegisterParameterBool", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterBool")) {
        ParamDef& p = add(*c, ParamKind::Bool, name, label);
        // Any non-zero default is stored as 1, and the range is 0 to 1.
        p.int_default = def ? 1 : 0;
        p.int_max = 1;
    }
}

void evRegisterParameterString(const char* name, const char* label, const char* def, int32_t width, int32_t max_length,
                               const char* allowed) {
    state().record("evRegisterParameterString", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterString")) {
        ParamDef& p = add(*c, ParamKind::String, name, label);
        p.text_default = safe(def);
        p.width = width;
        p.max_length = max_length;
        // A null allowed sets any_character, and allowed is then stored as "".
        p.any_character = allowed == nullptr;
        p.allowed = safe(allowed);
        // Room for plug-ins that write their own texts in place (up to 511 + NUL).
        p.text_capacity = std::max(max_length + 1, 512);
    }
}

void evRegisterParameterText(const char* name, const char* initial, int32_t size1, int32_t size2) {
    state().record("evRegisterParameterText", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterText")) {
        // This call takes no label, so the name serves as the label.
        ParamDef& p = add(*c, ParamKind::Text, name, name);
        p.text_default = safe(initial);
        p.size1 = size1;
        p.size2 = size2;
        // check_value allocates this many bytes for the text when it checks a value.
        p.text_capacity = 65536;
    }
}

void evRegisterParameterRadio(const char* name, const char* label, int32_t def, const char* const* entries) {
    state().record("evRegisterParameterRadio", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterRadio")) {
        ParamDef& p = add(*c, ParamKind::Radio, name, label);
        p.int_default = def;
        p.entries = entries_of(entries);
    }
}

void evRegisterParameterList(const char* name, const char* label, int32_t def, const char* const* entries,
                             int32_t size1, int32_t size2) {
    state().record("evRegisterParameterList", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterList")) {
        ParamDef& p = add(*c, ParamKind::List, name, label);
        p.int_default = def;
        p.entries = entries_of(entries);
        p.size1 = size1;
        p.size2 = size2;
    }
}

void evRegisterParameterContainer(const char* name, const char* label, const char* def) {
    state().record("evRegisterParameterContainer", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterContainer")) {
        ParamDef& p = add(*c, ParamKind::Container, name, label);
        p.text_default = safe(def);
        p.text_capacity = 512;
    }
}

void evRegisterParameterColor(const char* name, const char* label, uint32_t def) {
    state().record("evRegisterParameterColor", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterColor")) {
        ParamDef& p = add(*c, ParamKind::Color, name, label);
        p.color_default = def;
    }
}

void evRegisterParameterImage(const char* name, const char* label, const char* def) {
    state().record("evRegisterParameterImage", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterImage")) {
        ParamDef& p = add(*c, ParamKind::Image, name, label);
        p.text_default = safe(def);
        p.text_capacity = 512;
    }
}

void evRegisterParameterFileSelector(const char* name, const char* label, const char* folder, const char* file,
                                     const char* pattern) {
    state().record("evRegisterParameterFileSelector", "%s", safe(name));
    if (PluginClass* c = cls("evRegisterParameterFileSelector")) {
        ParamDef& p = add(*c, ParamKind::File, name, label);
        p.folder = safe(folder);
        p.text_default = safe(file);
        p.pattern = safe(pattern);
        p.text_capacity = 4096;
    }
}

void evRegisterPushButton(const char* name, const char* label, int32_t action) {
    state().record("evRegisterPushButton", "%s", safe(name));
    // A push button gets no slot in the block; only its action number is kept.
    if (PluginClass* c = cls("evRegisterPushButton")) add(*c, ParamKind::PushButton, name, label).action = action;
}

void evHideParameter(void) {
    state().record("evHideParameter");
    // Hides the most recently registered parameter; before any parameter has been registered it
    // does nothing.
    if (PluginClass* c = cls("evHideParameter"))
        if (!c->params.empty()) c->params.back().hidden = true;
}

void evRegisterUserData32(int32_t size) {
    state().record("evRegisterUserData32", "%d", size);
    if (PluginClass* c = cls("evRegisterUserData32")) {
        char name[32];
        // The name comes from the parameter's position: with three parameters already registered
        // it is "#userdata4". Unlike other parameters it is always hidden.
        std::snprintf(name, sizeof name, "#userdata%d", int(c->params.size()) + 1);
        add(*c, ParamKind::UserData, name, name, size).hidden = true;
    }
}

void evRegisterTotalSize32(int32_t size) {
    state().record("evRegisterTotalSize32", "%d", size);
    if (PluginClass* c = cls("evRegisterTotalSize32")) {
        // add folds registered_total into the block size of every later parameter as well. Here
        // the block only grows: a declared 20 with a block of 16 gives 24.
        c->registered_total = size;
        c->block_size = std::max(c->block_size, align(size, 8));
    }
}

void evSendGuiParameterShow(const char* name, int32_t show) {
    state().record("evSendGuiParameterShow", "%s,%d", safe(name), show);
    // Unlike the registration calls, these work at any time and log against the instance of the
    // current context.
    state().gui_log.push_back(GuiRecord{state().current().instance, "evSendGuiParameterShow", safe(name), show, {}});
}

void evSendGuiRefresh(void) {
    state().record("evSendGuiRefresh");
    state().gui_log.push_back(GuiRecord{state().current().instance, "evSendGuiRefresh", "", 0, {}});
}

// Returns 1 and logs the new entries only when the current context's instance has a List or Radio
// parameter of that name. It returns 0 otherwise, including when no instance is found for the
// current context.
int32_t evUpdateParameterEntries(const char* name, const char* const* entries) {
    state().record("evUpdateParameterEntries", "%s", safe(name));
    State& s = state();
    Instance* inst = s.instance(s.current().instance);
    const ParamDef* p = inst && inst->cls ? inst->cls->find(safe(name)) : nullptr;
    if (!p || (p->kind != ParamKind::List && p->kind != ParamKind::Radio)) return 0;
    s.gui_log.push_back(GuiRecord{inst->id, "evUpdateParameterEntries", safe(name), 0, entries_of(entries)});
    return 1;
}

}  // extern "C"
