/*
 * Text helpers for FeedMultiParam. The Format text is split into words and read as kind words
 * followed by their arguments. A value is cut into trimmed pieces, and a piece yields up to three
 * numbers. All words are compared case-sensitively.
 */
#include "TargetFormat.h"

#include <cstdlib>

namespace feedmultiparam {

namespace {

// A fixed ASCII set of white-space characters, independent of locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Any other word, including lower case or "XYZ" itself, gives all three axes.
Axes axesOf(std::string_view w) {
    if (w == "X") return kX;
    if (w == "Y") return kY;
    if (w == "Z") return kZ;
    if (w == "XY") return kXY;
    if (w == "XZ") return kXZ;
    if (w == "YZ") return kYZ;
    return kXYZ;
}

Kind kindOf(std::string_view w) {
    if (w == "IGNORE") return kIgnore;
    if (w == "GEOMETRY") return kGeometry;
    if (w == "FUNCTION") return kFunction;
    if (w == "POSITION") return kPosition;
    if (w == "ROTATION") return kRotation;
    if (w == "SCALING") return kScaling;
    if (w == "CENTER") return kCenter;
    if (w == "ACTIVE") return kActive;
    if (w == "COMMAND") return kCommand;
    return kIgnore;
}

}  // namespace

// For example, "ACTIVE POSITION XZ COMMAND M V" gives an ACTIVE line, a POSITION line on x and z,
// and a COMMAND line with M and V.
std::vector<LineSpec> parseFormat(std::string_view format) {
    const std::vector<std::string_view> words = wordsOf(format);
    std::vector<LineSpec> lines;
    std::size_t i = 0;
    while (i < words.size()) {
        const std::string_view kindWord = words[i++];
        LineSpec line;
        line.kind = kindOf(kindWord);
        if (kindWord == "IGNORE" || kindWord == "ACTIVE") {
            lines.push_back(line);
            continue;
        }
        // Every other kind word, an unknown one too, takes a second word.
        if (i >= words.size()) break;
        const std::string_view second = words[i++];
        if (line.kind == kGeometry || line.kind == kFunction || line.kind == kCommand) {
            if (i >= words.size()) break;
            const std::string_view third = words[i++];
            // A name that is too long still adds a line, now an IGNORE line, so later lines keep
            // their index against the value's pieces.
            if (second.size() > kMaxName || third.size() > kMaxName) {
                line = LineSpec{};
            } else {
                line.first = second;
                line.second = third;
            }
        } else if (line.kind != kIgnore) {
            line.axes = axesOf(second);
        }
        lines.push_back(line);
    }
    return lines;
}

// Only the separator's first character counts. For example, "1 | 2||3" with "|" gives "1", "2", ""
// and "3", and a trailing separator adds a last empty piece.
std::vector<std::string> cutValue(std::string_view value, std::string_view separator) {
    const char sep = separator.empty() ? ' ' : separator.front();
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = value.find(sep, start);
        std::string_view piece =
            value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!piece.empty() &&
               (piece.front() == ' ' || piece.front() == '\t' || piece.front() == '\r' || piece.front() == '\n'))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        pieces.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

// strtof skips leading blanks and stops at the first character that is not part of a number. So "1
// 2 3 4" gives 1, 2 and 3, and "1,2" gives only 1.
std::vector<float> numbersOf(const std::string& piece) {
    std::vector<float> numbers;
    const char* at = piece.c_str();
    while (numbers.size() < 3) {
        char* end = nullptr;
        const float v = std::strtof(at, &end);
        if (end == at) break;
        numbers.push_back(v);
        at = end;
    }
    return numbers;
}

}  // namespace feedmultiparam
