// The real FeedTime module in the stand-in host, with a pinned clock and TZ
// set per test.
#include <map>

#include "FeedTimeParams.h"
#include "time_test_support.h"

using namespace timetest;

namespace {

// Fixture over TimeHost that builds FeedTime functions with a fixed input field and scope, and
// reads all of one prefix's variables at once so a full result compares in a single EXPECT_EQ.
class FeedTimeHost : public TimeHost {
protected:
    // A global FeedTime on field "in" with the given parameters.
    Id feedTime(const std::vector<std::pair<std::string, std::string>>& params) {
        // FieldName "in" and VarScope 1 always lead the list and the caller's pairs follow in
        // their given order, so each test names only the parameters it varies.
        std::vector<std::pair<std::string, std::string>> all = {{"FieldName", "in"}, {"VarScope", "1"}};
        all.insert(all.end(), params.begin(), params.end());
        // The returned id is what later setParams, press_button and delete_function calls take.
        return add(c, "FeedTime", all);
    }
    // Each suffix is read through var, so a variable absent from the pool still gets an entry
    // holding whatever var reports for it ("<missing>" in the tests below).
    std::map<std::string, std::string> variables(const std::string& prefix = "T1") const {
        std::map<std::string, std::string> out;
        for (const char* suffix : kSuffixes) out[suffix] = var(prefix + suffix);
        return out;
    }
    // Sixteen suffixes, used both to build whole-result maps and to hang a counting handler on
    // every variable of a prefix.
    static constexpr const char* kSuffixes[] = {
        "_DAY",       "_HOUR",     "_MIN",   "_SEC",  "_WEEKDAY", "_MONTH",      "_YEAR",       "_DAYNAME",
        "_MONTHNAME", "_HOURNAME", "_FHOUR", "_MSEC", "_RELDAY",  "_RELDAYNAME", "_HOUR_SHORT", "_AMPM"};
};

TEST_F(FeedTimeHost, RegistersItsParametersWithButtonsInTheNumbering) {
    const kestra::host::PluginClass* cls = h->plugin("FeedTime");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->type, 2);
    EXPECT_EQ(cls->find("FieldName")->label, "Field Name");
    EXPECT_NE(cls->info.at("info").find("The variables created by the FeedTime plugin are:\n    <Prefix>_DAY\n"),
              std::string::npos);
    EXPECT_NE(cls->info.at("info").find("    <Prefix>_HOUR_SHORT\n    <Prefix>_AMPM\n"), std::string::npos);
    // Init and Reset hold 28 and 29, so WeekDirector after them is 30: the buttons take places in
    // the same numbering as the other parameters.
    EXPECT_EQ(cls->find("VarPrefix")->number, 11);
    EXPECT_EQ(cls->find("Init")->number, 28);
    EXPECT_EQ(cls->find("Reset")->number, 29);
    EXPECT_EQ(cls->find("WeekDirector")->number, 30);
    EXPECT_EQ(cls->find("ISO_TZ")->label, "Output Field Time Zone");
    // Entries are compared exactly, padding spaces included.
    EXPECT_EQ(cls->find("TZ")->entries, (std::vector<std::string>{"   As Is   ", "UTC->Local", "Local->UTC"}));
    EXPECT_EQ(cls->find("UpdateMode")->entries,
              (std::vector<std::string>{" On Input Field Change", "On Time Change (Continuous) "}));
    EXPECT_EQ(cls->find("offsetField")->int_default, 1);
    EXPECT_EQ(cls->find("DayNames")->max_length, 1000);
    EXPECT_TRUE(cls->find("oldFieldname")->hidden);
}

TEST_F(FeedTimeHost, SecondZeroIsTheStartOf1970) {
    feedTime({{"Res", "1"}});
    write("in=0");
    // _WEEKDAY 5 for Thursday counts Sunday as 1. _RELDAY is measured from the pinned today,
    // 2024-02-28: 2024-01-01 is day 19723 after the epoch, plus 31 + 27 gives 19781. Hour 0 shows
    // as 12 AM, and a day that is not yesterday, today or tomorrow keeps its weekday name.
    const std::map<std::string, std::string> expected = {{"_DAY", "1"},
                                                         {"_HOUR", "0"},
                                                         {"_MIN", "0"},
                                                         {"_SEC", "0"},
                                                         {"_WEEKDAY", "5"},
                                                         {"_MONTH", "1"},
                                                         {"_YEAR", "1970"},
                                                         {"_DAYNAME", "Thursday"},
                                                         {"_MONTHNAME", "January"},
                                                         {"_HOURNAME", "0"},
                                                         {"_FHOUR", "0.000000"},
                                                         {"_MSEC", "0"},
                                                         {"_RELDAY", "-19781"},
                                                         {"_RELDAYNAME", "Thursday"},
                                                         {"_HOUR_SHORT", "12"},
                                                         {"_AMPM", "AM"}};
    EXPECT_EQ(variables(), expected);
}

TEST_F(FeedTimeHost, CountsOfMinutesSecondsAndMilliseconds) {
    struct Case {
        const char* format;
        const char* value;
        const char *hour, *min, *sec, *msec, *day;
    } const cases[] = {
        {"0", "90", "1", "30", "0", "0", "1"},
        {"1", "86399", "23", "59", "59", "0", "1"},
        {"2", "1500", "0", "0", "1", "500", "1"},
        {"0", "abc", "0", "0", "0", "0", "1"},
        // No 64-bit count of minutes this large fits the scale: read as 1970.
        {"0", "9223372036854775807", "0", "0", "0", "0", "1"},
        {"0", "99999999999999999999999", "0", "0", "0", "0", "1"},
    };
    // One function serves every case. setParams switches Res between writes: 0 reads minutes (90
    // is 01:30), 1 reads seconds (86399 is 23:59:59) and 2 reads milliseconds (1500 is
    // 00:00:01.500). Text that is not a number reads as zero.
    Id f = feedTime({});
    for (const Case& k : cases) {
        setParams(f, {{"Res", k.format}});
        write(std::string("in=") + k.value);
        SCOPED_TRACE(std::string(k.format) + " " + k.value);
        EXPECT_EQ(var("T1_HOUR"), k.hour);
        EXPECT_EQ(var("T1_MIN"), k.min);
        EXPECT_EQ(var("T1_SEC"), k.sec);
        EXPECT_EQ(var("T1_MSEC"), k.msec);
    }
    // -5 ms is 1969-12-31 23:59:59.995.
    setParams(f, {{"Res", "2"}});
    // A negative count reaches back before the epoch rather than being clamped to it.
    write("in=-5");
    EXPECT_EQ(var("T1_YEAR"), "1969");
    EXPECT_EQ(var("T1_MSEC"), "995");
}

TEST_F(FeedTimeHost, IsoTextsWithZonesAndOffsets) {
    // "EST5" has no summer rule, so the local bias is a fixed 300 minutes in every case.
    setZone("EST5");  // standard time five hours behind UTC: bias 300 minutes
    struct Case {
        const char* text;
        int isoZone;
        const char *day, *hour, *min, *sec, *msec, *fhour;
    } const cases[] = {
        {"2024-02-29T23:59:30.250+01:00", 2, "29", "22", "59", "30", "250", "22.991667"},
        {"2024-02-29T23:59:30.250+01:00", 0, "29", "23", "59", "30", "250", "23.991667"},
        {"2024-02-29T23:59:30.250+01:00", 1, "29", "17", "59", "30", "250", "17.991667"},
        {"2024-02-29T23:59:30.250-01:30", 2, "1", "1", "29", "30", "250", "1.491667"},
        {"2024-02-29t10:00:00Z", 2, "29", "10", "0", "0", "0", "10.000000"},
        {"2024-02-29T10:00:00.9996", 0, "29", "10", "0", "0", "999", "10.000000"},
        // Failures read as 1970-01-01 00:00:00.
        {"2024-02-29 10:00:00", 2, "1", "0", "0", "0", "0", "0.000000"},
        {"2024-02T10:00:00", 2, "1", "0", "0", "0", "0", "0.000000"},
        {"2024-02-29T10:00", 2, "1", "0", "0", "0", "0", "0.000000"},
        {"2023-02-29T10:00:00", 2, "1", "0", "0", "0", "0", "0.000000"},
        {"2024-13-01T10:00:00", 2, "1", "0", "0", "0", "0", "0.000000"},
        {"2024-02-29T10:00:00+999999999999", 2, "1", "0", "0", "0", "0", "0.000000"},
        {"", 2, "1", "0", "0", "0", "0", "0.000000"},
    };
    // ISO_TZ 0 keeps the written clock time. Otherwise the text's offset is applied first: +01:00
    // at 23:59:30 is 22:59:30 UTC (zone 2), or 17:59:30 in EST (zone 1). FHOUR adds minutes and
    // whole seconds but not milliseconds: 22 + 59/60 + 30/3600 = 22.991667. With -01:30 the time
    // crosses into 1 March.
    Id f = feedTime({{"Res", "3"}});
    for (const Case& k : cases) {
        setParams(f, {{"ISO_TZ", std::to_string(k.isoZone)}});
        // The empty case writes a bare "in=" instead of an empty pair of quotes.
        write(*k.text == '\0' ? std::string("in=") : std::string("in=\"\"") + k.text + "\"\"");
        SCOPED_TRACE(std::string(k.text) + " zone " + std::to_string(k.isoZone));
        EXPECT_EQ(var("T1_DAY"), k.day);
        EXPECT_EQ(var("T1_HOUR"), k.hour);
        EXPECT_EQ(var("T1_MIN"), k.min);
        EXPECT_EQ(var("T1_SEC"), k.sec);
        EXPECT_EQ(var("T1_MSEC"), k.msec);
        EXPECT_EQ(var("T1_FHOUR"), k.fhour);
    }
}

TEST_F(FeedTimeHost, LongInputIsCutNotOverrun) {
    // 60 digits of year plus the rest exceed the 63 characters kept, so the cut text fails to
    // parse and reads as 1970.
    feedTime({{"Res", "3"}, {"ISO_TZ", "2"}});
    // The time sits past the 63 characters kept: the text no longer reads.
    write("in=\"\"" + std::string(60, '2') + "-01-01T10:00:00\"\"");
    EXPECT_EQ(var("T1_YEAR"), "1970");
    // A fraction longer than 13 digits is read to 13.
    write("in=\"\"2024-01-01T10:00:00.12345678901234567890\"\"");
    // Extra fraction digits are cut, not rounded: .1234… gives 123 ms, and the date still reads.
    EXPECT_EQ(var("T1_MSEC"), "123");
    EXPECT_EQ(var("T1_YEAR"), "2024");
}

TEST_F(FeedTimeHost, InputZoneConversionsUseTheStandardBias) {
    setZone("CET-1CEST,M3.5.0,M10.5.0/3");  // bias -60, summer time not counted
    // TZ 1 is UTC->Local per the entries checked above, so epoch zero becomes 01:00 under the CET
    // bias of -60.
    Id f = feedTime({{"Res", "1"}, {"TZ", "1"}});
    write("in=0");
    EXPECT_EQ(var("T1_HOUR"), "1");
    setParams(f, {{"TZ", "2"}});
    // 15552000 s is 180 days. Local->UTC takes away the standard hour only, giving 29 June 23:00
    // rather than the 22:00 that summer time would give.
    write("in=15552000");  // 1970-06-30 00:00 UTC, summer: still one hour
    EXPECT_EQ(var("T1_HOUR"), "23");
    EXPECT_EQ(var("T1_DAY"), "29");
}

TEST_F(FeedTimeHost, LeadingZerosOnTheClockPartsOnly) {
    Id f = feedTime({{"Res", "3"}, {"LeadingZero", "1"}});
    // Init makes the hour-name list pick up the leading-zero style. Without it, HOURNAME would
    // keep the style the lists were last read with.
    h->press_button(f, "Init");  // hour names take the style when the lists are read
    write("in=\"\"2024-03-07T07:05:09.004\"\"");
    EXPECT_EQ(var("T1_HOUR"), "07");
    EXPECT_EQ(var("T1_MIN"), "05");
    EXPECT_EQ(var("T1_SEC"), "09");
    // Milliseconds pad to three digits and the other clock parts to two. DAY and MONTH stay
    // unpadded.
    EXPECT_EQ(var("T1_MSEC"), "004");
    EXPECT_EQ(var("T1_HOUR_SHORT"), "07");
    EXPECT_EQ(var("T1_HOURNAME"), "07");
    EXPECT_EQ(var("T1_DAY"), "7");
    EXPECT_EQ(var("T1_MONTH"), "3");
    write("in=\"\"2024-03-07T19:05:09\"\"");
    // 19:05 becomes 07 PM on the twelve-hour fields.
    EXPECT_EQ(var("T1_HOUR_SHORT"), "07");
    EXPECT_EQ(var("T1_AMPM"), "PM");
}

TEST_F(FeedTimeHost, RelativeDayFollowsTheMachinesDateAndTheOffset) {
    // Now: Wednesday 2024-02-28 12:00 UTC.
    Id f = feedTime({{"inputIsLocalTime", "1"}});
    // With inputIsLocalTime the machine clock is used, so the unreadable "x" changes nothing.
    write("in=x");
    EXPECT_EQ(var("T1_RELDAY"), "0");
    EXPECT_EQ(var("T1_RELDAYNAME"), "Today");
    // Parameter changes alone recompute the variables; no write follows. A one-day offset from
    // Wednesday gives Thursday, named Tomorrow.
    setParams(f, {{"offsetField", "0"}, {"offset", "1"}});
    EXPECT_EQ(var("T1_RELDAYNAME"), "Tomorrow");
    EXPECT_EQ(var("T1_DAYNAME"), "Thursday");
    setParams(f, {{"ReplaceTomorrow", "Morgen"}});
    EXPECT_EQ(var("T1_RELDAYNAME"), "Morgen");
    setParams(f, {{"offset", "-1"}});
    EXPECT_EQ(var("T1_RELDAY"), "-1");
    EXPECT_EQ(var("T1_RELDAYNAME"), "Yesterday");
    setParams(f, {{"offset", "5"}});
    // Wednesday plus 5 is Monday. Offsets beyond ±1 show the weekday name instead of a relative
    // word.
    EXPECT_EQ(var("T1_RELDAYNAME"), "Monday");
    // Any time of yesterday is -1: 1 ms before today's midnight.
    setParams(f, {{"inputIsLocalTime", "0"}, {"offset", "0"}, {"Res", "2"}});
    // 2024-02-27 23:59:59.999 UTC is still yesterday, because relative days compare dates, not
    // 24-hour spans.
    write("in=" + std::to_string(utcMs(2024, 2, 28) - 1));
    EXPECT_EQ(var("T1_RELDAY"), "-1");
}

TEST_F(FeedTimeHost, NameListsNeedEnoughEntries) {
    Id f = feedTime({{"Res", "1"},
                     {"DayNames", "So,Mo,Di,Mi,Do,Fr"},
                     {"MonthNames", "Jan|Feb|Mar|Apr|Mai|Jun|Jul|Aug|Sep|Okt|Nov|Dez"}});
    // Six day names are too few, so the English names stay. Twelve month names split on '|' are
    // taken.
    h->press_button(f, "Init");
    write("in=0");
    EXPECT_EQ(var("T1_DAYNAME"), "Thursday");
    EXPECT_EQ(var("T1_MONTHNAME"), "Jan");
    setParams(f, {{"DayNames", "So;Mo;Di;Mi;Do;Fr;Sa"}});
    h->press_button(f, "Init");
    write("in=1");
    // With seven names, Thursday (fifth from Sunday) becomes "Do".
    EXPECT_EQ(var("T1_DAYNAME"), "Do");
}

TEST_F(FeedTimeHost, OnlyChangedVariablesAreRewrittenAndResetRewritesAll) {
    feedTime({{"Res", "1"}});
    write("in=100");
    std::map<std::string, CountingHandler> counters;
    for (const char* suffix : kSuffixes)
        pool()->getField((std::string("T1") + suffix).c_str(), 0, 1)->registerHandler(&counters[suffix]);
    // Registering a handler calls it once with the current value, so every count is zeroed before
    // the write under test.
    for (auto& [name, counter] : counters) counter.count = 0;  // registering tells the value once
    write("in=101");
    for (const char* suffix : kSuffixes) {
        // 100 s to 101 s changes only the seconds and the fractional hour (0.027778 to 0.028056).
        const bool changed = std::string(suffix) == "_SEC" || std::string(suffix) == "_FHOUR";
        EXPECT_EQ(counters[suffix].count, changed ? 1 : 0) << suffix;
    }
    for (auto& [name, counter] : counters) counter.count = 0;
    // feedTime's id was not kept, so it is looked up by name here.
    Id f = h->function(c, "FeedTime");
    h->press_button(f, "Reset");
    // Reset writes every variable again, once, in the frame after it, still from input 101.
    h->run_frames(1);  // an update one frame after a reset, with the last input
    for (const char* suffix : kSuffixes) EXPECT_EQ(counters[suffix].count, 1) << suffix;
    EXPECT_EQ(var("T1_SEC"), "41");
    for (auto& [name, counter] : counters) {
        counter.count = 0;
        // The handlers live in this local map, so they are taken off the fields before the map is
        // destroyed.
        pool()->getField(("T1" + name).c_str(), 0, 1)->unregisterHandler(&counter);
    }
}

TEST_F(FeedTimeHost, WeekDirectorIsPlacedAndFollowsARename) {
    Id week = h->add_director(scene, "Week", 0, 100);
    Id other = h->add_director(scene, "Other", 10, 20);
    // The director is placed at the fraction of the week since Sunday 00:00, scaled into its 0 to
    // 100 range.
    Id f = feedTime({{"Res", "3"}, {"WeekDirector", "Week"}});
    // Wednesday noon: (3 x 1440 + 720) / 10080 = one half.
    write("in=\"\"2024-02-28T12:00:00\"\"");
    EXPECT_DOUBLE_EQ(h->director(week)->time, 50.0);
    EXPECT_GE(h->director(week)->stops, 1);
    // Placing stops the director; it is not left running.
    EXPECT_FALSE(h->director(week)->running);
    // Sunday 00:00 is the start.
    write("in=\"\"2024-03-03T00:00:00\"\"");
    EXPECT_DOUBLE_EQ(h->director(week)->time, 0.0);
    // A new name counts at once.
    setParams(f, {{"WeekDirector", "Other"}});
    write("in=\"\"2024-02-28T12:00:00\"\"");
    // Other spans 10 to 20, so half a week is 10 + 0.5 × 10 = 15.
    EXPECT_DOUBLE_EQ(h->director(other)->time, 15.0);
    // A missing director is skipped.
    setParams(f, {{"WeekDirector", "Nobody"}});
    write("in=\"\"2024-02-29T12:00:00\"\"");
    // Thursday noon would place Other at about 16.43; staying at 15 shows it is not touched once
    // the name changes. The variables are still written (WEEKDAY 5).
    EXPECT_DOUBLE_EQ(h->director(other)->time, 15.0);
    EXPECT_EQ(var("T1_WEEKDAY"), "5");
}

TEST_F(FeedTimeHost, ContinuousModeFollowsTheClock) {
    feedTime({{"inputIsLocalTime", "1"}, {"UpdateMode", "1"}});
    // frameAfter advances the pinned clock by the given milliseconds and runs a frame. Continuous
    // mode updates from the clock without any input write.
    frameAfter(0);
    EXPECT_EQ(var("T1_HOUR"), "12");
    EXPECT_EQ(var("T1_SEC"), "0");
    frameAfter(1250);
    EXPECT_EQ(var("T1_SEC"), "1");
    EXPECT_EQ(var("T1_MSEC"), "250");
    setZone("JST-9");
    frameAfter(0);
    // A zone change with no clock step still shows up on the next frame: 12:00 UTC is 21:00 in
    // JST, still Wednesday.
    EXPECT_EQ(var("T1_HOUR"), "21");
    EXPECT_EQ(var("T1_DAYNAME"), "Wednesday");
}

TEST_F(FeedTimeHost, LocalScopeSitsNextToTheBoundField) {
    // VarScope is left out here, unlike in feedTime, so the variables take the scope that applies
    // when no scope is given.
    Id f = add(c, "FeedTime", {{"Res", "1"}, {"VarPrefix", "K"}});
    {
        // The field is made inside a scene context so that it exists under that path before
        // FeedTime binds to it.
        auto context = h->enter(kNone, scene);
        ASSERT_NE(findOrCreateValue(pool(), "Match/start"), nullptr);
    }
    setParams(f, {{"FieldName", "Match/start"}});
    write("Match/start=3600");
    // 3600 s is 01:00. Variables are made beside the bound field (Match/K_HOUR), and none appear
    // at the top level.
    EXPECT_EQ(var("Match/K_HOUR"), "1");
    EXPECT_EQ(var("K_HOUR"), "<missing>");
}

TEST_F(FeedTimeHost, LocalScopeAtThePoolRootMakesNothing) {
    Id f = add(c, "FeedTime", {{"FieldName", "in"}, {"Res", "1"}, {"VarPrefix", "ROOT"}});
    Id d = h->add_director(scene, "Week", 0, 70);
    setParams(f, {{"WeekDirector", "Week"}});
    write("in=0");
    EXPECT_EQ(var("ROOT_YEAR"), "<missing>");
    // The director is placed all the same: Thursday 00:00.
    EXPECT_DOUBLE_EQ(h->director(d)->time, 40.0);
}

TEST_F(FeedTimeHost, UpdateDataMessageWritesEverythingAgain) {
    Id f = feedTime({{"Res", "1"}});
    write("in=5");
    CountingHandler counter;
    pool()->getField("T1_YEAR", 0, 1)->registerHandler(&counter);
    counter.count = 0;
    // The UDAT message rewrites even T1_YEAR, which did not change.
    h->dispatch(f, KESTRA_CODE('U', 'D', 'A', 'T'));
    EXPECT_EQ(counter.count, 1);
    pool()->getField("T1_YEAR", 0, 1)->unregisterHandler(&counter);
}

}  // namespace

namespace {

TEST_F(FeedTimeHost, EditorShowsTheInputOptionsThatApply) {
    Id f = feedTime({{"Res", "3"}});
    // Returns the last value logged for the parameter's show call, or -1 if it was never sent. The
    // log is cleared before each gui_status for this reason.
    auto shown = [&](const std::string& name) {
        int value = -1;
        for (const auto& r : h->gui())
            if (r.call == "evSendGuiParameterShow" && r.name == name) value = r.value;
        return value;
    };
    h->clear_logs();
    h->gui_status(f);
    // With input from the field and Res 3, the ISO options show, while UpdateMode and the TZ
    // conversion are hidden.
    EXPECT_EQ(shown("UpdateMode"), 0);
    EXPECT_EQ(shown("Res"), 1);
    EXPECT_EQ(shown("ISO_TZ"), 1);
    EXPECT_EQ(shown("TZ"), 0);
    setParams(f, {{"inputIsLocalTime", "1"}});
    h->clear_logs();
    h->gui_status(f);
    // Once input comes from the clock, UpdateMode appears and the input-format options hide.
    EXPECT_EQ(shown("UpdateMode"), 1);
    EXPECT_EQ(shown("Res"), 0);
    EXPECT_EQ(shown("ISO_TZ"), 0);
}

}  // namespace

namespace {

TEST_F(FeedTimeHost, AVariableDroppedFromThePoolStaysSafeToWrite) {
    Id f = feedTime({{"Res", "1"}});
    write("in=5");
    DataField* sec = pool()->getField("T1_SEC", 0, 1);
    ASSERT_NE(sec, nullptr);
    // At least two references are held, so removing the field from the pool leaves the plug-in's
    // object alive.
    EXPECT_GE(sec->getRef(), 2);  // the pool's and the plug-in's
    pool()->removeField("T1_SEC", 0);
    EXPECT_EQ(var("T1_SEC"), "<missing>");
    write("in=6");  // written into the dropped field the plug-in still holds
    EXPECT_EQ(*sec->getData(0), "6");
    // Remade under another prefix, the plug-in lets the dropped field go.
    setParams(f, {{"VarPrefix", "T2"}});
    // Changing the prefix makes T2 variables at once with the current value, with no further
    // write.
    EXPECT_EQ(var("T2_SEC"), "6");
    h->delete_function(f);
    EXPECT_EQ(var("T2_SEC"), "6");  // variables stay in the pool
}

}  // namespace
