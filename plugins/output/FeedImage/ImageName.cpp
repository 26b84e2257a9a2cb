/*
 * Classifies a FeedImage value and builds its image location. "http:"/"https:" addresses and
 * explicit "IMAGE*" or "BUILT_IN*" names pass through unchanged. Any other value gets the prefix,
 * an optional '/' and the suffix, and then becomes a file path or a pool name. imageSetCommand
 * wraps a location in the host's image SET command.
 */
#include "ImageName.h"

namespace feedimage {

namespace {

constexpr std::string_view kPool = "IMAGE*";
constexpr std::string_view kBuiltIn = "BUILT_IN*";
// "https:" pages are web addresses as much as "http:" ones.
constexpr std::string_view kWeb[] = {"http:", "https:"};

// True only when text is longer than the prefix, so a bare "IMAGE*" or "http:" does not match and
// falls through to name building.
bool startsLonger(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool looksLikePath(std::string_view name) {
    // A path is a name that starts with '/', has a colon at index 1 (as in "C:..."), or starts
    // with two backslashes.
    return (!name.empty() && name[0] == '/') || (name.size() > 1 && name[1] == ':') || name.substr(0, 2) == "\\\\";
}

}  // namespace

std::string_view trimValue(std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == '\n') value.remove_suffix(1);
    return value;
}

ImageName imageNameOf(std::string_view value, std::string_view prefix, bool isFolder, std::string_view suffix) {
    for (std::string_view web : kWeb)
        if (startsLonger(value, web)) return {ImageKind::Web, std::string(value)};
    if (startsLonger(value, kPool)) return {ImageKind::Pool, std::string(value)};
    if (startsLonger(value, kBuiltIn)) return {ImageKind::BuiltIn, std::string(value)};
    // Example: value "logo", prefix "img", folder on and suffix ".png" give "img/logo.png". That
    // is no path, so it becomes "IMAGE*img/logo.png".
    std::string name(prefix);
    if (isFolder && !prefix.empty()) name += '/';
    name += value;
    name += suffix;
    if (looksLikePath(name)) return {ImageKind::File, name};
    return {ImageKind::Pool, std::string(kPool) + name};
}

std::string imageSetCommand(long long container, std::string_view location) {
    // Example: container 42 and "/a.png" give: 0 #42*IMAGE SET "/a.png"; the location is inserted
    // between the quotes as it is.
    return "0 #" + std::to_string(container) + "*IMAGE SET \"" + std::string(location) + "\"";
}

}  // namespace feedimage
