#include "listed_secrets.h"

#include "fontisbase/SecretPolicy.h"

namespace kestra::host {

std::string listed_param_value(std::string_view name, std::string_view value, bool text) {
    if (!text) return std::string(value);
    return fontis::shownValue(name, value);
}

}  // namespace kestra::host
