#pragma once
// FeedText: shows its field's value as the "text" of the text geometry on the
// container it acts on, after the optional edits of TextPipeline.h.

#include <cstdint>

#include "FeedTextParams.h"
#include "TextPipeline.h"
#include "fontis/kestraDataHandler.h"

class PLUGIN_PARAMETER;

class FeedText : public kestraDataHandler {
public:
    const char* getPluginName() override { return "FeedText"; }
    const char* getPluginFolder() override { return "Data"; }
    int getPluginType() override { return 2; }
    const char* getPluginInfoText() override;

    void onInit() override;
    void onFunctionInit() override;
    void onCleanup() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
    void onParamChange(int index) override;
    void onSyncParams(kestraDataHandler* source) override;
    void onExecAction(int) override {}
    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override;
    void onGuiStatus() override;

    // The edits the instance's parameters ask for.
    static feedtext::TextEdits editsOf(const feedtext::FeedTextParams& p);
    // The working buffers shared by every instance in the module.
    static feedtext::TextWorkspace& workspace();

private:
    feedtext::FeedTextParams* params() const { return static_cast<feedtext::FeedTextParams*>(getUserData()); }
    // The binding kept in the instance's user data; made when missing, bound
    // again on request.
    PLUGIN_PARAMETER* binding(bool rebind = false);
    void releaseBinding();
};
