/*
 * Publishes the machine's local time as pool variables. onFunctionInit makes the variables named
 * in kNames through makeGlobal with an empty prefix and clears m_last. Each frame, perFrame reads
 * the clock and writes each calendar part only when it differs from m_last. It writes
 * milliseconds, COUNTER and LOCAL_TIME every frame. onParam keeps the two leading-zero switches
 * exclusive and clears m_last, so the next frame rewrites every part in the new style.
 */
#include "FeedClock.h"

#include <cinttypes>
#include <cstdio>

#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/LocalClock.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedclock::FeedClockParams;

namespace {

constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

std::string number(long long n, bool leadingZero) {
    char text[32];
    // "%02lld" pads to at least two digits: 5 gives "05" and 12 stays "12"; without leadingZero, 5
    // gives "5".
    std::snprintf(text, sizeof text, leadingZero ? "%02lld" : "%lld", n);
    return text;
}

}  // namespace

// Indexed by the Variable enum, so this order must match it.
const char* const FeedClock::kNames[kCount] = {"HOURS",      "HOURS_SHORT", "AMPM",     "MINS",      "SECS",
                                               "MILISECS",   "DAY",         "DAY_NAME", "WEEKDAY",   "MONTH",
                                               "MONTH_NAME", "YEAR",        "COUNTER",  "LOCAL_TIME"};

const char* FeedClock::getPluginInfoText() {
    return "The variables created by the FeedClock plugin, and their possible values are:\n"
           "    HOURS       - 00, 01, 02, ..., 23\n"
           "    HOURS_SHORT - 12, 01, 02, ..., 11\n"
           "    AMPM        - AM, PM\n"
           "    MINS        - 00, 01, 02, ..., 59\n"
           "    SECS        - 00, 01, 02, ..., 59\n"
           "    MILISECS    - 0, 1, 2, ..., 999\n"
           "    DAY         - 1, 2, 3,..., 31\n"
           "    DAY_NAME    - Sunday, Monday, Tuesday, ..., Saturday\n"
           "    WEEKDAY     - 1, 2, 3, ...,7\n"
           "    MONTH       - 1, 2, 3, ..., 12\n"
           "    MONTH_NAME  - January, February, March, ..., December\n"
           "    YEAR        - 2006, 2007, ...\n"
           "    COUNTER     - SECS.MILISECS from the start of the day\n"
           "    LOCAL_TIME  - \n";
}

void FeedClock::forget() {
    // -1 never equals a real clock part, so after forget every guarded write in perFrame fires on
    // the next frame.
    m_last.year = m_last.month = m_last.day = m_last.weekday = -1;
    m_last.hour = m_last.minute = m_last.second = m_last.millisecond = -1;
}

void FeedClock::onFunctionInit() {
    m_variables.makeGlobal(getFontis(), "", kNames);
    forget();
    if (const FeedClockParams* p = params()) m_acted.takeAll(*p);
    // refresh runs only on the first init, or on every init when the host refreshes always; the
    // first-time flag is then cleared.
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedClock::onParam(Id id) {
    FeedClockParams* p = params();
    // A SET that leaves the value as it was writes nothing anew.
    if (p == nullptr || !m_acted.changed(id, *p)) return;
    // Turning one switch on turns the other off. take then records the other switch's new value,
    // so it does not count as a change of its own later.
    if (id == Id::LeadingZeroAll && p->LeadingZeroAll != 0) p->LeadingZeroMinsSecs = 0;
    if (id == Id::LeadingZeroMinsSecs && p->LeadingZeroMinsSecs != 0) p->LeadingZeroAll = 0;
    m_acted.take(id == Id::LeadingZeroAll ? Id::LeadingZeroMinsSecs : Id::LeadingZeroAll, *p);
    // The next frame writes every variable in the new style.
    forget();
}

void FeedClock::perFrame() {
    const FeedClockParams* p = params();
    if (p == nullptr) return;
    const fontis::CivilTime t = fontis::localNow();
    const bool zeroAll = p->LeadingZeroAll != 0;
    // LeadingZeroAll also implies padded minutes and seconds.
    const bool zeroMinsSecs = zeroAll || p->LeadingZeroMinsSecs != 0;
    const fontis::PublishedVariables& v = m_variables;

    // HOURS_SHORT and AMPM are derived from the hour, so they change with it. Hour 0 gives 12 and
    // AM; hour 13 gives 1 (or 01) and PM.
    if (t.hour != m_last.hour) {
        v.write(kHours, number(t.hour, zeroAll).c_str());
        v.write(kHoursShort, number(t.hour % 12 == 0 ? 12 : t.hour % 12, zeroAll).c_str());
        v.write(kAmPm, t.hour < 12 ? "AM" : "PM");
    }
    if (t.minute != m_last.minute) v.write(kMins, number(t.minute, zeroMinsSecs).c_str());
    if (t.second != m_last.second) v.write(kSecs, number(t.second, zeroMinsSecs).c_str());
    if (t.month != m_last.month) {
        v.write(kMonth, number(t.month, false).c_str());
        // Month 1 to 12 indexes the name at month - 1. Weekday 0 is Sunday, and WEEKDAY shows it
        // as 1.
        v.write(kMonthName, kMonthNames[t.month - 1]);
    }
    if (t.year != m_last.year) v.write(kYear, number(t.year, false).c_str());
    if (t.day != m_last.day) v.write(kDay, number(t.day, false).c_str());
    if (t.weekday != m_last.weekday) {
        v.write(kWeekday, number(t.weekday + 1, false).c_str());
        v.write(kDayName, kDayNames[t.weekday]);
    }

    v.write(kMilisecs, number(t.millisecond, false).c_str());
    char text[64];
    // Seconds since midnight: 13:05:07.250 gives 46800 + 300 + 7 + 0.25 = 47107.250.
    const double counter = t.minute * 60 + t.hour * 3600 + t.second + t.millisecond / 1000.0;
    std::snprintf(text, sizeof text, "%.3f", counter);
    v.write(kCounter, text);
    // The tick count of the local time, printed as an unsigned 64-bit integer.
    std::snprintf(text, sizeof text, "%" PRIu64, static_cast<std::uint64_t>(fontis::ticksFromCivil(t)));
    v.write(kLocalTime, text);

    // Remembered so that the next frame writes only the parts that changed.
    m_last = t;
    _api__scene_redraw();
}

KESTRA_HANDLER_PLUGIN(FeedClock)
