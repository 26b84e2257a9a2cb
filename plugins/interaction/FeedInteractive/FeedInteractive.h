#pragma once
// FeedInteractive: the scene's picking service and its scene-wide click,
// mouse-down and key actions. Entry points of its own; no handler.

#include <cstdint>

#include "InteractiveState.h"

namespace feed_interactive {

void registerPlugin();
void startInstance(InteractiveBlock* block);
// Parses every text whose action is in use (at creation, and once a scene
// file has given the instance its stored values).
void parseAll(InteractiveBlock* block);
void cleanupInstance(InteractiveBlock* block);
void parameterChanged(InteractiveBlock* block, std::int32_t number);
void guiStatus(InteractiveBlock* block);
void perFrame(InteractiveBlock* block);
void pressed(InteractiveBlock* block, std::int32_t action);
void dispatcherMessage(InteractiveBlock* block, std::uint64_t code, std::uint64_t data, std::uint64_t* reply);
void mouseEvent(InteractiveBlock* block, std::int32_t window, std::int32_t kind, std::int32_t isPress,
                std::int32_t button, std::int32_t* x, std::int32_t* y, std::int32_t time, std::uint8_t* handled);
std::int32_t clickMode(const FeedInteractiveParams& p, int expression);
bool keyFlag(const FeedInteractiveParams& p, int k, KeyField f);
std::int32_t keyChoice(const FeedInteractiveParams& p, int k);
void keyEvent(InteractiveBlock* block, std::int32_t window, std::int32_t isPress, std::int32_t key, std::int32_t extra,
              std::uint8_t* handled);

}  // namespace feed_interactive
