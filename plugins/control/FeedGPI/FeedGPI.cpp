/*
 * Polls a serial GPI box each frame: new bytes go into a line buffer, a line tagged "S0P,A," is
 * decoded for SRC-16 boxes, and a positive input number is written into the field.
 */
#include "FeedGPI.h"

#include <cstdio>
#include <string>

#include "GpiStatusLine.h"
#include "fontis/DataField.h"
#include "kestra/wrappers/scene.h"

namespace {
// Indices into kBoxTypes.
constexpr int kInActive = 0;
constexpr int kSrc16 = 1;
}  // namespace

void FeedGPI::reopen() {
    m_port.close();
    const feedgpi::FeedGPIParams* p = params();
    if (p == nullptr || p->BoxType == kInActive) return;
    if (m_port.open(p->PortNumber, kBaud, "Problem to set the port settings")) m_port.drain();
}

void FeedGPI::onFunctionInit() {
    m_lines = fontis::SerialLineBuffer(1024);
    reopen();
    refreshOnStart();
}

void FeedGPI::perFrame() {
    const feedgpi::FeedGPIParams* p = params();
    if (p == nullptr || p->BoxType == kInActive || !m_port.isOpen()) return;
    m_port.readInto(m_lines);
    std::string line;
    int input = -1;
    if (m_lines.takeLine("S0P,A,", line) && p->BoxType == kSrc16) input = feedgpi::decodeStatusLine(line);
    // Runs every frame, even when no tagged line was taken or the box is not SRC-16.
    m_lines.discardThroughLastNewline();
    // A line without an active input keeps the last one in the field.
    if (input > 0) {
        char text[16];
        // Input 5 is written as "5".
        std::snprintf(text, sizeof text, "%d", input);
        if (DataField* field = getField()) field->setData(text);
    }
    // Redraws every frame, whether or not the field changed.
    SCENE::redraw();
}

KESTRA_HANDLER_PLUGIN(FeedGPI)
