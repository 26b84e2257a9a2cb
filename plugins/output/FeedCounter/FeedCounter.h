#pragma once
// FeedCounter: counts one step on every value of its field (back to the start
// on "RESET") and writes the count into an output field with a pool command.

#include <cstdint>

#include "FeedCounterParams.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedCounter : public kestra::frame::TypedHandler<FeedCounter, feedcounter::FeedCounterParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedCounter", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    unsigned int getPluginFlags() override {
        return kestra::frame::kFlagReadsField | kestra::frame::kFlagContainerOptions;
    }
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    // Parameter changes take effect with the next value.
    void onParam(Id) override {}

private:
    void writeCount();

    std::int32_t m_count = 0;
    // Set while counting: the output may be the counter's own field, or fire
    // back into it, and must not count again.
    bool m_busy = false;
};
