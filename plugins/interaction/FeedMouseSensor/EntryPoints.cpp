// The mouse sensor's entry points; it carries no handler.
#include "kestra/frame/EntryPoints.h"
#include "MouseSensor.h"

namespace mouse_sensor {
namespace {

using kestra::frame::onBlock;

constexpr kestra::frame::EntryPoints kSensorEntryPoints = [] {
    kestra::frame::EntryPoints e;
    e.who = "FeedMouseSensor";
    e.init = &registerPlugin;
    e.initFunction = onBlock<&startInstance>;
    e.execPerField = onBlock<&perFrame>;
    e.cleanup = onBlock<&cleanupInstance>;
    e.mouse = onBlock<&mouseEvent>;
    e.keyboard = onBlock<&keyEvent>;
    return e;
}();

}  // namespace
}  // namespace mouse_sensor

KESTRA_PLUGIN_ENTRY_POINTS(mouse_sensor::kSensorEntryPoints)
