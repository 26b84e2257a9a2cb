#pragma once
// The target lines of FeedMultiParam's Format text, and the cutting of a
// value into the pieces that drive them. Pure text work.

#include <string>
#include <string_view>
#include <vector>

namespace feedmultiparam {

enum Kind : int {
    kIgnore = 0,
    kGeometry = 1,
    kFunction = 2,
    kPosition = 3,
    kRotation = 4,
    kScaling = 5,
    kCenter = 6,
    kActive = 7,
    kCommand = 8
};
// The axes of a transformation line, in the range mapping's mode numbers.
enum Axes : int { kX = 0, kY = 1, kZ = 2, kXY = 3, kXZ = 4, kYZ = 5, kXYZ = 6 };

// Longest name a line keeps; a line with a longer name is ignored.
inline constexpr std::size_t kMaxName = 49;

struct LineSpec {
    Kind kind = kIgnore;
    Axes axes = kXYZ;
    std::string first;   // GEOMETRY/FUNCTION: plug-in name; COMMAND: object member
    std::string second;  // GEOMETRY/FUNCTION: parameter name; COMMAND: verb
    bool operator==(const LineSpec&) const = default;
};

// The lines of a Format text: words separated by white space, a kind word
// then its arguments; parsing ends where a word is missing.
std::vector<LineSpec> parseFormat(std::string_view format);

// The value cut at each separator (a blank when `separator` is empty), each
// piece without leading blanks, tabs and line ends and trailing blanks and
// tabs.
std::vector<std::string> cutValue(std::string_view value, std::string_view separator);

// The numbers of a piece, in order (at most three).
std::vector<float> numbersOf(const std::string& piece);

}  // namespace feedmultiparam
