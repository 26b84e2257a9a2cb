/*
 * PLUGIN_PARAMETER binds one named parameter of a plugin and holds a local value of the type the
 * host reports. Binding asks the host for offset, size and other fields, then init_value allocates
 * the value: a zeroed size + 1 byte buffer for text types, a CHARACTER_PROPERTY for that type, and
 * the raw union otherwise. Assignment operators convert into the stored type and the as_ readers
 * convert out. Copies duplicate the owned names, text and property; clear releases everything,
 * while drop_value releases only the value.
 */
#include "kestra/wrappers/plugin_parameter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kestra/wrappers/function.h"

namespace {

// The caller must pass a non-null string; allocation failure aborts.
char* dup(const char* s) {
    size_t n = std::strlen(s) + 1;
    char* out = static_cast<char*>(std::malloc(n));
    if (!out) std::abort();
    std::memcpy(out, s, n);
    return out;
}

// A text buffer of size + 1 bytes holding the empty text.
char* new_text(int32_t size) {
    // A zero or negative size gives a one-byte buffer holding only the terminator.
    char* out = static_cast<char*>(std::calloc(size_t(size > 0 ? size : 0) + 1, 1));
    if (!out) std::abort();
    return out;
}

// Truncation toward zero that stays defined for values from outside: beyond
// the range the nearest end, a NaN 0.
int32_t to_int32(double v) {
    // v == v is false only for NaN. Example: 3e9 gives INT32_MAX and -2.7 gives -2.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

int64_t to_int64(double v) {
    if (!(v == v)) return 0;
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(v);
}

// Names used by print; unknown types give the empty text.
const char* type_name(int32_t t) {
    switch (t) {
        case PP_FLOAT:
            return "FLOAT";
        case PP_INT:
            return "INT";
        case PP_BOOL:
            return "BOOL";
        case PP_COLOR:
            return "COLOR";
        case PP_RADIO:
            return "RADIO";
        case PP_FILE:
            return "FILE";
        case PP_STRING:
            return "STRING";
        case PP_TEXT:
        case PP_TEXT2:
            return "TEXT";
        case PP_CONTAINER:
            return "CONTAINER";
        case PP_SLIDER_FLOAT:
            return "SLIDER_FLOAT";
        case PP_SLIDER_INT:
            return "SLIDER_INT";
        case PP_DROPDOWNBOX:
            return "EV_DROPDOWNBOX";
        case PP_CHARACTER_PROPERTY:
            return "CHARACTER_PROPERTY";
        default:
            return "";
    }
}

}  // namespace

PLUGIN_PARAMETER& PLUGIN_PARAMETER::operator=(const PLUGIN_PARAMETER& other) {
    if (this == &other) return *this;
    // The self check matters: clear would otherwise free the source's names and value before
    // copying them.
    clear();
    copy_from(other);
    return *this;
}

void PLUGIN_PARAMETER::copy_from(const PLUGIN_PARAMETER& o) {
    type_ = o.type_;
    byte_offset_ = o.byte_offset_;
    host_a_ = o.host_a_;
    host_b_ = o.host_b_;
    size_ = o.size_;
    host_flag_ = o.host_flag_;
    // The copy keeps the host's result: a parameter at byte offset 0 would
    // otherwise turn invalid and drop every write.
    host_result_ = o.host_result_;
    // Names are duplicated so each object frees its own copies.
    plugin_ = o.plugin_ ? dup(o.plugin_) : nullptr;
    parameter_ = o.parameter_ ? dup(o.parameter_) : nullptr;
    value_.raw = 0;
    if (is_text_type(type_)) {
        if (o.value_.text) {
            // At most size_ bytes are copied into a zeroed buffer of size_ + 1 bytes, so the text
            // always ends in a terminator.
            value_.text = new_text(size_);
            std::strncpy(value_.text, o.value_.text, size_t(size_ > 0 ? size_ : 0));
        }
    } else if (type_ == PP_CHARACTER_PROPERTY) {
        if (o.value_.cp) value_.cp = new CHARACTER_PROPERTY(*o.value_.cp);
    } else {
        value_.raw = o.value_.raw;  // numbers, and type 17's borrowed pointer
    }
}

void PLUGIN_PARAMETER::drop_value() {
    // Only owned kinds are freed, and value_.raw is zeroed so a text pointer reads as null
    // afterwards.
    if (is_text_type(type_)) std::free(value_.text);
    if (type_ == PP_CHARACTER_PROPERTY) delete value_.cp;
    value_.raw = 0;
}

void PLUGIN_PARAMETER::clear() {
    std::free(plugin_);
    std::free(parameter_);
    plugin_ = parameter_ = nullptr;
    if (is_text_type(type_) || type_ == PP_CHARACTER_PROPERTY) drop_value();
    // type_ is reset only after drop_value, which decides what to free based on type_.
    type_ = byte_offset_ = host_a_ = host_b_ = size_ = host_result_ = 0;
    host_flag_ = 0;
}

void PLUGIN_PARAMETER::init_value() {
    value_.raw = 0;
    if (is_text_type(type_))
        value_.text = new_text(size_);
    else if (type_ == PP_CHARACTER_PROPERTY)
        value_.cp = new CHARACTER_PROPERTY();
}

int32_t PLUGIN_PARAMETER::set_plugin_parameter(const char* plugin, const char* parameter) {
    clear();
    if (!plugin || !parameter) return 0;
    plugin_ = dup(plugin);
    parameter_ = dup(parameter);
    // The host writes offset, size and the three host fields through the pointers; its return
    // value is kept as host_result_ and returned.
    host_result_ =
        _api__set_plugin_parameter_2(plugin_, parameter_, this, &byte_offset_, &size_, &host_a_, &host_b_, &host_flag_);
    // A plugin named "Text" always gets size 65536, so its buffer holds 65537 bytes.
    if (std::strcmp(plugin_, "Text") == 0) size_ = 65536;
    // Runs after the size is final, so the text buffer matches it.
    init_value();
    return host_result_;
}

int32_t PLUGIN_PARAMETER::set_plugin_parameter(const PLUGIN_INSTANCE& instance, const char* parameter) {
    clear();
    int32_t script = 0;
    instance.is_script(&script);
    const char* name = _api__get_plugin_instance_name(instance.id());
    // Non-script instances are bound by name through the other overload.
    if (!script) return set_plugin_parameter(name, parameter);
    if (!parameter) return 0;
    plugin_ = dup(name ? name : "");
    parameter_ = dup(parameter);
    host_result_ = _api__set_plugin_parameter_script(instance.id(), parameter_, this, &byte_offset_, &size_, &host_a_,
                                                     &host_b_, &host_flag_);
    // Only text types get a buffer on this path; a character property is not allocated here.
    value_.raw = 0;
    if (is_text_type(type_)) value_.text = new_text(size_);
    return host_result_;
}

void PLUGIN_PARAMETER::reset_value() {
    if (is_text_type(type_)) {
        // An existing buffer is emptied in place; one freed earlier by a numeric assignment is
        // allocated again.
        if (value_.text)
            value_.text[0] = 0;
        else
            value_.text = new_text(size_);
    } else if (type_ != PP_CHARACTER_PROPERTY) {
        value_.raw = 0;
    }
}

PLUGIN_PARAMETER& PLUGIN_PARAMETER::operator=(double v) {
    // Float types narrow the value and int types clamp it through to_int32. Color goes through
    // int64 and keeps the low 32 bits, so -1.0 becomes 0xFFFFFFFF. Any other type loses its value.
    if (is_float_type(type_))
        value_.f = float(v);
    else if (is_int_type(type_))
        value_.i = to_int32(v);
    else if (type_ == PP_COLOR)
        value_.u = uint32_t(uint64_t(to_int64(v)));
    else
        drop_value();
    return *this;
}

PLUGIN_PARAMETER& PLUGIN_PARAMETER::operator=(int64_t v) {
    if (is_float_type(type_))
        value_.f = float(v);
    else if (is_int_type(type_))
        value_.i = int32_t(v);
    else if (type_ == PP_COLOR)
        value_.u = uint32_t(v);
    else
        drop_value();
    return *this;
}

PLUGIN_PARAMETER& PLUGIN_PARAMETER::operator=(const char* text) {
    if (is_text_type(type_)) {
        // A number assigned before freed the buffer: nothing to copy into.
        if (!value_.text) return *this;
        size_t n = text ? std::strlen(text) : 0;
        // The text is cut at size_ bytes without regard to UTF-8 boundaries.
        if (size_ >= 0 && n > size_t(size_)) n = size_t(size_);
        if (n) std::memmove(value_.text, text, n);
        value_.text[n] = 0;
    } else if (type_ == PP_POINTER) {
        // The caller's pointer is stored as it is, not copied.
        value_.pointer = text;
    }
    return *this;
}

PLUGIN_PARAMETER& PLUGIN_PARAMETER::operator=(const CHARACTER_PROPERTY& cp) {
    if (type_ != PP_CHARACTER_PROPERTY) return *this;
    // The property is copied into owned storage, and assigning the stored property to itself is
    // skipped.
    if (!value_.cp)
        value_.cp = new CHARACTER_PROPERTY(cp);
    else if (value_.cp != &cp)
        *value_.cp = cp;
    return *this;
}

int64_t PLUGIN_PARAMETER::as_int64_() const {
    if (is_float_type(type_)) return to_int64(value_.f);
    if (is_int_type(type_)) return value_.i;
    if (type_ == PP_COLOR) return value_.u;
    return 0;
}

int32_t PLUGIN_PARAMETER::as_int() const {
    // Color returns its stored bits reinterpreted, so 0xFFFFFFFF reads as -1.
    if (type_ == PP_COLOR) return value_.i;  // the stored bits
    if (is_float_type(type_)) return to_int32(value_.f);
    return int32_t(as_int64_());
}

double PLUGIN_PARAMETER::as_double() const {
    if (is_float_type(type_)) return value_.f;
    if (is_int_type(type_)) return value_.i;
    if (type_ == PP_COLOR) return double(value_.u);
    return 0;
}

bool PLUGIN_PARAMETER::as_bool() const {
    if (is_float_type(type_)) return value_.f != 0;  // a NaN compares unequal: true
    if (is_int_type(type_) || type_ == PP_COLOR) return value_.i != 0;
    return false;
}

const char* PLUGIN_PARAMETER::as_text() const {
    if (is_text_type(type_)) return value_.text;
    if (type_ == PP_POINTER) return value_.pointer;
    return nullptr;
}

float PLUGIN_PARAMETER::operator+(float v) const {
    // Non-numeric types return v unchanged.
    if (is_float_type(type_) || is_int_type(type_) || type_ == PP_COLOR) return float(as_double()) + v;
    return v;
}

double PLUGIN_PARAMETER::operator+(double v) const {
    if (is_float_type(type_) || is_int_type(type_) || type_ == PP_COLOR) return as_double() + v;
    return v;
}

int32_t PLUGIN_PARAMETER::operator+(int32_t v) const {
    // Int and float sums go through double and then clamp, so INT32_MAX + 1 stays INT32_MAX. A
    // color sum wraps modulo 2^32.
    if (is_float_type(type_)) return to_int32(double(value_.f) + v);
    if (is_int_type(type_)) return to_int32(double(value_.i) + v);
    if (type_ == PP_COLOR) return int32_t(value_.u + uint32_t(v));
    return v;
}

void PLUGIN_PARAMETER::print() const {
    const char* line = "========================================";
    std::printf("%s\n", line);
    std::printf("plugin_name   = %s\n", plugin_ ? plugin_ : "(null)");
    std::printf("field_name    = %s\n", parameter_ ? parameter_ : "(null)");
    std::printf("byte_offset   = %d\n", byte_offset_);
    // Types without a value line, such as a pointer, print neither a value nor a data_type line.
    bool known = true;
    if (is_float_type(type_))
        std::printf("value         = %f\n", double(value_.f));
    else if (is_int_type(type_))
        std::printf("value         = %d\n", value_.i);
    else if (type_ == PP_COLOR)
        std::printf("value         = 0x%x\n", value_.u);
    else if (is_text_type(type_))
        std::printf("value         = %s\n", value_.text ? value_.text : "(null)");
    else if (type_ == PP_CHARACTER_PROPERTY)
        std::printf("value         = unable to display\n");
    else
        known = false;
    if (known) std::printf("data_type     = %s\n", type_name(type_));
    std::printf("%s\n\n", line);
    std::fflush(stdout);
}
