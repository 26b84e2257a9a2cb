#pragma once
// FeedSerialClock: reads the frames of an external clock on a serial port
// every frame into <prefix>_MINS, <prefix>_SECS and <prefix>_SECS_10 below the
// pool root.

#include <string>

#include "ClockFrames.h"
#include "FeedSerialClockParams.h"
#include "fontis_shared/SerialPort.h"
#include "kestra/frame/ActedParameters.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedSerialClock : public kestra::frame::TypedHandler<FeedSerialClock, feedclock::FeedSerialClockParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedSerialClock", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static constexpr int kBaud = 9600;
    // Longest prefix kept; a longer one is cut.
    static constexpr std::size_t kMaxPrefix = 99;

    unsigned int getPluginFlags() override { return 0; }
    void onFunctionInit() override;
    void perFrame() override;

protected:
    void onParam(Id id) override;

private:
    void takePrefix();
    void openPort();
    void publish(const char* suffix, const char* value);

    fontis::SerialPort m_port;
    kestra::frame::ActedParameters<feedclock::FeedSerialClockParams> m_acted;
    feedclock::ClockFrameReader m_frames;
    std::string m_prefix;
    bool m_force = true;
    long m_minutes = -1;
    long m_seconds = -1;
    int m_tenths = -1;
    int m_leadingZero = -1;
};
