/*
 * On every change, recomputes the minimum and maximum over the whole element list. Each result is
 * assigned to its destination field as pool command text, and the handler notes whether each
 * assignment took effect.
 */
#include "FeedMinMax.h"

#include <cfloat>
#include <cstdlib>
#include <iostream>

#include "fontis/CommandDiagnostics.h"
#include "fontis/Fontis.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/MissedWriteNotice.h"
#include "fontis_shared/PoolText.h"
#include "fontisbase/ShownText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedminmax::FeedMinMaxParams;
using fontis::MissedWriteNotice;

void FeedMinMax::onFunctionInit() { fontis::refreshFirstTime(*this); }

// A null or empty destination writes nothing. Otherwise the assignment text goes through the
// pool's command parser, while the report records a skipped statement and its reason.
void FeedMinMax::write(const char* field, float value, MissedWriteNotice& notice) {
    if (field == nullptr || field[0] == '\0') return;
    Fontis* pool = getFontis();
    if (pool == nullptr) return;
    const std::optional<std::string> text = fontis::numberAssignment(field, value);
    if (!text) {
        std::cout << "FeedMinMax: \"" << fontis::consoleText(field, '"') << "\" is no field name; nothing written"
                  << std::endl;
        return;
    }
    std::string line, reason;
    {
        const fontis::SkippedStatementReport report([&](const std::string& said, const std::string& why) {
            line = said;
            reason = why;
        });
        // The braces end the report right after this call, so only this statement's skip is
        // recorded.
        pool->parseCommand(text->c_str(), 0);
    }
    if (reason.empty())
        notice.wrote();
    else
        notice.missed(*this, reason, line);
}

// Over every element of the field, not only the changed ones.
void FeedMinMax::onDataChange(const char* /*name*/, DataValueList& values, int /*from*/, int /*to*/) {
    const FeedMinMaxParams* p = params();
    // m_busy is handed to the BusyScope around the writes, and a call made while it is set returns
    // here at once.
    if (p == nullptr || m_busy || getField() == nullptr || !fontis::hostObjectValid(getCurrentContainer())) return;
    float low = FLT_MAX, high = -FLT_MAX;
    for (const std::string& v : values) {
        // Text that is no number counts as 0. For example, "3", "x", "-2" give low -2 and high 3.
        // An empty list leaves FLT_MAX and -FLT_MAX.
        const float f = std::strtof(v.c_str(), nullptr);
        if (f < low) low = f;
        if (f > high) high = f;
    }
    // Copied: an assignment may reach handlers that change the parameters.
    const std::string minField = p->minDstField, maxField = p->maxDstField;
    fontis::BusyScope busy(m_busy);
    write(minField.c_str(), low, m_minMissed);
    write(maxField.c_str(), high, m_maxMissed);
}

KESTRA_HANDLER_PLUGIN(FeedMinMax)
