// A handler plug-in that does nothing of its own: the frame overhead of its
// instances is what the plug-in frame and the host cost per instance, the
// yardstick for the text plug-in's own per-frame cost.
#include "kestra/frame/PluginFrame.h"

namespace {

class IdleHandler : public kestraDataHandler {
public:
    const char* getPluginName() override { return "BenchIdle"; }
    const char* getPluginFolder() override { return "Data"; }
    int getPluginType() override { return KESTRA_PLUGIN_TYPE_CONTAINER; }
};

}  // namespace

KESTRA_HANDLER_PLUGIN(IdleHandler)
