// The time plug-ins in the stand-in host: the real modules, a pinned clock,
// TZ set per test, and the pool read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "fontis/DataHandler.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/InstanceBlock.h"
#include "fontis_shared/CivilTime.h"
#include "kestra/stand_in.h"
#include "test_support/scene_test.h"

namespace timetest {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;

// Milliseconds since 1970 of a UTC date and time.
inline std::int64_t utcMs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    fontis::CivilTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.millisecond = ms;
    return (fontis::ticksFromCivil(t) - fontis::kUnixEpochTicks) / fontis::kTicksPerMs;
}

// Counts the notices a field gets.
class CountingHandler : public DataHandler {
public:
    CountingHandler() : DataHandler("COUNTING") {}
    void onChange(DataField&, bool) override { ++count; }
    void onChange(DataField&, bool, int, int) override { ++count; }
    int count = 0;
};

// A scene (and so a pool) of its own for every test, named after the test.
class TimeHost : public test_support::SceneTest {
protected:
    TimeHost()
        : SceneTest({"FeedTime", "FeedCountdown", "FeedTimer", "FeedClock", "FeedCounter"},
                    std::string("Time/") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // The zone and the clocks are set before the scene is made.
    void SetUp() override {
        setZone("UTC0");
        wallMs = utcMs(2024, 2, 28, 12, 0, 0);
        monotonicMs = 1000000;
        StandIn::get().pin_clock(wallMs, monotonicMs);
        SceneTest::SetUp();
    }
    void TearDown() override {
        SceneTest::TearDown();
        h->unpin_clock();
        setZone("UTC0");
    }

    static void setZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    void pin() { h->pin_clock(wallMs, monotonicMs); }
    // Both clocks move on by ms.
    void advance(std::int64_t ms) {
        wallMs += ms;
        monotonicMs += ms;
        pin();
    }
    // A frame after the clocks moved on by ms.
    void frameAfter(std::int64_t ms) {
        advance(ms);
        h->run_frames(1);
    }

    // An empty value field at the path (assignments write only existing fields).
    void made(const std::string& path, bool withValue = true) {
        auto context = h->enter(kNone, scene);
        Fontis* p = pool();
        ASSERT_NE(p, nullptr);
        DataField* f = findOrCreateValue(p, path.c_str());
        ASSERT_NE(f, nullptr);
        if (withValue) f->setData("");
    }
    // A variable's value; "<missing>" when the pool has no such field.
    std::string var(const std::string& path) const {
        Fontis* p = pool();
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<missing>";
        std::string* text = f->getData(0);
        return text == nullptr ? "<no text>" : *text;
    }
    int commandsContaining(const std::string& text) const {
        int n = 0;
        for (const auto& r : h->commands())
            if (r.text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::int64_t wallMs = 0, monotonicMs = 0;
};

}  // namespace timetest
