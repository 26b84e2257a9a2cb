/*
 * Sets its own container active or inactive whenever the field's value changes. switchState
 * decides from the Value Role radio and the Value text. A nullopt result leaves the container as
 * it is.
 */
#include "FeedSwitch.h"

#include <cstdlib>
#include <cstring>

#include "kestra/host_api.h"

using feedswitch::FeedSwitchParams;

// Value is shown only for the Show and Hide roles, whose indices are above 0.
const FeedSwitch::ShowRule FeedSwitch::kShowRules[1] = {
    {Id::Value, [](const FeedSwitchParams& p) { return p.ValueRole > 0; }},
};

std::optional<bool> feedswitch::switchState(int role, const char* value, const char* v) {
    const char* text = v != nullptr ? v : "";
    const char* wanted = value != nullptr ? value : "";
    // Default role: "1" activates the container, while "0" or non-numeric text deactivates it.
    if (role == kDefault) return std::atoi(text) != 0;
    // For Show and Hide, an empty value leaves the container unchanged.
    if (*text == '\0') return std::nullopt;
    const bool same = std::strcmp(text, wanted) == 0;
    // Example with Value "live" and v "live": Show activates the container and Hide deactivates
    // it. Any other non-empty v does the reverse.
    return role == kShow ? same : !same;
}

void FeedSwitch::onDataChange(const char* /*name*/, const char* value) {
    const FeedSwitchParams* p = params();
    const kestra_id c = getCurrentContainer();
    if (p == nullptr || !_api__object_valid(c)) return;
    if (const auto active = feedswitch::switchState(p->ValueRole, p->Value, value))
        _api__container_set_active(c, *active ? 1 : 0);
}

KESTRA_HANDLER_PLUGIN(FeedSwitch)
