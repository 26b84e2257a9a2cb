#pragma once
// FeedMinMax: the smallest and largest element of its multi-element field,
// written into two fields by pool assignments. With no elements the minimum
// is the largest single-precision number and the maximum its negative, which
// readers take as "no data".

#include "FeedMinMaxParams.h"
#include "fontis_shared/MissedWriteNotice.h"
#include "kestra/frame/TypedHandler.h"

class FeedMinMax : public kestra::frame::TypedHandler<FeedMinMax, feedminmax::FeedMinMaxParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMinMax", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    unsigned int getPluginFlags() override { return 5; }
    void onFunctionInit() override;
    // A single value changes nothing.
    void onDataChange(const char*, const char*) override {}
    void onDataChange(const char* name, DataValueList& values, int from, int to) override;

protected:
    // A changed destination takes effect with the next change.
    void onParam(Id) override {}

private:
    // Writes `value` into `field`; when the statement changes nothing, says
    // why once per reason (`notice`: this field's).
    void write(const char* field, float value, fontis::MissedWriteNotice& notice);

    bool m_busy = false;
    fontis::MissedWriteNotice m_minMissed, m_maxMissed;
};
