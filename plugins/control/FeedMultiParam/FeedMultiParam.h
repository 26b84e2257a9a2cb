#pragma once
// FeedMultiParam: cuts its value at a separator and drives one target per
// piece: a geometry or function parameter, a transformation's axes, the
// container's activity, or a host command.

#include <memory>
#include <string>
#include <vector>

#include "FeedMultiParamParams.h"
#include "TargetFormat.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/wrappers/plugin_parameter.h"

namespace feedmultiparam {

// One target line with its binding from the module's free list.
struct TargetLine {
    explicit TargetLine(const LineSpec& spec);
    ~TargetLine();
    TargetLine(const TargetLine&) = delete;
    TargetLine& operator=(const TargetLine&) = delete;

    LineSpec spec;
    std::unique_ptr<PLUGIN_PARAMETER> binding;
};

}  // namespace feedmultiparam

class FeedMultiParam : public kestra::frame::TypedHandler<FeedMultiParam, feedmultiparam::FeedMultiParamParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMultiParam", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    unsigned int getPluginFlags() override { return 5; }
    void onLoad() override;
    void onFunctionInit() override;
    void onExecAction(int action) override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    void parseFormat();
    void drive(feedmultiparam::TargetLine& line, const std::string& piece, kestra_id container);

    std::vector<std::unique_ptr<feedmultiparam::TargetLine>> m_lines;
};
