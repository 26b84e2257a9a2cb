#pragma once
// FeedSHMTracker: copies a key of the host's shared memory into its field
// whenever the host reports a change of the key.

#include "FeedSHMTrackerParams.h"
#include "fontis_shared/SharedMemoryVariable.h"
#include "kestra/frame/EntryPoints.h"
#include "kestra/frame/TypedHandler.h"

class FeedSHMTracker : public kestra::frame::TypedHandler<FeedSHMTracker, feedshmtracker::FeedSHMTrackerParams>,
                       public kestra::frame::SharedMemoryNotices {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedSHMTracker", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    unsigned int getPluginFlags() override { return 6; }
    void onFunctionInit() override;
    void onCleanup() override;
    // The host's notice of a change of (map, key).
    void onSharedMemoryChanged(kestra_id map, const char* key) override;

protected:
    void onParam(Id id) override;

private:
    // Binds the scope and key and registers for their changes; the former
    // registration is dropped first, so no notice comes twice and none comes
    // for a key the instance no longer follows.
    void bindAndRegister();

    fontis::SharedMemoryVariable m_variable;
    bool m_registered = false;
};
