#pragma once
// FeedNumber: shows its field's value, mapped through a range and formatted
// (NumberFormat.h), as the "text" of the text geometry on the container it
// acts on.

#include <memory>

#include "FeedNumberParams.h"
#include "kestra/frame/TypedHandler.h"

class PLUGIN_PARAMETER;

class FeedNumber : public kestra::frame::TypedHandler<FeedNumber, feednumber::FeedNumberParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedNumber", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    FeedNumber();
    ~FeedNumber() override;

    void onFunctionInit() override;
    void onCleanup() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;
    void afterSync() override { setRangeMapping(); }

private:
    void setRangeMapping();
    std::unique_ptr<PLUGIN_PARAMETER> m_binding;
};
