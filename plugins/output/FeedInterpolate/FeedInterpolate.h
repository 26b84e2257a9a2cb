#pragma once
// FeedInterpolate: passes its field's number through a fixed curve (doubling
// or times ten) and writes the result into a named result field.

#include <memory>

#include "Curves.h"
#include "FeedInterpolateParams.h"
#include "kestra/frame/TypedHandler.h"

class FeedInterpolate : public kestra::frame::TypedHandler<FeedInterpolate, feedinterpolate::FeedInterpolateParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedInterpolate", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    unsigned int getPluginFlags() override { return 1; }
    const char* getPluginInfoText() override;
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    // Made here already: binding can deliver a value before function start.
    std::unique_ptr<feedinterpolate::Curve1> m_curve = feedinterpolate::makeCurve(0);
    bool m_busy = false;
};
