// PLUGIN_PARAMETER: a typed value bound by (plug-in name, parameter name) to a
// parameter of another plug-in or of a built-in geometry, read and written
// through the GEOMETRY or FUNCTION that carries it. CHARACTER_PROPERTY: the
// value of a type-99 parameter (one character of a text geometry).
//
// The record is plain data: an all-zero record is an empty, unbound one, so a
// plug-in may keep it in zero-filled user data of its parameter block (64
// bytes) without running a constructor; it then calls clear() itself.
#pragma once

#include <cstdint>

#include "kestra/wrappers/base_object.h"

class PLUGIN_INSTANCE;

// Host parameter type codes.
enum : int32_t {
    PP_FLOAT = 1,
    PP_INT = 2,
    PP_BOOL = 3,
    PP_COLOR = 4,
    PP_RADIO = 5,
    PP_FILE = 7,
    PP_STRING = 8,
    PP_TEXT = 11,
    PP_TEXT2 = 13,
    PP_CONTAINER = 16,
    PP_POINTER = 17,
    PP_SLIDER_FLOAT = 29,
    PP_SLIDER_INT = 30,
    PP_DROPDOWNBOX = 31,
    PP_CHARACTER_PROPERTY = 99,
};

// Three floats with the byte that says whether to apply them.
struct CHARACTER_PROPERTY_GROUP {
    uint8_t apply = 0;
    float v[3] = {0, 0, 0};
};

class CHARACTER_PROPERTY {
public:
    CHARACTER_PROPERTY() = default;

    int32_t index = 0;                              // the character
    float value = 0;                                // mask bit 16
    uint8_t percent_apply = 0;                      // mask bit 32
    float percent = 1;                              // the host's value / 100
    uint8_t color_apply = 0;                        // mask bit 64
    float color[3] = {1, 1, 1};                     // components 0 to 255
    CHARACTER_PROPERTY_GROUP group1;                // mask bit 1
    CHARACTER_PROPERTY_GROUP group2;                // mask bit 2
    CHARACTER_PROPERTY_GROUP group4{0, {1, 1, 1}};  // mask bit 4
    CHARACTER_PROPERTY_GROUP group8;                // mask bit 8
    int32_t reserved[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t mask = 1023;
    int32_t extra = 0;
};
static_assert(sizeof(CHARACTER_PROPERTY) == 144, "a character property is 144 bytes");

class PLUGIN_PARAMETER {
public:
    PLUGIN_PARAMETER() = default;
    PLUGIN_PARAMETER(const char* plugin, const char* parameter) { set_plugin_parameter(plugin, parameter); }
    PLUGIN_PARAMETER(const PLUGIN_INSTANCE& instance, const char* parameter) {
        set_plugin_parameter(instance, parameter);
    }
    PLUGIN_PARAMETER(const PLUGIN_PARAMETER& other) { copy_from(other); }
    PLUGIN_PARAMETER& operator=(const PLUGIN_PARAMETER& other);
    ~PLUGIN_PARAMETER() { clear(); }

    // Binds by (plug-in name, parameter name); returns the host's result.
    int32_t set_plugin_parameter(const char* plugin, const char* parameter);
    // Binds to a parameter of that instance's plug-in (script instances by
    // parameter name only).
    int32_t set_plugin_parameter(const PLUGIN_INSTANCE& instance, const char* parameter);

    // Frees names and owned values; everything but a numeric value becomes 0.
    void clear();
    bool valid() const { return byte_offset_ != 0 || host_result_ != 0; }
    // Text types: the empty text; type 99 unchanged; others 0.
    void reset_value();

    // ---- value operations ----
    PLUGIN_PARAMETER& operator=(double v);
    PLUGIN_PARAMETER& operator=(float v) { return *this = double(v); }
    PLUGIN_PARAMETER& operator=(int64_t v);
    PLUGIN_PARAMETER& operator=(int32_t v) { return *this = int64_t(v); }
    PLUGIN_PARAMETER& operator=(uint32_t v) { return *this = int64_t(v); }
    PLUGIN_PARAMETER& operator=(uint8_t v) { return *this = int64_t(v); }
    // Text types copy at most size characters; type 17 keeps the pointer.
    PLUGIN_PARAMETER& operator=(const char* text);
    // Type 99 only: copied into the parameter's own record.
    PLUGIN_PARAMETER& operator=(const CHARACTER_PROPERTY& cp);

    int32_t as_int() const;
    int64_t as_int64() const { return as_int64_(); }
    float as_float() const { return float(as_double()); }
    double as_double() const;
    bool as_bool() const;
    const char* as_text() const;
    CHARACTER_PROPERTY* character_property() const { return type_ == PP_CHARACTER_PROPERTY ? value_.cp : nullptr; }
    operator int32_t() const { return as_int(); }
    operator float() const { return as_float(); }
    operator double() const { return as_double(); }
    operator bool() const { return as_bool(); }
    operator const char*() const { return as_text(); }

    // Sums; the stored value is unchanged. Non-numeric types give the operand.
    float operator+(float v) const;
    double operator+(double v) const;
    int32_t operator+(int32_t v) const;

    // ---- members read for the host calls ----
    int32_t get_type() const { return type_; }
    const char* get_plugin_name() const { return plugin_; }
    const char* get_parameter_name() const { return parameter_; }
    int32_t get_byte_offset() const { return byte_offset_; }
    void* get_value_address() { return &value_; }
    int32_t get_size() const { return size_; }
    int32_t get_host_a() const { return host_a_; }
    int32_t get_host_b() const { return host_b_; }
    uint8_t get_host_flag() const { return host_flag_; }
    int32_t get_host_result() const { return host_result_; }
    // Sets the host flag to 1; returns the host result.
    int32_t mark() {
        host_flag_ = 1;
        return host_result_;
    }

    // The debug print, to standard output.
    void print() const;
    static int32_t print_host(const char* plugin, const char* parameter) {
        return _api__print_plugin_parameter(plugin, parameter);
    }
    template <class... A>
    static auto print_host_all(A... a) {
        return _api__print_plugin_parameter_all(a...);
    }

    static bool is_float_type(int32_t t) { return t == PP_FLOAT || t == PP_SLIDER_FLOAT; }
    static bool is_int_type(int32_t t) {
        return t == PP_INT || t == PP_BOOL || t == PP_RADIO || t == PP_SLIDER_INT || t == PP_DROPDOWNBOX;
    }
    static bool is_text_type(int32_t t) {
        return t == PP_FILE || t == PP_STRING || t == PP_TEXT || t == PP_TEXT2 || t == PP_CONTAINER;
    }

private:
    void copy_from(const PLUGIN_PARAMETER& other);
    void drop_value();  // frees an owned value; the value becomes 0
    void init_value();  // the value a fresh binding starts with
    int64_t as_int64_() const;

    union Value {
        float f;
        int32_t i;
        uint32_t u;
        char* text;
        const char* pointer;
        CHARACTER_PROPERTY* cp;
        uint64_t raw;
    };

    int32_t type_ = 0;
    char* plugin_ = nullptr;
    char* parameter_ = nullptr;
    int32_t byte_offset_ = 0;
    Value value_{.raw = 0};
    int32_t host_a_ = 0;
    int32_t size_ = 0;
    int32_t host_result_ = 0;
    int32_t host_b_ = 0;
    uint8_t host_flag_ = 0;
};
static_assert(sizeof(PLUGIN_PARAMETER) == 64, "a binding fits 64 bytes of user data");
