#pragma once
// FeedCountdown: counts towards a target date and time of the machine's
// local clock, publishes nine pool variables (<prefix>_DAYS ...
// <prefix>_SECS_TOTAL) and runs an action at the target and one a set number
// of seconds before or after it.

#include <cstdint>
#include <optional>

#include "Countdown.h"
#include "FeedCountdownParams.h"
#include "fontis_shared/HandlerAction.h"
#include "fontis_shared/PublishedVariables.h"
#include "kestra/frame/ActedParameters.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedCountdown : public kestra::frame::TypedHandler<FeedCountdown, feedcountdown::FeedCountdownParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedCountdown", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    enum Variable : int { kDays, kHours, kMins, kSecs, kTenths, kSign, kHoursTotal, kMinsTotal, kSecsTotal, kCount };
    static const char* const kSuffixes[kCount];

    FeedCountdown();

    unsigned int getPluginFlags() override { return kestra::frame::kFlagReadsField; }
    const char* getPluginInfoText() override;
    void onFunctionInit() override;
    void onExecAction(int action) override;
    void perFrame() override;

protected:
    void onParam(Id id) override;

private:
    void makeVariables();
    void targetFromParameters();
    void forget();
    void writeVariables(const feedcountdown::CountdownParts& c, bool secondsStyleChanged, bool hoursStyleChanged);

    fontis::PublishedVariables m_variables;
    kestra::frame::ActedParameters<feedcountdown::FeedCountdownParams> m_acted;
    fontis::HandlerAction m_onTime;
    fontis::HandlerAction m_onOffset;
    std::int64_t m_target = 0;  // local wall-clock ticks
    bool m_targetChanged = true;
    bool m_writing = true;
    // The action at the target runs once per target: when the clock reaches
    // the tenth around it, or passes the target between two frames.
    bool m_firedOnTime = false;
    bool m_seenBefore = false;  // the last frame was before the target
    // The signed seconds at which the offset action last ran for this target.
    std::optional<std::int64_t> m_offsetFiredAt;
    // Last written values (-1 unknown; sign 0 unknown) and switches.
    std::int64_t m_days = -1, m_hours = -1, m_minutes = -1, m_seconds = -1, m_tenths = -1, m_hoursTotal = -1,
                 m_minutesTotal = -1, m_secondsTotal = -1;
    int m_sign = 0;
    int m_leadingZero = -1, m_leadingZeroMinsSecs = -1;
};
