/*
 * Reads and sets this process's JSON and XML request counters, and works out what they become
 * after a helper read, whether its result came back or not.
 */
#include "run/RequestCounters.h"

#include "json/JsonReader.h"
#include "markup/XmlReader.h"

namespace feedreader {

RequestCounters processCounters() { return {JSONHandler::requestCounter(), XMLHandler::requestCounter()}; }

void setProcessCounters(const RequestCounters& counters) {
    JSONHandler::requestCounter() = counters.json;
    XMLHandler::requestCounter() = counters.xml;
}

RequestCounters movedOnAsReported(const RequestCounters& sent, const RequestCounters& reported) {
    RequestCounters after = sent;
    // Any change in the report moves a counter on by exactly one. For example, sent 5 with
    // reported 9 or 3 gives 6, and reported 5 leaves 5.
    if (reported.json != sent.json) ++after.json;
    if (reported.xml != sent.xml) ++after.xml;
    return after;
}

// The 32-bit xml counter wraps from 4294967295 to 0 here.
RequestCounters eachMovedOn(const RequestCounters& sent) { return {sent.json + 1, sent.xml + 1}; }

}  // namespace feedreader
