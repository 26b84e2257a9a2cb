#pragma once
// The frame every handler plug-in carries: the host's PLUGIN_* entry points,
// the common parameters at the head of each instance block, and the life of
// the instance's handler. A plug-in contributes its handler class (derived
// from kestraDataHandler, usually through kestra::frame::TypedHandler with a
// parameter table, TypedHandler.h) and the factory, nothing else:
//
//   class FeedMine : public kestra::frame::TypedHandler<FeedMine, FeedMineParams> { ... };
//   KESTRA_HANDLER_PLUGIN(FeedMine)
//
// and in CMake: fontis_add_plugin(FeedMine SOURCES FeedMine.cpp LIBS kestraframe fontisshared)
//
// Rules for handlers:
//   - a handler may hear its field's current value while it is being bound,
//     before onFunctionInit: give every member its default in the constructor;
//   - getUserData() is the address of the block's own parameters (the first
//     one the handler registers in onInit is parameter 11, at byte 64 of the
//     block); the frame sets it before every call into the handler;
//   - onParamChange(i) gets i = host parameter number - 11 (negative for the
//     frame's own parameters that the frame does not handle itself).

#include <type_traits>

#include "fontis/InstanceBlock.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/frame/EntryPoints.h"
#include "kestra/frame/PluginIdentity.h"
#include "kestra/plugin_abi.h"

// The plug-in's factory: a new handler of the plug-in's class, owned by the caller.
kestraDataHandler* createHandler();

// Whether the module's handler class (the class createHandler makes) has work
// of its own each frame; defined by KESTRA_HANDLER_ENTRY_POINTS. Without it,
// the frame passes over a ready instance without reaching its handler.
extern const bool kestraHandlerWorksPerFrame;

// Links the frame's entry points into the module (they live in static
// libraries nobody else refers to): the eleven every handler plug-in has, and
// the optional ones for the interfaces the handler implements (MouseInput,
// KeyboardInput, TouchHitInput, SharedMemoryNotices; EntryPoints.h).
#define KESTRA_HANDLER_ENTRY_POINTS(HandlerClass)                                                      \
    __attribute__((used)) static const ::kestra::frame::EntryPoints& (*const kestraFrameTableLink)() = \
        &kestraEntryPoints;                                                                            \
    __attribute__((used)) static constexpr ::kestra::frame::ExportLinks kestraExportLinks =            \
        ::kestra::frame::exportLinks<::kestra::frame::kHandlerEntries |                                \
                                     ::kestra::frame::optionalEntriesOf<HandlerClass>()>();            \
    extern const bool kestraHandlerWorksPerFrame = ::kestra::frame::worksPerFrame<HandlerClass>();

// Defines the factory and links the entry points.
#define KESTRA_HANDLER_PLUGIN(HandlerClass)                           \
    kestraDataHandler* createHandler() { return new HandlerClass(); } \
    KESTRA_HANDLER_ENTRY_POINTS(HandlerClass)

namespace kestra::frame {

// Plug-in flags (getPluginFlags).
inline constexpr unsigned kFlagReadsField = 1;
inline constexpr unsigned kFlagWritesField = 2;
inline constexpr unsigned kFlagContainerOptions = 4;

// True when Handler or a base below IDataHandler overrides perFrame (the
// default does nothing).
template <class Handler>
constexpr bool worksPerFrame() {
    return !std::is_same_v<decltype(&Handler::perFrame), void (IDataHandler::*)()>;
}

// Four ASCII letters, most significant first; a code matches only with its
// high 32 bits zero.
constexpr std::uint64_t code(char a, char b, char c, char d) { return KESTRA_CODE(a, b, c, d); }

}  // namespace kestra::frame
