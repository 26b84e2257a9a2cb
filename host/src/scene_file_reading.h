// Reading a scene file: the JSON type it is read into and the checks every
// member's reader shares (scene_file.cpp and the scene_file_*.cpp readers).
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "kestra/host_model.h"

namespace kestra::host::scene_file {

// Read into a map-based document: a member is found in logarithmic time, so
// an object of many keys costs no more than its size (an ordered document
// searches its members one by one for every member it adds). Only saving
// keeps the order of members.
using json = nlohmann::json;

// A problem of the file; its message names the place.
struct DescError {
    std::string message;
};

// Where a message points: the top level of the file is "scene file", its
// members are named by themselves ("functions[0]", not "scene file.functions[0]").
inline const char* const kTop = "scene file";
std::string member(const std::string& where, const std::string& key);

[[noreturn]] void error_at(const std::string& where, const std::string& what);

// Refuses a non-object and a member not in `allowed`.
void check_keys(const json& j, const std::string& where, std::initializer_list<const char*> allowed);

// A whole number from `low` to `high`, else an error naming the range.
long long whole_number(const json& v, const std::string& where, long long low, long long high);

// Why a number lies outside its parameter's limits ("" when it does not, or
// when the parameter has none). The editor clamps such a value; a file that
// gives one means another number than it would get, so loading refuses it.
std::string outside_limits(const ParamDef& p, const std::string& value);

}  // namespace kestra::host::scene_file
