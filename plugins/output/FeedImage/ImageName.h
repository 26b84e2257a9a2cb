#pragma once
// How FeedImage reads a value: which kind of image it names and the name it
// builds from the prefix, folder flag and suffix.

#include <string>
#include <string_view>

namespace feedimage {

enum class ImageKind {
    Web,      // "http:" or "https:" address, sent to the host as is
    Pool,     // "IMAGE*name" (given or built)
    BuiltIn,  // "BUILT_IN*name"
    File,     // a file path: "/...", "X:..." or "\\..."
};

struct ImageName {
    ImageKind kind = ImageKind::Pool;
    std::string text;  // the location: "IMAGE*...", "BUILT_IN*...", the path or the address
};

// value: leading blanks skipped, trailing line feeds removed, not empty.
ImageName imageNameOf(std::string_view value, std::string_view prefix, bool isFolder, std::string_view suffix);

// The image SET command for a container.
std::string imageSetCommand(long long container, std::string_view location);

// value without leading blanks and trailing line feeds.
std::string_view trimValue(std::string_view value);

}  // namespace feedimage
