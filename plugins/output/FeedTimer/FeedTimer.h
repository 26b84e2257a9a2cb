#pragma once
// FeedTimer: runs its action every `interval` milliseconds while enabled.
// Intervals are measured on the host's monotonic clock, so a step of the
// wall clock or a change to or from summer time neither stalls nor bursts it.

#include <cstdint>

#include "FeedTimerParams.h"
#include "fontis_shared/HandlerAction.h"
#include "kestra/frame/ActedParameters.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedTimer : public kestra::frame::TypedHandler<FeedTimer, feedtimer::FeedTimerParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedTimer", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    FeedTimer();

    unsigned int getPluginFlags() override { return kestra::frame::kFlagReadsField; }
    void onFunctionInit() override;
    void onLoad() override;
    void perFrame() override;

protected:
    void onParam(Id id) override;

private:
    fontis::HandlerAction m_action;
    kestra::frame::ActedParameters<feedtimer::FeedTimerParams> m_acted;
    std::int64_t m_periodStartMs = 0;  // monotonic
};
