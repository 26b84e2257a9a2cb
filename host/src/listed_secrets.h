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

}  // namespace kestra::host
