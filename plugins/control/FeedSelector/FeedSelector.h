#pragma once
// FeedSelector: makes one child of its container (or all up to one) active,
// chosen by its field's value as an index or rescaled from a data range; with
// dissolve on, the change is a cross-fade of the children's alpha.

#include <set>
#include <string>
#include <vector>

#include "FeedSelectorParams.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedSelector : public kestra::frame::TypedHandler<FeedSelector, feedselector::FeedSelectorParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedSelector", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[6];

    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
    void perFrame() override;

protected:
    void onParam(Id id) override;

private:
    bool dissolving() const;
    void prepareAlpha();
    void removeOwnAlpha();
    void switchChild(kestra_id child, bool on);

    int m_counter = -1;  // frames left of the dissolve; -1 when none runs
    std::vector<kestra_id> m_fadeIn, m_fadeOut;
    std::string m_value, m_lastValue;
    int m_lastIndex = -9999;
    // Alpha functions this instance made; only these are removed again.
    std::set<kestra_id> m_createdAlpha;
};
