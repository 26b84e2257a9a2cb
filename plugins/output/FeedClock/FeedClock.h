/*
 * Declares the clock handler. The Variable enum gives the slot order, which both kNames and the
 * writes to m_variables depend on, so a new variable goes before kCount and into kNames at the
 * same position. m_acted holds the parameter values last acted on, which lets onParam ignore
 * repeated sets.
 */
#pragma once
// FeedClock: a scene plug-in that publishes the machine's local time every
// frame as fourteen variables at the pool root (HOURS ... LOCAL_TIME).

#include "FeedClockParams.h"
#include "fontis_shared/CivilTime.h"
#include "fontis_shared/PublishedVariables.h"
#include "kestra/frame/ActedParameters.h"
#include "kestra/frame/TypedHandler.h"

class FeedClock : public kestra::frame::TypedHandler<FeedClock, feedclock::FeedClockParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedClock", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::SceneFunction};

    enum Variable : int {
        kHours,
        kHoursShort,
        kAmPm,
        kMins,
        kSecs,
        kMilisecs,
        kDay,
        kDayName,
        kWeekday,
        kMonth,
        kMonthName,
        kYear,
        kCounter,
        kLocalTime,
        kCount
    };
    static const char* const kNames[kCount];

    // Reports no plugin flags.
    unsigned int getPluginFlags() override { return 0; }
    const char* getPluginInfoText() override;
    void onFunctionInit() override;
    void perFrame() override;

protected:
    void onParam(Id id) override;

private:
    void forget();

    fontis::PublishedVariables m_variables;
    kestra::frame::ActedParameters<feedclock::FeedClockParams> m_acted;
    fontis::CivilTime m_last;  // parts last written; -1 unknown
};
