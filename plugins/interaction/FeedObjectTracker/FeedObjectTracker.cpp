/*
 * Each frame reads the tracked property of the current container and turns the chosen axes into
 * scaled and offset text. The text goes to a pool field, or to the chosen object container when
 * one is used. The values read last are kept, and the text is written only when they change, when
 * "Always Update" is on, or once after a parameter change.
 */
#include "FeedObjectTracker.h"

#include "TrackedValues.h"
#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis_shared/StructureMessages.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/container.h"

using feedobjecttracker::FeedObjectTrackerParams;
namespace ot = feedobjecttracker;

// clang-format off
const FeedObjectTracker::ShowRule FeedObjectTracker::kShowRules[2] = {
    {Id::whichObjContainer, [](const FeedObjectTrackerParams& p) { return p.useObjContainer != 0; }},
    {Id::objContainer, [](const FeedObjectTrackerParams& p) {
         // The container picker is shown only for the remote choice, not for the parent levels.
         return p.useObjContainer != 0 && p.whichObjContainer == ot::kRemote; }},
};
// clang-format on

void FeedObjectTracker::onParamChange(int) {
    m_forceWrite = true;
    perFrame();
}

void FeedObjectTracker::perFrame() {
    const FeedObjectTrackerParams* p = params();
    if (p == nullptr) return;
    const CONTAINER container(getCurrentContainer());
    if (!container.valid()) return;
    // A host without the visibility call leaves the flag as it starts: visible.
    bool visible = true;
    // Visibility is asked only when hidden containers stop tracking or when visibility itself is
    // tracked.
    if (p->trackWhenHidden == 0 || p->type == ot::kVisible) container.get_is_visible(true, true, &visible);
    if (p->trackWhenHidden == 0 && !visible) return;
    if (getFontis() == nullptr) return;

    // A value that cannot be read this frame leaves the last text in place.
    const std::optional<ot::Axes> read = ot::trackedValues(container.id(), p->type, p->absolute != 0, visible);
    if (!read) return;
    const ot::Axes now = *read;
    // m_last starts at -1 on every axis, so the first reading of any other value writes.
    if (p->alwaysUpdate != 0 || m_forceWrite || ot::axesChanged(now, m_last)) {
        const std::string text =
            ot::trackerText(p->Format, now, {p->scaleX, p->scaleY, p->scaleZ}, {p->offX, p->offY, p->offZ});
        write(container.id(), text);
        m_forceWrite = false;
    }
    // Kept even when nothing was written, so the next frame compares against this one.
    m_last = now;
}

void FeedObjectTracker::write(kestra_id container, const std::string& text) {
    const FeedObjectTrackerParams* p = params();
    // An empty destination writes nothing, yet the caller still clears m_forceWrite.
    if (p->DestField == nullptr || p->DestField[0] == '\0') return;
    if (p->useObjContainer == 0) {
        if (DataField* field = findOrCreateValue(getFontis(), p->DestField)) field->setData(text.c_str());
        return;
    }
    fontis::sendSetValue(fontis::objectContainer(container, p->whichObjContainer, p->objContainer), p->DestField, text);
}

KESTRA_HANDLER_PLUGIN(FeedObjectTracker)
