/*
 * Maps its field's number to a time and writes that time into a keyframe. A change to any range
 * parameter re-runs prepare, which loads the data and value ranges into the mapper, and then
 * refreshes. onDataChange parses and normalizes the value. For KeyType 0 it sets the time of the
 * first matching keyframe among the container's channels directly. Other types send a host command
 * built by keyTimeCommand.
 */
#include "FeedKeyTime.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "KeyTimeCommand.h"
#include "fontis_shared/AnimationKeys.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedkeytime::FeedKeyTimeParams;

const FeedKeyTime::ShowRule FeedKeyTime::kShowRules[2] = {
    {Id::Director, [](const FeedKeyTimeParams& p) { return p.KeyType != 0; }},
    {Id::Channel, [](const FeedKeyTimeParams& p) { return p.KeyType == 2; }}};

FeedKeyTime::FeedKeyTime() : m_scene(_api__get_sceneid_local()) {}

void FeedKeyTime::prepare() {
    const FeedKeyTimeParams* p = params();
    if (p != nullptr) setRanges(p->dataTimeMin, p->dataTimeMax, p->valTimeMin, p->valTimeMax, p->clamp, -1);
}

void FeedKeyTime::onFunctionInit() {
    prepare();
    refreshOnStart();
}

void FeedKeyTime::onParam(Id id) {
    const auto i = static_cast<int>(id);
    // Only the ids from dataTimeMin through clamp, in table order, change the mapping. Names and
    // key type are read afresh with each value.
    if (i >= static_cast<int>(Id::dataTimeMin) && i <= static_cast<int>(Id::clamp)) {
        prepare();
        refresh();
    }
}

namespace {
std::string text(const char* s) { return s != nullptr ? s : ""; }
}  // namespace

void FeedKeyTime::onDataChange(const char* /*name*/, const char* value) {
    const double rate = fontis::moduleRefreshRate();
    const FeedKeyTimeParams* p = params();
    const kestra_id container = getCurrentContainer();
    if (p == nullptr || !fontis::hostObjectValid(container)) return;
    std::vector<kestra_id> channels;
    if (p->KeyType == 0) channels = fontis::animationChannels(container);
    const std::string keyframe = text(p->Keyframe);
    // A missing keyframe name, an empty value, or a value that is not a finite number leaves
    // everything unchanged.
    float v = 0;
    if (keyframe.empty() || value == nullptr || value[0] == '\0' || std::sscanf(value, "%f", &v) != 1 ||
        !std::isfinite(v))
        return;
    const float t = normalizeData(v, -1);
    const bool seconds = p->timeFormat == 1;
    // In frames the mapped value is multiplied by the refresh rate (t 2 at rate 25 gives 50); only
    // the direct keyframe path uses this result.
    const double time = seconds ? t : t * rate;
    if (p->KeyType == 0) {
        const std::vector<kestra_id> found = fontis::findKeyframes(channels, keyframe, false);
        // Only the first keyframe found gets the time.
        if (!found.empty()) _api__keyframe_base_set_time(found.front(), time);
        return;
    }
    const auto command = feedkeytime::keyTimeCommand(p->KeyType, static_cast<int>(m_scene), text(p->Director),
                                                     text(p->Channel), keyframe, feedkeytime::timeText(t, seconds));
    if (!command) return;
    const char* answer = nullptr;
    // The host's answer is not read.
    _api__kestra_send_command(command->c_str(), &answer);
}

KESTRA_HANDLER_PLUGIN(FeedKeyTime)
