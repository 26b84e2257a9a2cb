#pragma once
// The host's PLUGIN_* entry points, written once. A module fills one struct
// of optional callbacks; the frame's exports run them guarded (no exception
// reaches the host; a failure is reported as "<who>: <entry> failed[: why]")
// and only when the host passed a block. Only the entry points whose
// callback is set are linked into the module, so the host finds no others.
//
// A plug-in with entry points of its own (no handler), e.g. the pool plug-in:
//
//   #include "kestra/frame/EntryPoints.h"
//   void registerMine();                           // PLUGIN_INIT
//   void startMine(MineParams* block);             // typed by the block
//   void mineChanged(MineParams* block, std::int32_t number);
//   constexpr kestra::frame::EntryPoints kMineEntryPoints = [] {
//       kestra::frame::EntryPoints e;
//       e.who = "Mine Plugin";
//       e.init = &registerMine;
//       e.initFunction = kestra::frame::onBlock<&startMine>;
//       e.changed = kestra::frame::onBlock<&mineChanged>;
//       return e;
//   }();
//   KESTRA_PLUGIN_ENTRY_POINTS(kMineEntryPoints)
//
// and in CMake: fontis_add_plugin(Mine SOURCES ... LIBS kestraentry ...).
// The table is a constant at namespace scope, filled in a lambda (designated
// initialisers that leave members out draw -Wmissing-field-initializers).
// Callbacks never see a null block.
//
// A handler plug-in (KESTRA_HANDLER_PLUGIN, PluginFrame.h) gets the frame's
// own table; for the mouse, the keyboard, the touch hit or shared-memory
// change notices its handler implements the matching interface below, and
// the macro links in that export:
//
//   class FeedMine : public kestra::frame::TypedHandler<FeedMine, FeedMineParams>,
//                    public kestra::frame::MouseInput {
//       void onMouse(kestra::frame::MouseEvent& e) override { e.handled = true; }
//   };
//   KESTRA_HANDLER_PLUGIN(FeedMine)   // exports PLUGIN_MOUSE_CALLBACK too
//
// Plug-ins that look each other up do so by their registered names
// ("FeedStructure", "FeedObject", "FeedArray", "FeedTable"), never through
// these tables.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kestra/plugin_abi.h"

namespace kestra::frame {

// One callback of the table. Whether it is set is kept apart from its
// address so that the choice of exports is made when the module is compiled
// (an address outside the file is no constant to compare with null).
template <class Fn>
struct Callback {
    Fn fn = nullptr;
    bool set = false;
    constexpr Callback() = default;
    constexpr Callback(std::nullptr_t) {}
    template <class F>
    requires std::is_convertible_v<F, Fn>
    constexpr Callback(F f) : fn(f), set(true) {}
};

// One module's entry points; a callback left unset means the module does not
// export that entry point. Every callback but init gets the instance block.
struct EntryPoints {
    const char* who = "Fontis";  // name in failure messages
    Callback<kestra_plugin_init_fn> init;
    Callback<kestra_plugin_block_fn> initFunction;
    Callback<kestra_plugin_block_fn> load;
    Callback<kestra_plugin_block_fn> afterLoad;
    Callback<kestra_plugin_changed_fn> changed;
    Callback<kestra_plugin_block_fn> execPerField;
    Callback<kestra_plugin_action_fn> execAction;
    Callback<kestra_plugin_block_fn> guiStatus;
    Callback<kestra_plugin_dispatcher_fn> dispatcher;
    Callback<kestra_plugin_new_geom_fn> newGeom;
    Callback<kestra_plugin_block_fn> cleanup;
    Callback<kestra_plugin_mouse_fn> mouse;
    Callback<kestra_plugin_keyboard_fn> keyboard;
    Callback<kestra_plugin_block_fn> touchHit;
    Callback<kestra_plugin_shm_changed_fn> sharedMemoryChanged;
};

// A callback over a typed block: onBlock<&f> calls f(static_cast<Block*>(block), ...)
// for any f(Block*, ...).
template <class F>
struct BlockArgument;
template <class Block, class... A>
struct BlockArgument<void (*)(Block*, A...)> {
    using type = Block;
};
template <auto F>
inline constexpr auto onBlock =
    [](void* block, auto... args) { F(static_cast<typename BlockArgument<decltype(F)>::type*>(block), args...); };

// Handler interfaces for the optional entry points of handler plug-ins.
struct MouseEvent {
    std::int32_t window, kind, pressed, button;
    std::int32_t x, y;  // the handler may move the pointer
    std::int32_t time;
    bool handled;
};
class MouseInput {
public:
    virtual ~MouseInput() = default;
    virtual void onMouse(MouseEvent& event) = 0;
};

struct KeyEvent {
    std::int32_t window, pressed, key, extra;
    bool handled;
};
class KeyboardInput {
public:
    virtual ~KeyboardInput() = default;
    virtual void onKey(KeyEvent& event) = 0;
};

class TouchHitInput {
public:
    virtual ~TouchHitInput() = default;
    virtual void onTouchHit() = 0;
};

class SharedMemoryNotices {
public:
    virtual ~SharedMemoryNotices() = default;
    virtual void onSharedMemoryChanged(kestra_id map, const char* key) = 0;
};

// Which entry points a module exports, one bit each.
enum EntryBit : unsigned {
    kEntryInit = 1u << 0,
    kEntryInitFunction = 1u << 1,
    kEntryLoad = 1u << 2,
    kEntryAfterLoad = 1u << 3,
    kEntryChanged = 1u << 4,
    kEntryExecPerField = 1u << 5,
    kEntryExecAction = 1u << 6,
    kEntryGuiStatus = 1u << 7,
    kEntryDispatcher = 1u << 8,
    kEntryNewGeom = 1u << 9,
    kEntryCleanup = 1u << 10,
    kEntryMouse = 1u << 11,
    kEntryKeyboard = 1u << 12,
    kEntryTouchHit = 1u << 13,
    kEntrySharedMemoryChanged = 1u << 14,
};

// The eleven entry points every handler plug-in exports.
inline constexpr unsigned kHandlerEntries = (1u << 11) - 1;

constexpr unsigned entriesOf(const EntryPoints& t) {
    unsigned bits = 0;
    auto set = [&bits](bool on, unsigned bit) { bits |= on ? bit : 0u; };
    set(t.init.set, kEntryInit);
    set(t.initFunction.set, kEntryInitFunction);
    set(t.load.set, kEntryLoad);
    set(t.afterLoad.set, kEntryAfterLoad);
    set(t.changed.set, kEntryChanged);
    set(t.execPerField.set, kEntryExecPerField);
    set(t.execAction.set, kEntryExecAction);
    set(t.guiStatus.set, kEntryGuiStatus);
    set(t.dispatcher.set, kEntryDispatcher);
    set(t.newGeom.set, kEntryNewGeom);
    set(t.cleanup.set, kEntryCleanup);
    set(t.mouse.set, kEntryMouse);
    set(t.keyboard.set, kEntryKeyboard);
    set(t.touchHit.set, kEntryTouchHit);
    set(t.sharedMemoryChanged.set, kEntrySharedMemoryChanged);
    return bits;
}

// The optional entry points a handler class asks for by its interfaces.
template <class Handler>
constexpr unsigned optionalEntriesOf() {
    return (std::is_base_of_v<MouseInput, Handler> ? kEntryMouse : 0u) |
           (std::is_base_of_v<KeyboardInput, Handler> ? kEntryKeyboard : 0u) |
           (std::is_base_of_v<TouchHitInput, Handler> ? kEntryTouchHit : 0u) |
           (std::is_base_of_v<SharedMemoryNotices, Handler> ? kEntrySharedMemoryChanged : 0u);
}

// The addresses of the exports a module asks for. Each export sits in an
// object file of its own in the frame's library; taking its address here is
// what links it in, so the exports not asked for stay out of the module.
struct ExportLinks {
    EntryPoints exports;
};
template <unsigned Bits>
constexpr ExportLinks exportLinks() {
    EntryPoints e;
    if constexpr ((Bits & kEntryInit) != 0) e.init = &PLUGIN_INIT;
    if constexpr ((Bits & kEntryInitFunction) != 0) e.initFunction = &PLUGIN_INIT_FUNCTION;
    if constexpr ((Bits & kEntryLoad) != 0) e.load = &PLUGIN_LOAD;
    if constexpr ((Bits & kEntryAfterLoad) != 0) e.afterLoad = &PLUGIN_AFTER_LOAD;
    if constexpr ((Bits & kEntryChanged) != 0) e.changed = &PLUGIN_CHANGED_CALLBACK;
    if constexpr ((Bits & kEntryExecPerField) != 0) e.execPerField = &PLUGIN_EXEC_PER_FIELD;
    if constexpr ((Bits & kEntryExecAction) != 0) e.execAction = &PLUGIN_EXEC_ACTION;
    if constexpr ((Bits & kEntryGuiStatus) != 0) e.guiStatus = &PLUGIN_GUI_STATUS;
    if constexpr ((Bits & kEntryDispatcher) != 0) e.dispatcher = &PLUGIN_DISPATCHER_CALLBACK;
    if constexpr ((Bits & kEntryNewGeom) != 0) e.newGeom = &PLUGIN_NEW_GEOM;
    if constexpr ((Bits & kEntryCleanup) != 0) e.cleanup = &PLUGIN_CLEANUP_FUNCTION;
    if constexpr ((Bits & kEntryMouse) != 0) e.mouse = &PLUGIN_MOUSE_CALLBACK;
    if constexpr ((Bits & kEntryKeyboard) != 0) e.keyboard = &PLUGIN_KEYBOARD_CALLBACK;
    if constexpr ((Bits & kEntryTouchHit) != 0) e.touchHit = &PLUGIN_MT_HIT;
    if constexpr ((Bits & kEntrySharedMemoryChanged) != 0)
        e.sharedMemoryChanged = &PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED;
    return ExportLinks{e};
}

}  // namespace kestra::frame

// The module's table; the frame's exports call through it.
const kestra::frame::EntryPoints& kestraEntryPoints();

// Defines the module's table and links in the exports it sets.
#define KESTRA_PLUGIN_ENTRY_POINTS(table)                                                   \
    const ::kestra::frame::EntryPoints& kestraEntryPoints() { return table; }               \
    __attribute__((used)) static constexpr ::kestra::frame::ExportLinks kestraExportLinks = \
        ::kestra::frame::exportLinks<::kestra::frame::entriesOf(table)>();
