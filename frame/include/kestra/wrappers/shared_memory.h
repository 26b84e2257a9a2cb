// VARIANT_VARIABLE: a value in the host's variant text form; SharedMemory:
// the handle of a shared-memory map (keys to variant values, with change
// notices delivered to PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED).
#pragma once

#include "kestra/wrappers/base_object.h"
#include "kestra/wrappers/byte_string.h"

class VARIANT_VARIABLE : public ARRAY<char> {
public:
    VARIANT_VARIABLE() = default;
    explicit VARIANT_VARIABLE(bool v) { set(v); }
    explicit VARIANT_VARIABLE(int32_t v) { set(v); }
    explicit VARIANT_VARIABLE(double v) { set(v); }
    explicit VARIANT_VARIABLE(const VERTEX& v) { set(v); }
    explicit VARIANT_VARIABLE(const char* text) { set(text); }
    explicit VARIANT_VARIABLE(const ARRAY<char>& text) { set(text.text()); }

    // Each takes the host's text form of the value.
    void set(bool v) { take(_api__variant_variable_init_bool, uint8_t(v ? 1 : 0)); }
    void set(int32_t v) { take(_api__variant_variable_init_int, v); }
    void set(double v) { take(_api__variant_variable_init_double, v); }
    void set(const VERTEX& v) {
        VERTEX copy = v;
        take(_api__variant_variable_init_vertex, static_cast<const kestra_vertex*>(copy.raw()));
    }
    void set_matrix(const float* matrix16) { take(_api__variant_variable_init_matrix, matrix16); }
    void set_color(uint32_t v) { take(_api__variant_variable_init_color, v); }
    void set(const char* text) { take(_api__variant_variable_init_string, text); }
    VARIANT_VARIABLE& operator=(bool v) {
        set(v);
        return *this;
    }
    VARIANT_VARIABLE& operator=(int32_t v) {
        set(v);
        return *this;
    }
    VARIANT_VARIABLE& operator=(double v) {
        set(v);
        return *this;
    }
    VARIANT_VARIABLE& operator=(const char* text) {
        set(text);
        return *this;
    }

    // Reads with the variant's text; the outputs as the host leaves them.
    int32_t get_bool(bool& out) const {
        uint8_t v = out ? 1 : 0;
        int32_t r = _api__variant_variable_get_bool(text(), &v);
        out = v != 0;
        return r;
    }
    int32_t get_double(double& out) const { return _api__variant_variable_get_double(text(), &out); }
    int32_t get_vertex(VERTEX& out) const { return _api__variant_variable_get_vertex(text(), out.raw()); }
    int32_t get_matrix(float* matrix16) const { return _api__variant_variable_get_matrix(text(), matrix16); }
    // The output is preset to 0 and always stored.
    int32_t get_int(int32_t& out) const {
        int32_t v = 0;
        int32_t r = _api__variant_variable_get_int(text(), &v);
        out = v;
        return r;
    }
    int32_t get_color(uint32_t& out) const {
        uint32_t v = 0;
        int32_t r = _api__variant_variable_get_color(text(), &v);
        out = v;
        return r;
    }
    // True with the text; otherwise out is emptied.
    bool get_string(ARRAY<char>& out) const {
        char* t = nullptr;
        _api__variant_variable_get_string(text(), &t);
        if (!t) {
            out.clear();
            return false;
        }
        out = t;
        _api__free_memory(t);
        return true;
    }

private:
    template <class F, class V>
    void take(F fn, V v) {
        char* t = nullptr;
        fn(v, &t);
        assign(t);
        if (t) _api__free_memory(t);
    }
};
static_assert(sizeof(VARIANT_VARIABLE) == 24, "a variant is a byte string");

class SharedMemory : public BASE_OBJECT {
public:
    SharedMemory() = default;
    explicit SharedMemory(kestra_id map) { id_ = map; }

    KESTRA_FORM_N_RESULT(is_shared_memory, _api__is_class_SharedMemory)
    KESTRA_FORM_A(has_key, _api__shared_script_memory_has_key)
    KESTRA_FORM_A(create_key, _api__shared_script_memory_create_key)
    KESTRA_FORM_A(delete_key, _api__shared_script_memory_delete_key)
    // The host then calls PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED of the
    // registering instance's module when the key changes.
    KESTRA_FORM_A(register_changed_callback, _api__shared_memory_register_changed_callback)
    KESTRA_FORM_A(unregister_changed_callback, _api__shared_memory_unregister_changed_callback)

    int32_t set_value(const char* key, const VARIANT_VARIABLE& v) const {
        return _api__shared_script_memory_set_value(id_, key, v.text());
    }
    // The key's variant text into out (true); false with out emptied.
    bool find(const char* key, ARRAY<char>& out) const {
        const char* t = nullptr;
        if (_api__shared_script_memory_find(id_, key, &t) && t) {
            out = t;  // the host keeps its text
            return true;
        }
        out.clear();
        return false;
    }
    bool get_all_keys(ARRAY<ARRAY<char>>& out) const {
        out.clear();
        kestra_byte_string_list host{nullptr, 0, 0};
        _api__shared_script_memory_get_all_keys(id_, &host);
        out.resize(host.count);
        for (uint64_t i = 0; i < host.count; ++i) out[i] = host.data[i].length ? host.data[i].data : "";
        ARRAY<ARRAY<char>>::free_host_list(host);
        return true;
    }
};
static_assert(sizeof(SharedMemory) == 4, "a handle is one host id");
