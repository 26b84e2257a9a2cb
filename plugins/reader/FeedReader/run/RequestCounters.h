#pragma once
// The request counters of the process: the numbers the JSON and XML readers
// append as "?q=N" to a URL without a query, so that no cache between the
// reader and the server answers with an old copy. They count in the process
// that loaded the module, from its load on. The helper process, which runs
// the reads, is given them with each request and hands them back with its
// result, so a helper started anew (after a kill, an unload, the last reader
// gone) counts on where the last one stopped and no URL is asked for twice.

#include <cstdint>

namespace feedreader {

// Each keeps its reader's own width (JsonReader.h, XmlReader.h): the XML
// reader's counter is an unsigned 32-bit number, which wraps to 0 after
// 4294967295, the JSON reader's a 64-bit one that never does. One width for
// both would change the URLs one of them asks for past 2^32 requests.
struct RequestCounters {
    std::uint64_t json = 0;
    std::uint32_t xml = 0;
};

// This process's counters, and setting them.
RequestCounters processCounters();
void setProcessCounters(const RequestCounters& counters);

// The counters after a read that was given `sent` and answered with
// `reported`: each moves on by one where the read took a number of it (a read
// takes at most one of each), and never back, whatever the helper reported.
RequestCounters movedOnAsReported(const RequestCounters& sent, const RequestCounters& reported);
// The counters after a read given `sent` whose result never came: each moves
// on by one, as the read may have taken a number before it ended.
RequestCounters eachMovedOn(const RequestCounters& sent);

}  // namespace feedreader
