#pragma once
// FeedTextKerning: its field's value as the "kerning" of the text geometry on
// the container it acts on (1.0 when the value is no number).

#include <cstdint>
#include <memory>

#include "FeedTextKerningParams.h"
#include "kestra/frame/TypedHandler.h"

class PLUGIN_PARAMETER;

class FeedTextKerning : public kestra::frame::TypedHandler<FeedTextKerning, feedtextkerning::FeedTextKerningParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedTextKerning", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    FeedTextKerning();
    ~FeedTextKerning() override;

    void onFunctionInit() override;
    void onCleanup() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override;

    // The kerning a value asks for: its leading number, else 1.0.
    static float kerningOf(const char* value);

private:
    std::unique_ptr<PLUGIN_PARAMETER> m_binding;
};
