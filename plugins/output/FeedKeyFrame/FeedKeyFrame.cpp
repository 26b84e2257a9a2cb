/*
 * Maps each field value through two range mappings: m_time for the optional leading time, and the
 * handler's own mapping for the values. The results are written into the named keyframes of the
 * container's animation channels. onDataChange keeps the last text of each element. With a reset
 * keyframe and no time data, it first writes that previous text to the reset keyframe and then the
 * new text to the main one. The mappings are prepared on load, at function init or lazily on the
 * first value, and they are rebuilt when a range parameter changes.
 */
#include "FeedKeyFrame.h"

#include <array>
#include <cstdint>

#include "KeyframeValues.h"
#include "fontis/DataField.h"
#include "fontis_shared/AnimationKeys.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedkeyframe::FeedKeyFrameParams;

namespace {
// Time parameters are shown only while the data carries a time, and value parameters only while it
// carries a value.
bool timeShown(const FeedKeyFrameParams& p) { return p.hasTime != 0; }
bool valueShown(const FeedKeyFrameParams& p) { return p.hasValue != 0; }
}  // namespace

// Each rule pairs a parameter id with the predicate that decides whether it is shown; the array
// holds 12 rules, matching its declaration.
const FeedKeyFrame::ShowRule FeedKeyFrame::kShowRules[12] = {
    {Id::timeFormat, timeShown}, {Id::dataTimeMin, timeShown}, {Id::dataTimeMax, timeShown},
    {Id::valTimeMin, timeShown}, {Id::valTimeMax, timeShown},  {Id::clampTime, timeShown},
    {Id::Format, valueShown},    {Id::dataMin, valueShown},    {Id::dataMax, valueShown},
    {Id::valMin, valueShown},    {Id::valMax, valueShown},     {Id::clampData, valueShown}};

const char* FeedKeyFrame::getPluginInfoText() {
    return "1. To be more accurate X, Y, Z in the Value Format should be V1, V2, V3,\n"
           "   which stands for the first, second, third variables of the key frame.\n"
           "   Since in most of the cases it will be X, Y, Z these are the terms used\n"
           "2. In the case that the key frame includes just one parameter, (for example\n"
           "   Alpha animation), the first option X (V1) should be selected.\n";
}

// Loads both mappings without a refresh, so they can be used before function start; m_prepared
// stops applyTo from preparing them again.
void FeedKeyFrame::prepare() {
    const FeedKeyFrameParams* p = params();
    if (p == nullptr) return;
    setRanges(p->dataMin, p->dataMax, p->valMin, p->valMax, p->clampData, -1);
    m_time.setRanges(p->dataTimeMin, p->dataTimeMax, p->valTimeMin, p->valTimeMax, p->clampTime, -1);
    m_prepared = true;
}

void FeedKeyFrame::onFunctionInit() {
    prepare();
    refreshOnStart();
}

void FeedKeyFrame::onParam(Id id) {
    const FeedKeyFrameParams* p = params();
    if (p == nullptr) return;
    const auto i = static_cast<int>(id);
    // Relies on registration order, which makes dataTimeMin..clampTime and dataMin..clampData
    // contiguous id ranges. A change inside either range re-applies the current value through
    // refresh. Format, updateAll and the names are read on the next value.
    if (i >= static_cast<int>(Id::dataTimeMin) && i <= static_cast<int>(Id::clampTime)) {
        m_time.setRanges(p->dataTimeMin, p->dataTimeMax, p->valTimeMin, p->valTimeMax, p->clampTime, -1);
        refresh();
    } else if (i >= static_cast<int>(Id::dataMin) && i <= static_cast<int>(Id::clampData)) {
        setRanges(p->dataMin, p->dataMax, p->valMin, p->valMax, p->clampData, -1);
        refresh();
    }
}

void FeedKeyFrame::applyTo(const std::string& text, const char* keyframe) {
    // Prepared here without the refresh of function start, which would apply
    // the value a second time.
    if (!m_prepared) prepare();
    const FeedKeyFrameParams* p = params();
    if (p == nullptr || keyframe == nullptr || keyframe[0] == '\0') return;
    const double rate = fontis::moduleRefreshRate();
    const std::vector<kestra_id> channels = fontis::animationChannels(getCurrentContainer());
    const feedkeyframe::ValueNumbers numbers = feedkeyframe::readValueNumbers(text.c_str(), p->hasTime != 0);

    // Only the first keyframe found with the plain name (update-all off) receives the time.
    if (p->hasTime != 0 && !text.empty() && numbers.hasTimeNumber) {
        const float t = m_time.normalizeData(numbers.time, -1);
        const std::vector<kestra_id> first = fontis::findKeyframes(channels, keyframe, false);
        // With timeFormat 1 the mapped time is set as it is; otherwise it is multiplied by the
        // module refresh rate, so 2 at rate 50 sets 100.
        if (!first.empty()) _api__keyframe_base_set_time(first.front(), p->timeFormat == 1 ? t : t * rate);
    }
    // Time-only data stops here, and an empty text sets no value.
    if (p->hasValue == 0 || text.empty()) return;

    const int n = numbers.count;
    std::array<float, 3> mapped{};
    // All three slots are mapped; slots with no number read hold 0 before mapping.
    for (std::size_t i = 0; i < mapped.size(); ++i) mapped[i] = normalizeData(numbers.v[i], -1);
    for (kestra_id kf : fontis::findKeyframes(channels, keyframe, p->updateAll != 0)) {
        const int32_t type = _api__keyframe_base_get_type(kf);
        // Types 24 and 23 take V1's integer reading, mapped through the integer mapping; type 24
        // stores it as a bool, where any non-zero value is true.
        if (type == 24 || type == 23) {
            // This returns rather than continues, so a text with no number stops the loop for
            // every remaining keyframe.
            if (n < 1) return;
            const int v = normalizeData_Int(numbers.v1AsInt, -1);
            if (type == 24)
                _api__keyframe_bool_set(kf, static_cast<uint8_t>(v != 0));
            else
                _api__keyframe_int_set(kf, v);
            continue;
        }
        const bool isFloat = type == 22;
        const bool isXyz = type == 27 || type == 28 || type == 29 || type == 163;
        const bool isColor = type == 25 || type == 156;
        if (!isFloat && !isXyz && !isColor) continue;
        // Too few numbers for the format end the whole loop; for example, format 3 ("X Y") with
        // the text "5" writes nothing.
        if (n < feedkeyframe::numbersNeeded(p->Format)) return;
        std::array<float, 3> c{};
        float alpha = 0;
        // The current components are read first, so the components the format does not name keep
        // their values, and a colour keeps its alpha.
        if (isFloat) _api__keyframe_float_get(kf, &c[0]);
        if (isXyz) _api__keyframe_xyz_get(kf, &c[0], &c[1], &c[2]);
        if (isColor) _api__keyframe_color_get(kf, &c[0], &c[1], &c[2], &alpha);
        feedkeyframe::applyFormat(p->Format, mapped, c);
        if (isFloat) _api__keyframe_float_set(kf, c[0]);
        if (isXyz) _api__keyframe_xyz_set(kf, c[0], c[1], c[2]);
        if (isColor) _api__keyframe_color_set(kf, c[0], c[1], c[2], alpha);
    }
}

void FeedKeyFrame::onDataChange(const char* /*name*/, const char* value) {
    const FeedKeyFrameParams* p = params();
    if (p == nullptr || p->Keyframe == nullptr || p->Keyframe[0] == '\0') return;
    const std::string text = value != nullptr ? value : "";
    DataField* field = getField();
    const int size = field != nullptr ? field->getSize() : 0;
    // Sizes the per-element history to the field's size; a field that is missing or has a negative
    // size leaves the history as it is.
    if (size >= 0 && m_lastTexts.size() != static_cast<std::size_t>(size)) m_lastTexts.resize(size);
    const auto index = static_cast<std::size_t>(getCurrentItem());
    if (!fontis::hostObjectValid(getCurrentContainer())) return;
    // Copies: the host may change the block while keyframes are written.
    const std::string keyframe = p->Keyframe;
    const std::string reset = p->ResetKeyframe != nullptr ? p->ResetKeyframe : "";
    // Without a reset keyframe, or when the data carries a time, the value is applied directly and
    // no history is kept.
    if (reset.empty() || p->hasTime != 0) {
        applyTo(text, keyframe.c_str());
        return;
    }
    // An element beyond the field's count (a value spread by a parent) still keeps its text.
    if (index >= m_lastTexts.size()) m_lastTexts.resize(index + 1);
    // m_firstValue is one flag for the whole handler, not one per element, so the reset keyframe
    // is skipped only for the very first value handled.
    if (m_firstValue) {
        m_firstValue = false;
    } else {
        // Example: after "10", the value "20" writes 10 to the reset keyframe and then 20 to the
        // main keyframe.
        applyTo(m_lastTexts[index], reset.c_str());
    }
    applyTo(text, keyframe.c_str());
    // The text is stored after it is applied, so the next value of this element resets from it.
    m_lastTexts[index] = text;
}

KESTRA_HANDLER_PLUGIN(FeedKeyFrame)
