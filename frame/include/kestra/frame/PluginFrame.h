#pragma once
// The frame every handler plug-in carries: the host's PLUGIN_* entry points,
// the common parameters at the head of each instance block, and the life of
// the instance's handler. A plug-in contributes its handler class (derived
// from kestraDataHandler) and the factory, nothing else:
//
//   class MyHandler : public kestraDataHandler {
//   public:
//       const char* getPluginName() override { return "FeedMine"; }
//       const char* getPluginFolder() override { return "Data"; }
//       int getPluginType() override { return 2; }
//       void onDataChange(const char* name, const char* value) override;
//   };
//   KESTRA_HANDLER_PLUGIN(MyHandler)
//
// and in CMake: fontis_add_plugin(FeedMine SOURCES MyHandler.cpp LIBS kestraframe)
//
// Rules for handlers:
//   - a handler may hear its field's current value while it is being bound,
//     before onFunctionInit: give every member its default in the constructor;
//   - getUserData() is the address of the block's own parameters (the first
//     one the handler registers in onInit is parameter 11, at byte 64 of the
//     block); the frame sets it before every call into the handler;
//   - onParamChange(i) gets i = host parameter number - 11 (negative for the
//     frame's own parameters that the frame does not handle itself).

#include "fontis/InstanceBlock.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/frame/PluginIdentity.h"
#include "kestra/plugin_abi.h"

// The plug-in's factory: a new handler of the plug-in's class, owned by the caller.
kestraDataHandler* createHandler();

// Defines the factory and makes sure the frame's entry points are linked into
// the module (they live in a static library nobody else refers to).
#define KESTRA_HANDLER_PLUGIN(HandlerClass)                           \
    kestraDataHandler* createHandler() { return new HandlerClass(); } \
    __attribute__((used)) static void (*const kestraFrameEntryPointsLink)(void) = &PLUGIN_INIT;

namespace kestra::frame {

// Plug-in flags (getPluginFlags).
inline constexpr unsigned kFlagReadsField = 1;
inline constexpr unsigned kFlagWritesField = 2;
inline constexpr unsigned kFlagContainerOptions = 4;

// Four ASCII letters, most significant first; a code matches only with its
// high 32 bits zero.
constexpr std::uint64_t code(char a, char b, char c, char d) { return KESTRA_CODE(a, b, c, d); }

}  // namespace kestra::frame
