#pragma once
// FeedSerialGPS: reads GGA and RMC sentences (from any talker: GP, GN, GL,
// ...) from a GPS receiver on a serial port every frame and publishes
// GPS_LONG, GPS_LAT, GPS_ALT, GPS_SPEED and GPS_UTC below the pool root.

#include "FeedSerialGPSParams.h"
#include "fontis_shared/SerialLineBuffer.h"
#include "fontis_shared/SerialPort.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedSerialGPS : public kestra::frame::TypedHandler<FeedSerialGPS, feedgps::FeedSerialGPSParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedSerialGPS", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static constexpr int kBaud = 4800;

    unsigned int getPluginFlags() override { return 0; }
    void onFunctionInit() override;
    void perFrame() override;

protected:
    void onParam(Id) override { openPort(); }

private:
    void openPort();
    void apply(const std::string& line);
    void publish(const char* name, const std::string& value);

    fontis::SerialPort m_port;
    fontis::SerialLineBuffer m_lines{1024};
};
