// FeedManipulate's entry points; it carries no handler.
#include "kestra/frame/EntryPoints.h"
#include "FeedManipulate.h"

namespace feed_manipulate {
namespace {

using kestra::frame::onBlock;

// The table is built at compile time by an immediately invoked lambda. Each host callback goes
// through onBlock to the function of the same role, and no handler field is set.
constexpr kestra::frame::EntryPoints kManipulateEntryPoints = [] {
    kestra::frame::EntryPoints e;
    e.who = "FeedManipulate";
    e.init = &registerPlugin;
    e.initFunction = onBlock<&startInstance>;
    e.changed = onBlock<&parameterChanged>;
    e.guiStatus = onBlock<&guiStatus>;
    e.execPerField = onBlock<&perFrame>;
    e.dispatcher = onBlock<&dispatcherMessage>;
    e.cleanup = onBlock<&cleanupInstance>;
    e.mouse = onBlock<&mouseEvent>;
    e.keyboard = onBlock<&keyEvent>;
    return e;
}();

}  // namespace
}  // namespace feed_manipulate

// Hands the table to the host as this plug-in's entry points.
KESTRA_PLUGIN_ENTRY_POINTS(feed_manipulate::kManipulateEntryPoints)
