#pragma once
// FeedMathObject: an operation between its field's value and a second
// argument (a number or a pool field), written into a result field; with
// operation groups, time codes and the trim filter.

#include <string>

#include "FeedMathObjectParams.h"
#include "kestra/frame/TypedHandler.h"

class FeedMathObject : public kestra::frame::TypedHandler<FeedMathObject, feedmathobject::FeedMathObjectParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMathObject", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[19];

    unsigned int getPluginFlags() override { return 1; }
    void onFunctionInit() override;
    void onDataChange(const char* name, const char* value) override;

protected:
    // A changed parameter takes effect with the next value.
    void onParam(Id) override {}

private:
    // The result text for the value and the second operand.
    std::string evaluate(const feedmathobject::FeedMathObjectParams& p, const char* value, const char* argument);

    bool m_busy = false;
};
