/*
 * Counts towards m_target and publishes the parts. onFunctionInit binds the two actions, reads the
 * target from the parameters and releases m_variables. perFrame makes the variables when none are
 * made or the local field has moved. It resets the per-target state after a target change, runs
 * the on-time and offset actions, and writes the parts that differ from the values last written.
 * onParam and onExecAction only change the target, the variables or the flags, so every write
 * happens inside perFrame. m_acted filters out SETs that repeat the current value.
 */
#include "FeedCountdown.h"

#include <cstdio>
#include <string>

#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/CivilTime.h"
#include "fontis_shared/LocalClock.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"

using feedcountdown::CountdownParts;
using feedcountdown::FeedCountdownParams;

namespace {

std::string number(long long n, bool leadingZero) {
    char text[32];
    std::snprintf(text, sizeof text, leadingZero ? "%02lld" : "%lld", n);
    return text;
}

}  // namespace

// Indexed by the Variable enum. With the prefix "CD1" these become CD1_DAYS, CD1_HOURS and so on.
const char* const FeedCountdown::kSuffixes[kCount] = {
    "_DAYS", "_HOURS", "_MINS", "_SECS", "_TENTH_SECS", "_SIGN", "_HOURS_TOTAL", "_MINS_TOTAL", "_SECS_TOTAL"};

// Both actions are built on this handler; their texts are bound in onFunctionInit and onParam.
FeedCountdown::FeedCountdown() : m_onTime(*this), m_onOffset(*this) {}

const char* FeedCountdown::getPluginInfoText() {
    return "The variables created by the FeedCountDown plugin are:\n"
           "    <Prefix>_DAYS\n"
           "    <Prefix>_HOURS\n"
           "    <Prefix>_MINS\n"
           "    <Prefix>_SECS\n"
           "    <Prefix>_TENTH_SECS\n"
           "    <Prefix>_SIGN\n"
           "    <Prefix>_HOURS_TOTAL\n"
           "    <Prefix>_MINS_TOTAL\n"
           "    <Prefix>_SECS_TOTAL\n";
}

void FeedCountdown::forget() {
    // -1 matches no written value and sign 0 matches neither +1 nor -1, so the next frame writes
    // every part.
    m_days = m_hours = m_minutes = m_seconds = m_tenths = m_hoursTotal = m_minutesTotal = m_secondsTotal = -1;
    m_sign = 0;
}

void FeedCountdown::makeVariables() {
    const FeedCountdownParams* p = params();
    if (p == nullptr) return;
    // A null prefix is treated as empty.
    const std::string prefix = p->VarPrefix != nullptr ? p->VarPrefix : "";
    // Global variables go under the pool and local ones under the plugin's field. forget then
    // makes sure the fresh variables receive every part.
    if (p->VarScope == feedcountdown::kScopeGlobal)
        m_variables.makeGlobal(getFontis(), prefix, kSuffixes);
    else
        m_variables.makeLocal(getField(), prefix, kSuffixes);
    forget();
}

void FeedCountdown::targetFromParameters() {
    const FeedCountdownParams* p = params();
    if (p == nullptr) return;
    fontis::CivilTime t;
    t.year = p->TargetYear;
    t.month = p->TargetMonth;
    t.day = p->TargetDay;
    t.hour = p->TargetHour;
    t.minute = p->TargetMinute;
    t.second = p->TargetSecond;
    // The editor keeps each part in its range; a day past the month's end
    // counts on into the next month.
    if (t.year < fontis::kFirstYear || t.year > fontis::kLastYear || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return;
    m_target = fontis::ticksFromCivil(t);
    m_targetChanged = true;
}

void FeedCountdown::onFunctionInit() {
    const FeedCountdownParams* p = params();
    if (p != nullptr) {
        m_onTime.bind(p->actionOnTime);
        m_onOffset.bind(p->actionOnTimeDiff);
    }
    targetFromParameters();
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
    // Set even when the parameters were rejected, so the first frame starts from clean per-target
    // state.
    m_targetChanged = true;
    m_variables.release();
    // Records the current values, so a later SET repeating them is ignored.
    if (p != nullptr) m_acted.takeAll(*p);
}

void FeedCountdown::onParam(Id id) {
    FeedCountdownParams* p = params();
    if (p == nullptr) return;
    // A SET that leaves the value as it was (a sender repeating its settings)
    // neither starts the countdown again nor writes its variables anew.
    if (!m_acted.changed(id, *p)) return;
    // Every id not listed, the six target parts among them, reads the target again. timeDiff is
    // read each frame and targetOffset on the button, so neither needs anything here.
    switch (id) {
        case Id::VarPrefix:
            makeVariables();
            break;
        case Id::VarScope:
            // Variables of the other scope, and the target read again.
            makeVariables();
            targetFromParameters();
            break;
        case Id::LeadingZero:
            if (p->LeadingZero != 0) p->LeadingZeroMinsSecs = 0;
            // take stores the other switch's new value, so its own later SET is not taken as a
            // change.
            m_acted.take(Id::LeadingZeroMinsSecs, *p);
            break;
        case Id::LeadingZeroMinsSecs:
            if (p->LeadingZeroMinsSecs != 0) p->LeadingZero = 0;
            m_acted.take(Id::LeadingZero, *p);
            break;
        case Id::actionOnTime:
            m_onTime.bind(p->actionOnTime);
            break;
        case Id::actionOnTimeDiff:
            m_onOffset.bind(p->actionOnTimeDiff);
            break;
        case Id::timeDiff:
        case Id::targetOffset:
            break;
        default:
            targetFromParameters();
            break;
    }
}

void FeedCountdown::onExecAction(int action) {
    FeedCountdownParams* p = params();
    if (action != feedcountdown::kSetTargetAction || p == nullptr) return;
    const std::int64_t target =
        fontis::localNowTicks() + feedcountdown::targetOffsetTicks(p->targetOffset, p->offsetUnits);
    // Clamped at zero, so civilFromTicks never gets a negative tick count.
    m_target = target < 0 ? 0 : target;
    const fontis::CivilTime t = fontis::civilFromTicks(m_target);
    p->TargetYear = t.year;
    p->TargetMonth = t.month;
    p->TargetDay = t.day;
    p->TargetHour = t.hour;
    p->TargetMinute = t.minute;
    p->TargetSecond = t.second;
    for (Id written :
         {Id::TargetYear, Id::TargetMonth, Id::TargetDay, Id::TargetHour, Id::TargetMinute, Id::TargetSecond})
        m_acted.take(written, *p);
    // The container editor is refreshed to show the new target parts only while off air.
    if (_api__kestra_get_is_on_air() == 0) {
        const kestra_id container = getLocalContainer();
        _api__gui_container_editor_update(container);
        _api__gui_container_editor_recompute(container);
    }
    m_targetChanged = true;
}

void FeedCountdown::perFrame() {
    const FeedCountdownParams* p = params();
    if (p == nullptr) return;
    // If makeVariables could not make them, made() stays false and the frame is skipped.
    if (!m_variables.made() || (m_variables.local() && m_variables.moved(getField()))) makeVariables();
    if (!m_variables.made()) return;

    // A new target resumes writing, even after Stop on Time, and makes every part be written
    // again. It also arms both actions once more.
    if (m_targetChanged) {
        forget();
        m_writing = true;
        m_targetChanged = false;
        m_firedOnTime = false;
        m_seenBefore = false;
        m_offsetFiredAt.reset();
    }

    const CountdownParts c = feedcountdown::splitCountdown(m_target, fontis::localNowTicks());
    bool stopAfterFrame = false;

    // While stopped, no variable changes, _SIGN included.
    if (m_writing && c.sign != m_sign) {
        m_variables.write(kSign, c.sign > 0 ? "+1" : "-1");
        m_sign = c.sign;
    }

    // totalSeconds 0 with tenths 0 means the distance is under 1,000,000 ticks, on either side.
    // passedTarget covers frames that skip that tenth, such as +0.15 s followed by -0.12 s.
    const bool atTarget = c.totalSeconds == 0 && c.tenths == 0;
    const bool passedTarget = m_seenBefore && c.sign < 0;
    if ((atTarget || passedTarget) && !m_firedOnTime) {
        m_firedOnTime = true;
        m_onTime.run();
        if (p->stopOnTime != 0) stopAfterFrame = true;
    }
    // Updated after the check, so passedTarget compares this frame with the previous one.
    m_seenBefore = c.sign > 0;

    // Positive before the target. With timeDiff 10, the offset action runs once when 10 whole
    // seconds remain; with -10 it runs 10 seconds after.
    const std::int64_t signedSeconds = c.sign * c.totalSeconds;
    if (signedSeconds == p->timeDiff && m_offsetFiredAt != signedSeconds) {
        m_offsetFiredAt = signedSeconds;
        m_onOffset.run();
    }

    // Hours depend only on LeadingZero, while minutes and seconds depend on both switches. Both
    // members start at -1, so the first frame counts as a style change.
    const bool secondsStyleChanged = m_leadingZero != p->LeadingZero || m_leadingZeroMinsSecs != p->LeadingZeroMinsSecs;
    const bool hoursStyleChanged = m_leadingZero != p->LeadingZero;
    if (m_writing) writeVariables(c, secondsStyleChanged, hoursStyleChanged);
    m_leadingZero = p->LeadingZero;
    m_leadingZeroMinsSecs = p->LeadingZeroMinsSecs;
    // Writing stops after this frame's writes, so the values reached at the target stay shown.
    if (stopAfterFrame) m_writing = false;
    _api__scene_redraw();
}

// The larger units first and the tenths last: a handler told of a change
// (an action on _SECS that shows "$(CD1_HOURS):$(CD1_MINS):$(CD1_SECS)") finds
// every larger part of the same moment written already, also on the first
// frame, when none was written before.
void FeedCountdown::writeVariables(const CountdownParts& c, bool secondsStyleChanged, bool hoursStyleChanged) {
    const FeedCountdownParams* p = params();
    const bool zeroAll = p->LeadingZero != 0;
    const bool zeroMinsSecs = zeroAll || p->LeadingZeroMinsSecs != 0;
    const fontis::PublishedVariables& v = m_variables;

    if (c.totalHours != m_hoursTotal) {
        v.write(kHoursTotal, number(c.totalHours, false).c_str());
        m_hoursTotal = c.totalHours;
    }
    if (c.totalMinutes != m_minutesTotal) {
        v.write(kMinsTotal, number(c.totalMinutes, false).c_str());
        m_minutesTotal = c.totalMinutes;
    }
    if (c.totalSeconds != m_secondsTotal) {
        v.write(kSecsTotal, number(c.totalSeconds, false).c_str());
        m_secondsTotal = c.totalSeconds;
    }
    if (c.days != m_days) {
        v.write(kDays, number(c.days, false).c_str());
        m_days = c.days;
    }
    // A style change rewrites an unchanged value with the new padding.
    if (c.hours != m_hours || hoursStyleChanged) {
        v.write(kHours, number(c.hours, zeroAll).c_str());
        m_hours = c.hours;
    }
    if (c.minutes != m_minutes || secondsStyleChanged) {
        v.write(kMins, number(c.minutes, zeroMinsSecs).c_str());
        m_minutes = c.minutes;
    }
    if (c.seconds != m_seconds || secondsStyleChanged) {
        v.write(kSecs, number(c.seconds, zeroMinsSecs).c_str());
        m_seconds = c.seconds;
    }
    // Tenths are a single digit and never padded, so only a value change writes them.
    if (c.tenths != m_tenths) {
        v.write(kTenths, number(c.tenths, false).c_str());
        m_tenths = c.tenths;
    }
}

KESTRA_HANDLER_PLUGIN(FeedCountdown)
