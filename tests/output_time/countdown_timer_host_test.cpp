// The real FeedCountdown and FeedTimer modules in the stand-in host with a
// pinned clock: variables, actions once per target, the offset action, the
// "Set Target" button and the timer's intervals.
#include "FeedCountdownParams.h"
#include "time_test_support.h"

using namespace timetest;

namespace {

class CountdownHost : public TimeHost {
protected:
    // A countdown to 2024-02-28 12:00:01 (one second after the pinned clock).
    Id countdown(const std::vector<std::pair<std::string, std::string>>& extra) {
        std::vector<std::pair<std::string, std::string>> all = {{"TargetYear", "2024"},
                                                                {"TargetMonth", "2"},
                                                                {"TargetDay", "28"},
                                                                {"TargetHour", "12"},
                                                                {"TargetMinute", "0"},
                                                                {"TargetSecond", "1"},
                                                                {"actionOnTime", "0 ONTIME GET"}};
        all.insert(all.end(), extra.begin(), extra.end());
        return add(c, "FeedCountdown", all);
    }
};

TEST_F(CountdownHost, Registration) {
    const kestra::host::PluginClass* cls = h->plugin("FeedCountdown");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->type, 2);
    EXPECT_NE(cls->info.at("info").find("The variables created by the FeedCountDown plugin are:\n    <Prefix>_DAYS\n"),
              std::string::npos);
    EXPECT_EQ(cls->find("now")->number, 25);
    EXPECT_EQ(cls->find("offsetUnits")->number, 26);
    EXPECT_EQ(cls->find("targetOffset")->number, 27);
    EXPECT_EQ(cls->find("VarScope")->int_default, 1);
    EXPECT_EQ(cls->find("TargetYear")->int_max, 2050);
    EXPECT_EQ(cls->find("LeadingZeroMinsSecs")->label, "Leading Zero Minutes, Seconds");
    const kestra::host::PluginClass* timer = h->plugin("FeedTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->find("interval")->label, "Interval - in miliseconds");
    EXPECT_EQ(timer->find("interval")->int_max, 86400000);
    EXPECT_EQ(timer->params.back().size, 16);
}

TEST_F(CountdownHost, CountsThroughTheTargetWithOneAction) {
    countdown({});
    h->run_frames(1);
    EXPECT_EQ(var("CD1_SIGN"), "+1");
    EXPECT_EQ(var("CD1_SECS"), "01");
    EXPECT_EQ(var("CD1_TENTH_SECS"), "0");
    EXPECT_EQ(var("CD1_MINS"), "00");
    EXPECT_EQ(var("CD1_HOURS"), "00");
    EXPECT_EQ(var("CD1_DAYS"), "0");
    EXPECT_EQ(var("CD1_SECS_TOTAL"), "1");
    std::string tenths;
    // 50 frames a second up to two seconds after the target.
    for (int frame = 0; frame < 150; ++frame) {
        frameAfter(20);
        if (wallMs <= utcMs(2024, 2, 28, 12, 0, 1) && (tenths.empty() || tenths.back() != var("CD1_TENTH_SECS")[0]))
            tenths += var("CD1_TENTH_SECS");
    }
    EXPECT_EQ(tenths, "9876543210");
    EXPECT_EQ(commandsContaining("ONTIME"), 1);
    EXPECT_EQ(var("CD1_SIGN"), "-1");
    EXPECT_EQ(var("CD1_SECS"), "02");
    EXPECT_EQ(var("CD1_SECS_TOTAL"), "2");
    // Statements starting "0 " reach the host as "-1 ...".
    bool sent = false;
    for (const auto& r : h->commands()) sent = sent || r.text == "-1 ONTIME GET";
    EXPECT_TRUE(sent);
}

TEST_F(CountdownHost, PassingTheTargetBetweenFramesStillRunsTheActionOnce) {
    countdown({});
    h->run_frames(1);
    for (int frame = 0; frame < 8; ++frame) frameAfter(450);  // never within a tenth of the target
    EXPECT_EQ(commandsContaining("ONTIME"), 1);
}

TEST_F(CountdownHost, ATargetLongPastRunsNothing) {
    countdown({{"TargetYear", "2020"}});
    for (int frame = 0; frame < 10; ++frame) frameAfter(100);
    EXPECT_EQ(commandsContaining("ONTIME"), 0);
    EXPECT_EQ(var("CD1_SIGN"), "-1");
}

TEST_F(CountdownHost, StopOnTimeFreezesTheVariables) {
    countdown({{"stopOnTime", "1"}});
    for (int frame = 0; frame < 100; ++frame) frameAfter(20);
    EXPECT_EQ(commandsContaining("ONTIME"), 1);
    EXPECT_EQ(var("CD1_SECS"), "00");
    EXPECT_EQ(var("CD1_TENTH_SECS"), "0");
    // A new target counts again.
    setParams(h->function(c, "FeedCountdown"), {{"TargetMinute", "1"}});
    frameAfter(20);
    EXPECT_EQ(var("CD1_SECS"), "58");
    EXPECT_EQ(var("CD1_SIGN"), "+1");
}

TEST_F(CountdownHost, OffsetActionRunsOncePerTargetBeforeOrAfter) {
    for (const char* diff : {"10", "-10"}) {
        SCOPED_TRACE(diff);
        h->clear_logs();
        Id f = countdown({{"TargetSecond", "12"},
                          {"timeDiff", diff},
                          {"stopOnTime", "1"},
                          {"actionOnTimeDiff", std::string("0 OFFSET") + diff + " GET"}});
        for (int frame = 0; frame < 300; ++frame) frameAfter(100);  // through 30 seconds
        EXPECT_EQ(commandsContaining(std::string("OFFSET") + diff + " "), 1);
        EXPECT_EQ(commandsContaining("ONTIME"), 1);
        h->delete_function(f);
        wallMs = utcMs(2024, 2, 28, 12, 0, 0);
        pin();
    }
}

TEST_F(CountdownHost, SetTargetButtonUsesNowPlusTheOffset) {
    using feedcountdown::FeedCountdownParams;
    wallMs = utcMs(2024, 2, 28, 23, 59, 30, 500);
    pin();
    Id f = countdown({{"targetOffset", "2"}, {"offsetUnits", "1"}});
    h->set_on_air(false);
    h->clear_logs();
    ASSERT_TRUE(h->press_button(f, "now"));
    const FeedCountdownParams* p = params<FeedCountdownParams>(f);
    EXPECT_EQ(p->TargetYear, 2024);
    EXPECT_EQ(p->TargetMonth, 2);
    EXPECT_EQ(p->TargetDay, 29);
    EXPECT_EQ(p->TargetHour, 0);
    EXPECT_EQ(p->TargetMinute, 1);
    EXPECT_EQ(p->TargetSecond, 30);
    int updates = 0, recomputes = 0;
    for (const auto& r : h->gui()) {
        updates += r.call == "_api__gui_container_editor_update";
        recomputes += r.call == "_api__gui_container_editor_recompute";
    }
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(recomputes, 1);
    // The target keeps the milliseconds of now: two minutes to go exactly.
    h->run_frames(1);
    EXPECT_EQ(var("CD1_MINS_TOTAL"), "2");
    EXPECT_EQ(var("CD1_SECS_TOTAL"), "120");
    // On air the editor is left alone.
    h->set_on_air(true);
    h->clear_logs();
    h->press_button(f, "now");
    for (const auto& r : h->gui()) EXPECT_EQ(r.call.find("container_editor"), std::string::npos);
}

TEST_F(CountdownHost, LeadingZeroSwitchesAreExclusive) {
    using feedcountdown::FeedCountdownParams;
    Id f = countdown({{"TargetMinute", "5"}, {"TargetHour", "13"}});
    h->run_frames(1);
    EXPECT_EQ(var("CD1_HOURS"), "01");
    EXPECT_EQ(var("CD1_MINS"), "05");
    setParams(f, {{"LeadingZeroMinsSecs", "1"}});
    EXPECT_EQ(params<FeedCountdownParams>(f)->LeadingZero, 0);
    h->run_frames(1);
    EXPECT_EQ(var("CD1_HOURS"), "1");
    EXPECT_EQ(var("CD1_MINS"), "05");
    setParams(f, {{"LeadingZero", "1"}});
    EXPECT_EQ(params<FeedCountdownParams>(f)->LeadingZeroMinsSecs, 0);
    setParams(f, {{"LeadingZero", "0"}});
    h->run_frames(1);
    EXPECT_EQ(var("CD1_MINS"), "5");
    EXPECT_EQ(var("CD1_SECS"), "1");
}

TEST_F(CountdownHost, LocalScopeNeedsAStructure) {
    Id f = countdown({{"VarScope", "0"}, {"VarPrefix", "LS"}, {"FieldName", "solo"}});
    h->run_frames(1);
    EXPECT_EQ(var("LS_SECS"), "<missing>");
    {
        auto context = h->enter(kNone, scene);
        ASSERT_NE(findOrCreateValue(pool(), "Race/start"), nullptr);
    }
    setParams(f, {{"FieldName", "Race/start"}});
    h->run_frames(1);
    EXPECT_EQ(var("Race/LS_SECS"), "01");
}

TEST_F(CountdownHost, ActionValuesCannotAddStatements) {
    countdown({{"actionOnTime", "shown=$(note)"}});
    made("shown");
    made("note");
    write("note=\"\"x;0 EVIL GET\"\"");
    for (int frame = 0; frame < 60; ++frame) frameAfter(20);
    EXPECT_EQ(commandsContaining("EVIL"), 0);
    EXPECT_EQ(var("shown"), "");  // refused as a whole: the value holds ';'
    write("note=fine");
    setParams(h->function(c, "FeedCountdown"), {{"TargetSecond", "3"}});
    for (int frame = 0; frame < 120; ++frame) frameAfter(20);
    EXPECT_EQ(var("shown"), "fine");
}

class TimerHost : public TimeHost {};

TEST_F(TimerHost, EveryIntervalOnAverageOnTheMonotonicClock) {
    add(c, "FeedTimer", {{"Action", "0 TICK GET"}, {"interval", "1000"}, {"enabled", "1"}});
    std::vector<std::int64_t> runs;
    const std::int64_t start = monotonicMs;
    for (int frame = 0; frame < 100; ++frame) {
        const std::size_t before = h->commands().size();
        frameAfter(130);
        if (h->commands().size() > before) runs.push_back(monotonicMs - start);
        if (frame == 50) {
            // The wall clock steps back an hour; the monotonic one does not.
            wallMs -= 3600 * 1000;
            pin();
        }
    }
    // 13 seconds: the first frame at or after each whole second, so the
    // frames' lateness (up to 130 ms) does not add up.
    ASSERT_EQ(runs.size(), 13u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::int64_t second = 1000 * static_cast<std::int64_t>(i + 1);
        EXPECT_GE(runs[i], second);
        EXPECT_LT(runs[i], second + 130);
    }
}

TEST_F(TimerHost, AfterAStallTheTimerStartsAgainWithoutABurst) {
    add(c, "FeedTimer", {{"Action", "0 TICK GET"}, {"interval", "1000"}, {"enabled", "1"}});
    struct Step {
        std::int64_t after;  // ms since the frame before
        int runs;            // runs so far
    };
    const Step steps[] = {
        {1000, 1},
        // A frame two and a half intervals after the run was due runs once,
        // and the next run comes a whole interval after that frame.
        {3500, 2},
        {960, 2},
        {40, 3},
        // Half an interval late is a stall too.
        {1500, 4},
        {990, 4},
        {10, 5},
        // A little less is not: the next run keeps its time.
        {1490, 6},
        {510, 7},
    };
    for (const Step& step : steps) {
        frameAfter(step.after);
        EXPECT_EQ(commandsContaining("TICK"), step.runs) << "at " << monotonicMs;
    }
}

TEST_F(TimerHost, DisabledOrChangedTimersWait) {
    Id f = add(c, "FeedTimer", {{"Action", "0 TICK GET"}, {"interval", "500"}});
    for (int frame = 0; frame < 20; ++frame) frameAfter(100);
    EXPECT_EQ(commandsContaining("TICK"), 0);
    setParams(f, {{"enabled", "1"}});
    frameAfter(400);
    EXPECT_EQ(commandsContaining("TICK"), 0);
    frameAfter(200);
    EXPECT_EQ(commandsContaining("TICK"), 1);
    // A parameter change starts the interval again.
    frameAfter(300);
    setParams(f, {{"interval", "600"}});
    frameAfter(500);
    EXPECT_EQ(commandsContaining("TICK"), 1);
    frameAfter(100);
    EXPECT_EQ(commandsContaining("TICK"), 2);
    // A SET that leaves the value as it was changes nothing.
    frameAfter(300);
    setParams(f, {{"interval", "600"}});
    setParams(f, {{"enabled", "1"}});
    setParams(f, {{"Action", "0 TICK GET"}});
    frameAfter(300);
    EXPECT_EQ(commandsContaining("TICK"), 3);
}

TEST_F(TimerHost, ActionWritesThePool) {
    add(c, "FeedTimer", {{"FieldName", "base"}, {"Action", "ticks=$(base)"}, {"interval", "100"}, {"enabled", "1"}});
    made("ticks");
    write("base=7");
    frameAfter(150);
    EXPECT_EQ(var("ticks"), "7");
}

}  // namespace
