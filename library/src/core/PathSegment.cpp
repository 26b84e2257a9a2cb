/*
 * Reads a path one segment at a time for the structure walk. marksOf finds a segment's length,
 * first colon and first bracket after it in one scan. read measures the whole path once, with the
 * first segment, and fills a PathSegment. cut copies a typed or indexed segment into the reader's
 * buffer and ends each part there. moveOn is only for a segment that has a rest, and moves the
 * reader past it.
 */
#include "core/PathSegment.h"

#include <cstring>

#include "core/CharSet.h"
#include "core/Report.h"

namespace fontis::detail {

namespace {

// Where a segment "[type:]name[index]" ends, its first ":" and the first "[" after that.
struct SegmentMarks {
    std::size_t length = 0;
    std::size_t colon = PathSegments::kNone;
    std::size_t bracket = PathSegments::kNone;
    bool last = false;  // the path ends with it
};

// One look at the segment finds its marks.
SegmentMarks marksOf(const char* segment) {
    // The set holds the terminating zero, so find stops at the end of the string as well as at a
    // slash, colon or bracket.
    static constexpr CharSet kSegmentStops(std::string_view("\0/:[", 4));
    SegmentMarks marks;
    const char* stop = segment;
    for (;; ++stop) {
        stop = kSegmentStops.find(stop);
        if (*stop == ':') {
            if (marks.colon == PathSegments::kNone) {
                marks.colon = static_cast<std::size_t>(stop - segment);
                // A bracket seen before the first colon belongs to the type and is dropped: in
                // "a[1]:b[2]" the bracket first found at 1 is reset at the colon (4), and 6 is
                // kept.
                marks.bracket = PathSegments::kNone;
            }
        } else if (*stop == '[') {
            if (marks.bracket == PathSegments::kNone) marks.bracket = static_cast<std::size_t>(stop - segment);
        } else {
            break;  // "/" or the end
        }
    }
    marks.length = static_cast<std::size_t>(stop - segment);
    marks.last = !*stop;
    return marks;
}

}  // namespace

bool PathSegments::read(PathSegment& segment) {
    const SegmentMarks marks = marksOf(m_path);
    if (!measured(marks.length, marks.last)) return false;
    segment = PathSegment();
    // A path ending in "/" gives its last segment an empty rest rather than null: for "a/", length
    // 1 is below the 2 left, so rest points at the terminator.
    segment.rest = marks.length < m_length ? m_path + marks.length + 1 : nullptr;
    segment.name = m_path;
    segment.nameLength = marks.length;
    // A plain name is read where it stands.
    if (marks.colon != kNone || marks.bracket != kNone) cut(segment, marks.length, marks.colon, marks.bracket);
    return true;
}

bool PathSegments::measured(std::size_t segmentLength, bool last) {
    if (m_length != kNone) return true;
    // A path of one segment has just been measured.
    m_length = last ? segmentLength : boundedPathLength(m_path);
    if (m_length <= static_cast<std::size_t>(fontis::kMaxPathLength)) return true;
    // Only a one-segment path skipped the counting call, so it is made here just so that it
    // reports the length.
    if (last) boundedPathLength(m_path);  // says why
    return false;
}

void PathSegments::cut(PathSegment& segment, std::size_t length, std::size_t colon, std::size_t bracket) {
    std::memcpy(m_copy, m_path, length);
    m_copy[length] = '\0';
    char* name = m_copy;
    if (colon != kNone) {
        m_copy[colon] = '\0';
        segment.type = m_copy;
        name = m_copy + colon + 1;
        segment.nameLength = length - colon - 1;
    }
    if (bracket != kNone) {
        m_copy[bracket] = '\0';
        segment.index = m_copy + bracket + 1;
        // The name runs from after the colon (or the start) to the bracket, so the index never
        // counts in its length.
        segment.nameLength = static_cast<std::size_t>(m_copy + bracket - name);
    }
    segment.name = name;
    // For "DataHashTable:t:Team", a second colon inside the name cuts off the table's object type,
    // leaving "t" to file and find the table.
    segment.tableSegment = segment.type && std::strcmp(segment.type, "DataHashTable") == 0;
    if (!segment.tableSegment) return;
    if (char* second = static_cast<char*>(std::memchr(name, ':', segment.nameLength))) {
        *second = '\0';
        segment.tableType = second + 1;
        segment.nameLength = static_cast<std::size_t>(second - name);
    }
}

void PathSegments::moveOn(const PathSegment& segment) {
    // What is left shrinks by the segment and its slash: "ab/cd" (5) with rest at offset 3 leaves
    // 2.
    m_length -= static_cast<std::size_t>(segment.rest - m_path);
    m_path = segment.rest;
}

}  // namespace fontis::detail
