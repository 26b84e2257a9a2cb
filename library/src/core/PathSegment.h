// One segment of a path, "[type:]name[index]", as the walk down the structures
// reads it, and the reading of a path's segments one after another.
#pragma once

#include <cstddef>
#include <string_view>

#include "fontis/Limits.h"

namespace fontis::detail {

struct PathSegment {
    // Where the path holds it for a plain name; in the reader's copy, and ended
    // there, when the segment has a type or an index.
    const char* name = nullptr;
    std::size_t nameLength = 0;
    // What comes before the first ":", ended; null when the segment has no type.
    char* type = nullptr;
    // What follows the first "[" after the type (its "]" still there); null when none.
    char* index = nullptr;
    // "DataHashTable:name:ObjType", and its ObjType (null when none): the table is
    // filed (and looked up) under name alone, so the segment finds the same table again.
    bool tableSegment = false;
    const char* tableType = nullptr;
    // The path after the segment's "/"; null for the path's last segment.
    const char* rest = nullptr;

    std::string_view nameText() const { return {name, nameLength}; }
    // "*": DataNode's broadcast state takes the rest of the path.
    bool broadcasts() const { return nameLength > 0 && name[0] == '*'; }
    // "..": the parent.
    bool stepsUp() const { return nameText().substr(0, 2) == ".."; }
};

class PathSegments {
public:
    explicit PathSegments(const char* path) : m_path(path) {}
    PathSegments(const PathSegments&) = delete;
    PathSegments& operator=(const PathSegments&) = delete;

    // Reads the segment at the reader's place; false, after saying why, when the path
    // is longer than fontis::kMaxPathLength. The path is measured with its first
    // segment: what follows is a part of what was measured.
    bool read(PathSegment& segment);
    // Goes on to the segment after the one just read, which has a rest.
    void moveOn(const PathSegment& segment);

    // No ":" or "[" in a segment; a path not measured yet.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

private:
    // Whether the path is within fontis::kMaxPathLength (said when not), measured with
    // its first segment, `segmentLength` bytes long and its `last` or not.
    bool measured(std::size_t segmentLength, bool last);
    // Cuts a segment of `length` bytes with a type or an index up in the copy.
    void cut(PathSegment& segment, std::size_t length, std::size_t colon, std::size_t bracket);

    const char* m_path;
    std::size_t m_length = kNone;  // what is left of the path, once measured
    char m_copy[fontis::kMaxPathLength + 1];
};

}  // namespace fontis::detail
