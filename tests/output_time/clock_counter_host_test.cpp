// The real FeedClock and FeedCounter modules in the stand-in host: the clock
// variables at a pinned time and zone, the counter's steps, wraps, "reset",
// scopes and its guard against counting its own output.
#include "FeedClockParams.h"
#include "time_test_support.h"

using namespace timetest;

namespace {

// Uses TimeHost as it stands.
class ClockHost : public TimeHost {};

TEST_F(ClockHost, RegistersAsASceneFunction) {
    const kestra::host::PluginClass* cls = h->plugin("FeedClock");
    ASSERT_NE(cls, nullptr);
    // FeedClock registers with type 4 and a hidden FieldName. The info text and the LeadingZeroAll
    // label are pinned word for word.
    EXPECT_EQ(cls->type, 4);
    EXPECT_NE(
        cls->info.at("info").find("    COUNTER     - SECS.MILISECS from the start of the day\n    LOCAL_TIME  - \n"),
        std::string::npos);
    EXPECT_EQ(cls->find("LeadingZeroAll")->label, "Leading Zero on All (HOURS, MINS, SECS)");
    EXPECT_TRUE(cls->find("FieldName")->hidden);
}

TEST_F(ClockHost, VariablesAtAPinnedTime) {
    wallMs = utcMs(2024, 2, 28, 0, 5, 7, 250);
    pin();
    h->add_function(scene, "FeedClock");
    h->run_frames(1);
    // At 00:05:07.250 UTC the short hour is 12 AM. COUNTER is 5*60+7 = 307 seconds with .250
    // milliseconds, and MONTH has no leading zero.
    EXPECT_EQ(var("HOURS"), "00");
    EXPECT_EQ(var("HOURS_SHORT"), "12");
    EXPECT_EQ(var("AMPM"), "AM");
    EXPECT_EQ(var("MINS"), "05");
    EXPECT_EQ(var("SECS"), "07");
    EXPECT_EQ(var("MILISECS"), "250");
    EXPECT_EQ(var("COUNTER"), "307.250");
    EXPECT_EQ(var("DAY"), "28");
    EXPECT_EQ(var("DAY_NAME"), "Wednesday");
    EXPECT_EQ(var("WEEKDAY"), "4");
    EXPECT_EQ(var("MONTH"), "2");
    EXPECT_EQ(var("MONTH_NAME"), "February");
    EXPECT_EQ(var("YEAR"), "2024");
    EXPECT_EQ(var("LOCAL_TIME"), std::to_string(fontis::kUnixEpochTicks + wallMs * fontis::kTicksPerMs));
    // Local time follows TZ; the afternoon is PM.
    setZone("EST5");
    // EST5 is five hours behind UTC, so 14:05:07.250 UTC shows as 09.
    frameAfter(14 * 3600 * 1000);  // 14:05:07.250 UTC is 09:05:07.250 in the zone
    EXPECT_EQ(var("HOURS"), "09");
    EXPECT_EQ(var("HOURS_SHORT"), "09");
    setZone("UTC0");
    frameAfter(0);
    // In UTC the same time is 2 PM. COUNTER is 14*3600+307 = 50707 seconds plus .250.
    EXPECT_EQ(var("HOURS_SHORT"), "02");
    EXPECT_EQ(var("AMPM"), "PM");
    EXPECT_EQ(var("COUNTER"), "50707.250");
}

TEST_F(ClockHost, LeadingZeroSwitchesAreExclusiveAndApplyAtOnce) {
    using feedclock::FeedClockParams;
    wallMs = utcMs(2024, 2, 28, 7, 5, 7);
    pin();
    Id f = h->add_function(scene, "FeedClock");
    h->run_frames(1);
    EXPECT_EQ(var("HOURS"), "07");
    // Turning on LeadingZeroMinsSecs clears LeadingZeroAll at once. The hours lose their zero
    // while the minutes keep theirs. With both off, no part is padded.
    setParams(f, {{"LeadingZeroMinsSecs", "1"}});
    EXPECT_EQ(params<FeedClockParams>(f)->LeadingZeroAll, 0);
    h->run_frames(1);
    EXPECT_EQ(var("HOURS"), "7");
    EXPECT_EQ(var("HOURS_SHORT"), "7");
    EXPECT_EQ(var("MINS"), "05");
    setParams(f, {{"LeadingZeroMinsSecs", "0"}});
    h->run_frames(1);
    EXPECT_EQ(var("MINS"), "5");
    EXPECT_EQ(var("SECS"), "7");
    setParams(f, {{"LeadingZeroAll", "1"}});
    h->run_frames(1);
    EXPECT_EQ(var("SECS"), "07");
}

class CounterHost : public TimeHost {
protected:
    // Defaults come first, and the caller's pairs are appended after them. Tests passing
    // "outfield" or "outScope" rely on the later pair taking effect. made("count") creates the
    // output field.
    Id counter(const std::vector<std::pair<std::string, std::string>>& params) {
        std::vector<std::pair<std::string, std::string>> all = {{"FieldName", "hits"}, {"outfield", "count"}};
        all.insert(all.end(), params.begin(), params.end());
        Id f = add(c, "FeedCounter", all);
        made("count");
        return f;
    }
    // Writes each value to "hits" and records the output after each write, joined by spaces.
    std::string counts(const std::vector<std::string>& values, const std::string& out = "count") {
        std::string seen;
        for (const std::string& v : values) {
            write("hits=" + v);
            seen += var(out) + " ";
        }
        return seen;
    }
};

TEST_F(CounterHost, CountsUpWrapsAndResets) {
    counter({{"from", "0"}, {"to", "3"}, {"step", "1"}});
    // Counting 0 to 3 by 1, the first hit shows 1 and after 3 it wraps to 0. "reset" and "RESET"
    // both go back to 0, and the next hit shows 1.
    EXPECT_EQ(counts({"a", "b", "c", "d", "e", "reset", "x", "RESET", "y"}), "1 2 3 0 1 0 1 0 1 ");
}

TEST_F(CounterHost, CountsDown) {
    counter({{"from", "10"}, {"to", "0"}, {"step", "5"}});
    // Counting down, the first hit shows "from" (10), then 5 and 0, then wraps to 10.
    EXPECT_EQ(counts({"a", "b", "c", "d"}), "10 5 0 10 ");
}

TEST_F(CounterHost, LargeRangesDoNotOverflow) {
    counter({{"from", "2147483000"}, {"to", "2147483647"}, {"step", "100000"}});
    // 2147483000 + 100000 would pass INT_MAX (2147483647), so the counter returns to "from"
    // instead of overflowing.
    EXPECT_EQ(counts({"a", "b"}), "2147483000 2147483000 ");
}

TEST_F(CounterHost, ItsOwnFieldDoesNotCountAgain) {
    // The count is written into "hits" itself. That write is not counted again, so each outside
    // write adds exactly one.
    counter({{"outfield", "hits"}, {"from", "0"}, {"to", "100"}});
    write("hits=a");
    EXPECT_EQ(var("hits"), "1");
    write("hits=b");
    EXPECT_EQ(var("hits"), "2");
}

TEST_F(CounterHost, LocalScopeWritesNextToTheField) {
    Id f = counter({{"outScope", "0"}});
    write("hits=a");
    EXPECT_EQ(var("count"), "");  // a field at the pool root has no parent path
    made("Match/hits", false);
    made("Match/count");
    setParams(f, {{"FieldName", "Match/hits"}});
    write("Match/hits=a");
    // The count carries over from the first hit, which was counted but had nowhere to go, so it
    // shows 2.
    EXPECT_EQ(var("Match/count"), "2");
}

TEST_F(CounterHost, OutputNamesThatWouldReshapeTheCommandAreRefused) {
    // A name holding ';' is refused whole: neither "count" nor "stolen" is written.
    counter({{"outfield", "count;stolen=1"}});
    write("hits=a");
    EXPECT_EQ(var("stolen"), "<missing>");
    EXPECT_EQ(var("count"), "");
}

}  // namespace
