/*
 * Feeds an external clock from a serial port into three pool variables. Each frame drains the port
 * into a ClockFrameReader and takes its newest frame. Seconds, minutes and tenths are formatted
 * and written only when they changed or m_force is set. Init, a changed parameter and a new prefix
 * all set m_force, so the next frame rewrites all three variables.
 */
#include "FeedSerialClock.h"

#include <cstdio>

#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "kestra/wrappers/scene.h"

using feedclock::FeedSerialClockParams;

void FeedSerialClock::openPort() {
    const FeedSerialClockParams* p = params();
    // Without parameters the plug-in falls back to port 1.
    m_port.open(p != nullptr ? p->PortNumber : 1, kBaud, "Problem to set the port settings");
}

// A new prefix makes its three variables; those of a former prefix stay.
void FeedSerialClock::takePrefix() {
    const FeedSerialClockParams* p = params();
    std::string prefix = p != nullptr && p->VarPrefix != nullptr ? p->VarPrefix : "";
    // Prefixes longer than kMaxPrefix (99) are cut before they are compared.
    if (prefix.size() > kMaxPrefix) prefix.resize(kMaxPrefix);
    if (prefix == m_prefix) return;
    m_prefix = prefix;
    // A null value only looks up or creates each field; no data is written.
    for (const char* suffix : {"_MINS", "_SECS", "_SECS_10"}) publish(suffix, nullptr);
}

void FeedSerialClock::onFunctionInit() {
    m_tenths = -1;
    m_force = true;
    takePrefix();
    openPort();
    // Gives m_acted the current parameters before any onParam asks it for changes.
    if (const FeedSerialClockParams* p = params()) m_acted.takeAll(*p);
    refreshOnStart();
}

void FeedSerialClock::onParam(Id id) {
    // A SET that leaves the value as it was neither opens the port again nor
    // writes the fields anew.
    const FeedSerialClockParams* p = params();
    if (p != nullptr && !m_acted.changed(id, *p)) return;
    if (id == Id::VarPrefix) takePrefix();
    if (id == Id::PortNumber) openPort();
    // Any acted-on change, such as switching LeadingZero, rewrites every variable on the next
    // frame.
    m_force = true;
}

// Looked up on every write: a pool command may have removed the variable.
void FeedSerialClock::publish(const char* suffix, const char* value) {
    Fontis* pool = getFontis();
    if (pool == nullptr) return;
    const std::string name = m_prefix + suffix;
    DataField* field = findOrCreateValue(pool, name.c_str());
    if (field != nullptr && value != nullptr) field->setData(value);
}

void FeedSerialClock::perFrame() {
    char block[1024];
    // Reads 1024-byte blocks until the port returns 0; the reader itself keeps at most kKeep
    // bytes.
    for (std::size_t n; (n = m_port.read(block, sizeof block)) > 0;) m_frames.append(block, n);
    const auto time = m_frames.takeNewest();
    // Without a complete frame nothing is written and no redraw is requested.
    if (!time) return;
    const FeedSerialClockParams* p = params();
    const int leadingZero = p != nullptr ? p->LeadingZero : 1;
    // Example: 5 seconds becomes "05" with the leading zero and "5" without it.
    const char* format = leadingZero != 0 ? "%02ld" : "%ld";
    char text[32];
    // A leading-zero change rewrites seconds and minutes but not tenths, which is always a single
    // digit.
    const bool zeroChanged = leadingZero != m_leadingZero;
    if (m_force || time->seconds != m_seconds || zeroChanged) {
        std::snprintf(text, sizeof text, format, time->seconds);
        publish("_SECS", text);
    }
    if (m_force || time->minutes != m_minutes || zeroChanged) {
        std::snprintf(text, sizeof text, format, time->minutes);
        publish("_MINS", text);
    }
    if (m_force || time->tenths != m_tenths) {
        std::snprintf(text, sizeof text, "%d", time->tenths);
        publish("_SECS_10", text);
    }
    m_seconds = time->seconds;
    m_minutes = time->minutes;
    m_tenths = time->tenths;
    m_force = false;
    m_leadingZero = leadingZero;
    // A redraw is requested only after a frame was read.
    SCENE::redraw();
}

KESTRA_HANDLER_PLUGIN(FeedSerialClock)
