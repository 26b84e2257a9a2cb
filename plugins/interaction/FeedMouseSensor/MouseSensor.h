#pragma once
// FeedMouseSensor publishes the mouse and the keyboard in the scene's pool:
// MBUTTON, MONOFF, MPOS and MBUT on every mouse event, MSELCONT and MBUT<id>
// for the container under the mouse that carries a mouse plug-in, KEY or
// KEY<id> for key events and the keyboard focus.

#include <cstdint>

namespace mouse_sensor {

// Instance memory: the scene id, -1 until first used.
struct SensorBlock {
    std::int32_t sceneId;
};

void registerPlugin();
void startInstance(SensorBlock* block);
void cleanupInstance(SensorBlock* block);
void perFrame(SensorBlock* block);
void mouseEvent(SensorBlock* block, std::int32_t window, std::int32_t kind, std::int32_t pressed, std::int32_t button,
                std::int32_t* x, std::int32_t* y, std::int32_t time, std::uint8_t* handled);
void keyEvent(SensorBlock* block, std::int32_t window, std::int32_t pressed, std::int32_t key, std::int32_t extra,
              std::uint8_t* handled);

}  // namespace mouse_sensor
