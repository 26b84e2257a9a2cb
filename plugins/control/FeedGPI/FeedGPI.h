#pragma once
// FeedGPI: decodes the status line of a GPI box on a serial port every frame
// and writes the number of the first active input into its field.

#include "FeedGPIParams.h"
#include "fontis_shared/SerialLineBuffer.h"
#include "fontis_shared/SerialPort.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedGPI : public kestra::frame::TypedHandler<FeedGPI, feedgpi::FeedGPIParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedGPI", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static constexpr int kBaud = 9600;

    unsigned int getPluginFlags() override { return kestra::frame::kFlagWritesField; }
    void onFunctionInit() override;
    void perFrame() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char*, const char*) override {}

protected:
    void onParam(Id) override { reopen(); }

private:
    void reopen();

    fontis::SerialPort m_port;
    fontis::SerialLineBuffer m_lines{1024};
};
