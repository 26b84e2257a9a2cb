/*
 * Publishes one point in time as sixteen variables, taken from the machine clock or from the field
 * text. update reads the clock or the stored input, converts it to ticks, applies the offset, and
 * splits the result into civil parts. placeDirector and then write use those parts; write rewrites
 * only the parts that differ from the cached last-written ones. forget marks every cached part
 * unknown, so the next write rewrites all variables; variable creation, parameter changes and both
 * buttons call it. Entry points are onFunctionInit, onDataChange, onParam, onDispatcher and
 * perFrame, and update runs onFunctionInit first if it has not run yet.
 */
#include "FeedTime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/LocalClock.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/animation.h"
#include "kestra/wrappers/container.h"

using feedtime::FeedTimeParams;

namespace {

// On this dispatcher code the plugin reruns the parameter path exactly as for a change of Res.
constexpr std::uint64_t kUpdateDataCode = kestra::frame::code('U', 'D', 'A', 'T');
// 10080 minutes in a week, which scales the week onto the director's length in placeDirector.
constexpr int kMinutesPerWeek = 7 * 24 * 60;

// Number texts: plain, or with leading zeros to `width` digits.
std::string number(long long n, bool leadingZero, int width = 2) {
    char text[32];
    // With no leading zero the width is 0, which pads nothing. Otherwise the number is padded with
    // zeros: number(5, true) gives "05" and number(7, true, 3) gives "007".
    std::snprintf(text, sizeof text, leadingZero ? "%0*lld" : "%*lld", leadingZero ? width : 0, n);
    return text;
}

}  // namespace

// The order must match the Variable enum, because write selects each variable by its enum value.
const char* const FeedTime::kSuffixes[kVariableCount] = {
    "_DAY",       "_HOUR",     "_MIN",   "_SEC",  "_WEEKDAY", "_MONTH",      "_YEAR",       "_DAYNAME",
    "_MONTHNAME", "_HOURNAME", "_FHOUR", "_MSEC", "_RELDAY",  "_RELDAYNAME", "_HOUR_SHORT", "_AMPM"};

// clang-format off
const FeedTime::ShowRule FeedTime::kShowRules[4] = {
    {Id::UpdateMode, [](const FeedTimeParams& p) { return p.inputIsLocalTime != 0; }},
    {Id::Res, [](const FeedTimeParams& p) { return p.inputIsLocalTime == 0; }},
    {Id::ISO_TZ, [](const FeedTimeParams& p) { return p.inputIsLocalTime == 0 && p.Res == feedtime::kIso8601; }},
    {Id::TZ, [](const FeedTimeParams& p) { return p.inputIsLocalTime == 0 && p.Res != feedtime::kIso8601; }},
};
// clang-format on

const char* FeedTime::getPluginInfoText() {
    return "The variables created by the FeedTime plugin are:\n"
           "    <Prefix>_DAY\n"
           "    <Prefix>_HOUR\n"
           "    <Prefix>_MIN\n"
           "    <Prefix>_SEC\n"
           "    <Prefix>_WEEKDAY\n"
           "    <Prefix>_MONTH\n"
           "    <Prefix>_YEAR\n"
           "    <Prefix>_DAYNAME\n"
           "    <Prefix>_MONTHNAME\n"
           "    <Prefix>_HOURNAME\n"
           "    <Prefix>_FHOUR\n"
           "    <Prefix>_MSEC\n"
           "    <Prefix>_RELDAY\n"
           "    <Prefix>_RELDAYNAME\n"
           "    <Prefix>_HOUR_SHORT\n"
           "    <Prefix>_AMPM\n";
}

void FeedTime::forget() {
    // -1 equals no real part, so each comparison in write fails and every value is written again.
    // The relative day uses INT_MIN instead, because -1 is a real value there (yesterday).
    m_weekday = m_day = m_hour = m_minute = m_second = m_month = m_year = m_millisecond = -1;
    m_relDay = INT_MIN;
}

void FeedTime::makeVariables() {
    const FeedTimeParams* p = params();
    // A missing prefix becomes the empty string.
    const std::string prefix = p != nullptr && p->VarPrefix != nullptr ? p->VarPrefix : "";
    // Any scope other than global, including missing parameters, makes variables local to the
    // field.
    const bool made = p != nullptr && p->VarScope == feedtime::kScopeGlobal
                          ? m_variables.makeGlobal(getFontis(), prefix, kSuffixes)
                          : m_variables.makeLocal(getField(), prefix, kSuffixes);
    // New variables need every value; without any there is nothing to write
    // again (and a field without a place would otherwise update every frame).
    if (made) forget();
}

void FeedTime::bindDirector() {
    // Cleared first, so a failed lookup leaves no director bound from before.
    m_director = KESTRA_NO_ID;
    const FeedTimeParams* p = params();
    if (p == nullptr || p->WeekDirector == nullptr || *p->WeekDirector == '\0') return;
    DIRECTOR director(p->WeekDirector);
    if (!director.valid()) return;
    m_director = director.id();
    // Start and end are cached here and only refreshed when this runs again.
    director.get_start_time(&m_directorStart);
    director.get_end_time(&m_directorEnd);
}

void FeedTime::readNameLists() {
    const FeedTimeParams* p = params();
    if (p == nullptr) return;
    // LeadingZero shapes the generated hour names only here, so changing it later affects those
    // names after function init or the Init button.
    m_names.read(p->DayNames, p->MonthNames, p->HourNames, p->LeadingZero != 0);
}

void FeedTime::onFunctionInit() {
    makeVariables();
    readNameLists();
    bindDirector();
    // Set before the refresh below, so an update reached from it does not run initialisation
    // again.
    m_initialised = true;
    // Drops any input text kept from before initialisation.
    m_lastInput.clear();
    // Records the current values as the baseline that onParam's changed test compares against.
    if (const FeedTimeParams* p = params()) m_acted.takeAll(*p);
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

// The field value goes straight to update, which keeps it as the last input when the input is not
// machine time.
void FeedTime::onDataChange(const char* /*name*/, const char* value) { update(value); }

void FeedTime::onParam(Id id) {
    // A SET that leaves the value as it was writes nothing anew (Reset does).
    const FeedTimeParams* p = params();
    // Without parameters the change is applied anyway.
    if (p != nullptr && !m_acted.changed(id, *p)) return;
    applyParameter(id);
}

void FeedTime::applyParameter(Id id) {
    // A new prefix or scope needs the variables made again under the new names or place.
    if (id == Id::VarPrefix || id == Id::VarScope) makeVariables();
    // The week director is looked up again when its name changes.
    if (id == Id::Init || id == Id::WeekDirector) bindDirector();
    forget();
    // After forget, update(nullptr) reuses the stored input text, so every variable is rewritten
    // from it.
    update(nullptr);
}

// Neither button writes directly. forget sets m_second to -1, and perFrame then calls update on
// the next frame.
void FeedTime::onExecAction(int action) {
    if (action == feedtime::kInitAction) {
        readNameLists();
        bindDirector();
        forget();
    } else if (action == feedtime::kResetAction) {
        forget();
    }
}

void FeedTime::onDispatcher(std::uint64_t code, std::uint64_t /*data*/, std::uint64_t& /*reply*/) {
    if (code == kUpdateDataCode) applyParameter(Id::Res);
}

void FeedTime::perFrame() {
    const FeedTimeParams* p = params();
    if (p == nullptr) return;
    // A local field that has moved gets its variables made again before anything else.
    if (p->VarScope == feedtime::kScopeLocal && m_variables.moved(getField())) makeVariables();
    // Continuous updating happens only for machine time with UpdateMode 1. Otherwise a frame
    // updates only while m_second is -1, that is, after forget or before the first write.
    if ((p->inputIsLocalTime != 0 && p->UpdateMode == 1) || m_second < 0) update(nullptr);
}

void FeedTime::update(const char* value) {
    // Lazy initialisation, for an update that arrives before onFunctionInit has run.
    if (!m_initialised) onFunctionInit();
    const FeedTimeParams* p = params();
    if (p == nullptr) return;
    CONTAINER container(getCurrentContainer());
    // Without a valid container nothing is written and the cached parts stay as they were.
    if (!container.valid()) return;
    if (p->VarScope == feedtime::kScopeLocal && m_variables.moved(getField())) makeVariables();

    // Now and today from one reading of the clock.
    fontis::CivilTime now = fontis::localNow();
    std::int64_t t = 0;
    if (p->inputIsLocalTime != 0) {
        t = fontis::ticksFromCivil(now);
    } else {
        if (value != nullptr)
            m_lastInput.assign(value, std::min<std::size_t>(std::strlen(value), feedtime::kInputTextMax));
        t = feedtime::inputTicks(m_lastInput.c_str(), p->Res, p->TZ, p->ISO_TZ, fontis::standardBiasMinutes());
    }
    // Midnight today comes from the same clock reading as t, so the two agree even across
    // midnight.
    now.hour = now.minute = now.second = now.millisecond = 0;
    const std::int64_t today = fontis::ticksFromCivil(now);
    if (p->offset != 0) t = feedtime::applyOffset(t, p->offsetField, p->offset);
    // Negative results from the offset or the input clamp to tick 0.
    if (t < 0) t = 0;

    const fontis::CivilTime parts = fontis::civilFromTicks(t);
    const int relDay = feedtime::relativeDay(t, today);
    // Must run before write, because it compares against the cached weekday, hour and minute that
    // write overwrites.
    placeDirector(parts);
    write(parts, relDay);
    _api__scene_redraw();
}

void FeedTime::write(const fontis::CivilTime& t, int relDay) {
    const FeedTimeParams* p = params();
    // params() is not checked here; update returns before calling write when it is null.
    const bool zero = p->LeadingZero != 0;
    const fontis::PublishedVariables& v = m_variables;
    // Computed before the cached parts are overwritten at the end.
    const bool newTimeOfDay =
        t.hour != m_hour || t.minute != m_minute || t.second != m_second || t.millisecond != m_millisecond;

    if (t.day != m_day) v.write(kDay, number(t.day, false).c_str());
    if (t.hour != m_hour) {
        v.write(kHour, number(t.hour, zero).c_str());
        // Hour 0 gives 12, 12 gives 12, and 13 gives 1.
        const int shortHour = t.hour % 12 == 0 ? 12 : t.hour % 12;
        v.write(kHourShort, number(shortHour, zero).c_str());
        v.write(kAmPm, t.hour < 12 ? "AM" : "PM");
        // hours holds 24 entries, so it is indexed directly by hour 0–23.
        v.write(kHourName, m_names.hours[static_cast<std::size_t>(t.hour)].c_str());
    }
    if (t.minute != m_minute) v.write(kMin, number(t.minute, zero).c_str());
    if (t.second != m_second) v.write(kSec, number(t.second, zero).c_str());
    // Milliseconds use width 3, so 7 becomes "007" when leading zeros are on.
    if (t.millisecond != m_millisecond) v.write(kMsec, number(t.millisecond, zero, 3).c_str());
    if (newTimeOfDay) {
        // 13:30:00 gives 13.5, printed as "13.500000". Milliseconds trigger the rewrite but do not
        // enter the value.
        const float hours =
            static_cast<float>(t.hour) + static_cast<float>(t.minute) / 60.0f + static_cast<float>(t.second) / 3600.0f;
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(hours));
        v.write(kFHour, text);
    }
    if (t.weekday != m_weekday) {
        // weekday counts from 0 for Sunday, matching the default day list; it is published as 1–7.
        v.write(kWeekday, number(t.weekday + 1, false).c_str());
        v.write(kDayName, m_names.days[static_cast<std::size_t>(t.weekday)].c_str());
    }
    if (t.month != m_month) {
        v.write(kMonth, number(t.month, false).c_str());
        // Months run 1–12 while the names are indexed 0–11.
        v.write(kMonthName, m_names.months[static_cast<std::size_t>(t.month - 1)].c_str());
    }
    if (t.year != m_year) v.write(kYear, number(t.year, false).c_str());
    if (relDay != m_relDay) {
        v.write(kRelDay, number(relDay, false).c_str());
        const char* name = nullptr;
        // An empty replacement text falls back to the English word. Days beyond tomorrow or before
        // yesterday get the weekday name instead.
        if (relDay == -1)
            name = *p->ReplaceYesterday != '\0' ? p->ReplaceYesterday : "Yesterday";
        else if (relDay == 0)
            name = *p->ReplaceToday != '\0' ? p->ReplaceToday : "Today";
        else if (relDay == 1)
            name = *p->ReplaceTomorrow != '\0' ? p->ReplaceTomorrow : "Tomorrow";
        else
            name = m_names.days[static_cast<std::size_t>(t.weekday)].c_str();
        v.write(kRelDayName, name);
    }

    // The cache is updated only after all writes, so the comparisons above all use the previous
    // values.
    m_day = t.day;
    m_hour = t.hour;
    m_minute = t.minute;
    m_second = t.second;
    m_millisecond = t.millisecond;
    m_weekday = t.weekday;
    m_month = t.month;
    m_year = t.year;
    m_relDay = relDay;
}

void FeedTime::placeDirector(const fontis::CivilTime& t) {
    // The director moves only when the weekday, hour or minute changes; seconds are ignored.
    if (t.weekday == m_weekday && t.hour == m_hour && t.minute == m_minute) return;
    DIRECTOR director;
    director.set_id(m_director);
    if (m_director == KESTRA_NO_ID || !director.valid()) return;
    // Minutes since Sunday 00:00, as a share of the director's length.
    const int minutes = t.weekday * 24 * 60 + t.hour * 60 + t.minute;
    const double at =
        m_directorStart + static_cast<double>(minutes) / kMinutesPerWeek * (m_directorEnd - m_directorStart);
    director.set_time(at);
    director.stop_animation();
}

KESTRA_HANDLER_PLUGIN(FeedTime)
