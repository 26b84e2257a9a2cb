// Parameter values as kestra-host lists them: the secrets a scene carries (a
// password parameter, the password and query values of a URL, the secret
// items of a connection string, header values) are shown as "***", by the
// same rule the reader's log and error texts keep (fontisbase/SecretPolicy.h), so that a
// run's printed output can be shared and kept in logs.
#pragma once

#include <string>
#include <string_view>

namespace kestra::host {

// `value` of the parameter `name` with its secrets replaced by "***"; only a
// text parameter (`text` set) can hold one.
std::string listed_param_value(std::string_view name, std::string_view value, bool text);

// A host command, its answer and its failure reason as kestra-host prints
// them. Commands reach the host from any sender, and a SET carries the value
// as the listing would show it: the arguments of a command on a member whose
// name is a secret's (`...*password SET x`) are hidden whole, like its answer;
// any other text keeps its names and hides the secrets the rule finds.
struct ListedCommand {
    std::string text, answer, reason;
};
ListedCommand listed_command(std::string_view text, std::string_view member, std::string_view args,
                             std::string_view answer, std::string_view reason);

}  // namespace kestra::host
