#pragma once
// FeedText: shows its field's value as the "text" of the text geometry on the
// container it acts on, after the optional edits of TextPipeline.h.

#include <cstdint>
#include <memory>

#include "FeedTextParams.h"
#include "TextPipeline.h"
#include "kestra/frame/TypedHandler.h"

class PLUGIN_PARAMETER;

class FeedText : public kestra::frame::TypedHandler<FeedText, feedtext::FeedTextParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedText", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    // Parameters shown or hidden by onGuiStatus, in the order they are sent.
    static const ShowRule kShowRules[13];

    FeedText();
    ~FeedText() override;

    const char* getPluginInfoText() override;
    void onFunctionInit() override;
    void onCleanup() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
    // Any parameter change shows the value again and reaches the other
    // elements of an enclosing array.
    void onParamChange(int) override {
        refresh();
        sync();
    }
    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override;

    // The edits the instance's parameters ask for.
    static feedtext::TextEdits editsOf(const feedtext::FeedTextParams& p);
    // The working buffers shared by every instance in the module.
    static feedtext::TextWorkspace& workspace();

private:
    // The binding to the text geometry's "text" parameter, made when missing.
    PLUGIN_PARAMETER& binding();
    std::unique_ptr<PLUGIN_PARAMETER> m_binding;
};
