/*
 * perFrame writes FeedAnim's integer or float value into its field. It writes only when the value
 * changed since the last write, or on the first frame after a function init. The show rules
 * display only the value that matches the animation type.
 */
#include "FeedAnim.h"

#include <cstdio>

#include "fontis/DataField.h"
#include "kestra/frame/PluginFrame.h"

using feedanim::FeedAnimParams;

const FeedAnim::ShowRule FeedAnim::kShowRules[2] = {
    {Id::IntValue, [](const FeedAnimParams& p) { return p.AnimType == 0; }},
    {Id::FloatValue, [](const FeedAnimParams& p) { return p.AnimType == 1; }}};

void FeedAnim::onFunctionInit() {
    // Forces the next frame to write, even when the value equals the reset last value of 0.
    m_changed = true;
    m_lastInt = 0;
    m_lastFloat = 0;
    refreshOnStart();
}

// Other animation types switch nothing.
void FeedAnim::onGuiStatus() {
    const FeedAnimParams* p = params();
    if (p != nullptr && (p->AnimType == 0 || p->AnimType == 1)) TypedHandler::onGuiStatus();
}

void FeedAnim::perFrame() {
    const FeedAnimParams* p = params();
    DataField* field = getField();
    if (p == nullptr || field == nullptr) return;
    char text[64];
    if (p->AnimType == 1 && (m_changed || p->FloatValue != m_lastFloat)) {
        // Example: 2.5 is written as "2.500000".
        std::snprintf(text, sizeof text, "%f", static_cast<double>(p->FloatValue));
        m_lastFloat = p->FloatValue;
        field->setData(text);
    } else if (p->AnimType == 0 && (m_changed || p->IntValue != m_lastInt)) {
        std::snprintf(text, sizeof text, "%d", p->IntValue);
        m_lastInt = p->IntValue;
        field->setData(text);
    }
    // Cleared for every type, so only one frame after init is forced.
    m_changed = false;
}

KESTRA_HANDLER_PLUGIN(FeedAnim)
