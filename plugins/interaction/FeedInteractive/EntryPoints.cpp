// FeedInteractive's entry points; it carries no handler.
#include "kestra/frame/EntryPoints.h"
#include "FeedInteractive.h"

namespace feed_interactive {
namespace {

using kestra::frame::onBlock;

// Every callback except init is wrapped in onBlock<>, and each wrapped function takes the
// InteractiveBlock as its first argument. init gets registerPlugin unwrapped, since registration
// needs no instance.
constexpr kestra::frame::EntryPoints kInteractiveEntryPoints = [] {
    kestra::frame::EntryPoints e;
    e.who = "FeedInteractive";
    e.init = &registerPlugin;
    e.initFunction = onBlock<&startInstance>;
    e.load = onBlock<&parseAll>;
    e.changed = onBlock<&parameterChanged>;
    e.guiStatus = onBlock<&guiStatus>;
    e.execPerField = onBlock<&perFrame>;
    e.execAction = onBlock<&pressed>;
    e.dispatcher = onBlock<&dispatcherMessage>;
    e.cleanup = onBlock<&cleanupInstance>;
    e.mouse = onBlock<&mouseEvent>;
    e.keyboard = onBlock<&keyEvent>;
    return e;
}();

}  // namespace
}  // namespace feed_interactive

// Exports the table to the host through the frame's macro.
KESTRA_PLUGIN_ENTRY_POINTS(feed_interactive::kInteractiveEntryPoints)
