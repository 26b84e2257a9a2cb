/*
 * Declares the FeedInRange handler, which keeps the parsed range list between parameter changes
 * and a busy flag that guards against re-entry.
 */
#pragma once
// FeedInRange: writes the text of the first range that holds its field's
// value into a result field.

#include <vector>

#include "FeedInRangeParams.h"
#include "RangeList.h"
#include "kestra/frame/TypedHandler.h"

class FeedInRange : public kestra::frame::TypedHandler<FeedInRange, feedinrange::FeedInRangeParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedInRange", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    unsigned int getPluginFlags() override { return 1; }
    const char* getPluginInfoText() override;
    void onFunctionInit() override;
    void onDataChange(const char* name, const char* value) override;

    // The parsed list in statement order, including the entries that have no text.
    const std::vector<feedinrange::RangeEntry>& entries() const { return m_entries; }

protected:
    void onParam(Id id) override;

private:
    void parse();

    // One entry per statement ended by ';'. findRange skips entries whose hasText is false.
    std::vector<feedinrange::RangeEntry> m_entries;
    // Set by BusyScope only while the result is written.
    bool m_busy = false;
};
