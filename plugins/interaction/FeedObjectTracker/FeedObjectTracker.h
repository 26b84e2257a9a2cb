#pragma once
// FeedObjectTracker: every frame copies a property of the container it acts on
// (position, rotation, scaling, bounding-box size, screen position or
// visibility) as text into a pool field, or as an 'SVAL' message into the
// FeedObject or FeedStructure of an object container above it.

#include <string>

#include "FeedObjectTrackerParams.h"
#include "TrackerText.h"
#include "kestra/frame/TypedHandler.h"

class FeedObjectTracker
    : public kestra::frame::TypedHandler<FeedObjectTracker, feedobjecttracker::FeedObjectTrackerParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedObjectTracker", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[2];

    // No field of its own; the container options are offered.
    unsigned int getPluginFlags() override { return 4; }
    void onFunctionInit() override { refreshOnStart(); }
    // Any change is shown at once: the last values are forgotten, so the new
    // text is written even while the container rests.
    void onParamChange(int) override;
    void perFrame() override;

private:
    void write(kestra_id container, const std::string& text);

    // The values last read; -1 before the first frame.
    feedobjecttracker::Axes m_last{-1.0f, -1.0f, -1.0f};
    bool m_forceWrite = false;
};
