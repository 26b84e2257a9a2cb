/*
 * Feeds a serial GPS receiver into five fixed pool variables. Each frame reads the port into a
 * line buffer and takes at most one GGA and one RMC sentence. It parses each one and publishes
 * only the values the sentence actually carried. onFunctionInit opens the port, starts a fresh
 * buffer and creates the variables.
 */
#include "FeedSerialGPS.h"

#include "NmeaSentence.h"
#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "kestra/wrappers/scene.h"

namespace {
// Created at init so they exist before the first fix arrives.
constexpr const char* kVariables[] = {"GPS_LONG", "GPS_LAT", "GPS_ALT", "GPS_SPEED", "GPS_UTC"};
}

void FeedSerialGPS::openPort() {
    const feedgps::FeedSerialGPSParams* p = params();
    m_port.open(p != nullptr ? p->PortNumber : 1, kBaud, "Problem to set the port settings ");
}

void FeedSerialGPS::onFunctionInit() {
    openPort();
    // A fresh buffer drops any bytes left from an earlier run.
    m_lines = fontis::SerialLineBuffer(1024);
    if (Fontis* pool = getFontis())
        for (const char* name : kVariables) findOrCreateValue(pool, name);
    refreshOnStart();
}

// The variables are looked up on every write: a pool command may have
// removed them since.
void FeedSerialGPS::publish(const char* name, const std::string& value) {
    if (Fontis* pool = getFontis())
        if (DataField* field = findOrCreateValue(pool, name)) field->setData(value.c_str());
}

void FeedSerialGPS::apply(const std::string& line) {
    const auto fix = feedgps::parseSentence(line);
    if (!fix) return;
    // Absent values leave their variables untouched, so a GGA without a fix keeps the last
    // position.
    if (!fix->utc.empty()) publish("GPS_UTC", fix->utc);
    if (fix->lat) publish("GPS_LAT", *fix->lat);
    if (fix->lon) publish("GPS_LONG", *fix->lon);
    if (fix->alt) publish("GPS_ALT", *fix->alt);
    if (fix->speed) publish("GPS_SPEED", *fix->speed);
}

void FeedSerialGPS::perFrame() {
    m_port.readInto(m_lines);
    // At most one sentence of each kind counts per frame.
    std::string line;
    // GGA is applied before RMC, so when both arrive in one frame, RMC's time and position are
    // written last.
    if (feedgps::takeSentence(m_lines, "GGA", line)) apply(line);
    if (feedgps::takeSentence(m_lines, "RMC", line)) apply(line);
    m_lines.discardThroughLastNewline();
    SCENE::redraw();
}

KESTRA_HANDLER_PLUGIN(FeedSerialGPS)
