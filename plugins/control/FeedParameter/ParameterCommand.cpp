/*
 * Builds the host command FeedParameter sends from a CommandTarget. It checks the parameter name,
 * and the function name where the path holds one, for blanks and for anything
 * hostCommandValueProblem rejects. It checks the value only when there is one. It then builds the
 * path from the target kind and appends the verb.
 */
#include "ParameterCommand.h"

#include "FeedParameterParams.h"
#include "fontis/HostCommandGuard.h"

namespace feedparameter {

namespace {

// The path of the target, before the verb.
std::string pathOf(const CommandTarget& t) {
    // Object 42, Function, functionName "Blur" and paramName "amount" give
    // "#42*FUNCTION*Blur*amount".
    const std::string id = "#" + std::to_string(t.object);
    switch (t.target) {
        case kGeometry:
            return id + "*GEOM*" + t.paramName;
        case kFunction:
        case kScene:
            return id + "*FUNCTION*" + t.functionName + "*" + t.paramName;
        case kShader:
            return id + "*SHADER*" + t.paramName;
        case kScript:
        case kSceneScript:
            return id + "*SCRIPT*INSTANCE*" + t.paramName;
        default:
            return {};
    }
}

// A name may not hold a blank either: it would end the path.
const char* nameProblem(const std::string& name) {
    if (const char* why = fontis::hostCommandValueProblem(name)) return why;
    if (name.find(' ') != std::string::npos) return "a name holds a blank";
    return nullptr;
}

}  // namespace

std::optional<std::string> buildCommand(const CommandTarget& t, const char* value, std::string* why) {
    const char* problem = nameProblem(t.paramName);
    // functionName is checked only for the kinds whose path contains it.
    if (problem == nullptr && (t.target == kFunction || t.target == kScene)) problem = nameProblem(t.functionName);
    if (problem == nullptr && value != nullptr) problem = fontis::hostCommandValueProblem(value);
    const std::string path = pathOf(t);
    if (problem == nullptr && path.empty()) problem = "unknown parameter type";
    if (problem != nullptr) {
        if (why) *why = problem;
        return std::nullopt;
    }
    // With the path above, a null value gives "-1 #42*FUNCTION*Blur*amount INVOKE" and "0.5" gives
    // "-1 #42*FUNCTION*Blur*amount SET 0.5".
    if (value == nullptr) return "-1 " + path + " INVOKE";
    return "-1 " + path + " SET " + value;
}

}  // namespace feedparameter
