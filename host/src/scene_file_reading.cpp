// The checks every member's reader of a scene file shares.
#include "scene_file_reading.h"

#include <cstdio>
#include <cstdlib>

namespace kestra::host::scene_file {

// member("scene file", "functions") gives "functions", and member("functions[0]", "name") gives
// "functions[0].name".
std::string member(const std::string& where, const std::string& key) { return where == kTop ? key : where + "." + key; }

void error_at(const std::string& where, const std::string& what) { throw DescError{where + ": " + what}; }

void check_keys(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) error_at(where, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) error_at(where, "unknown key \"" + it.key() + "\"");
    }
}

long long whole_number(const json& v, const std::string& where, long long low, long long high) {
    const bool whole = v.is_number_integer() || v.is_number_unsigned();
    // An unsigned value above `high` is refused before get<long long>, where a value beyond the
    // long long range would wrap to a negative number that could pass the bounds.
    if (!whole || (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(high)) ||
        v.get<long long>() < low || v.get<long long>() > high)
        error_at(where, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return v.get<long long>();
}

std::string outside_limits(const ParamDef& p, const std::string& value) {
    char text[160];
    // Limits count only when min is less than max; equal limits mean none.
    if (p.kind == ParamKind::Int && p.int_min < p.int_max) {
        // Base 0 reads "0x10" as 16; text that does not parse reads as 0. With limits 0 to 10,
        // "12" gives "12 is outside the limits of ...: from 0 to 10".
        const long long v = std::strtoll(value.c_str(), nullptr, 0);
        if (v >= p.int_min && v <= p.int_max) return "";
        std::snprintf(text, sizeof text, "%lld is outside the limits of %s: from %d to %d", v, p.name.c_str(),
                      p.int_min, p.int_max);
        return text;
    }
    if (p.kind == ParamKind::Float && p.float_min < p.float_max) {
        const float f = std::strtof(value.c_str(), nullptr);
        if (f >= p.float_min && f <= p.float_max) return "";
        std::snprintf(text, sizeof text, "%.9g is outside the limits of %s: from %.9g to %.9g", double(f),
                      p.name.c_str(), double(p.float_min), double(p.float_max));
        return text;
    }
    return "";
}

}  // namespace kestra::host::scene_file
