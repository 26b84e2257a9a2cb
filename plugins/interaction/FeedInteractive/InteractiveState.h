#pragma once
// FeedInteractive's instance memory (parameters, then the instance state the
// host keeps with them) and the picking state the whole module shares.

#include <cstdint>
#include <new>

#include "FeedInteractiveParams.h"
#include "PickAnswer.h"
#include "fontis/SceneExpression.h"

namespace feed_interactive {

// Expressions of the instance, built in place in the host's memory.
enum Expression : int { kLeftClick = 0, kMiddleClick = 1, kRightClick = 2, kLeftDown = 3, kFirstKeyAction = 4 };
inline constexpr int kExpressionCount = kFirstKeyAction + kKeyActions;

struct InstanceState {
    std::int32_t countdown;       // -1: no click scheduled; else frames left
    std::int32_t pendingButton;   // 0 left, 1 middle, 2 right
    std::int32_t clickInstances;  // announced with 'ACLK' / 'RCLK'
    std::int32_t manipulationInstances;
    bool built;
    alignas(SceneExpression) unsigned char expressions[kExpressionCount][sizeof(SceneExpression)];

    SceneExpression& expression(int i) { return *std::launder(reinterpret_cast<SceneExpression*>(expressions[i])); }
};

struct InteractiveBlock {
    FeedInteractiveParams params;
    InstanceState state;
};

// One per loaded module, shared by all instances.
struct ProcessState {
    PickResult lastPick{0.0f, -1, 0, 0};
    std::int32_t pickFrame = -1;
    std::int32_t frameNumber = 0;
    bool picking = false;
    std::int32_t lastButton = 0;
    std::uint32_t lastPressTime = 0;
    int instances = 0;
};
ProcessState& process();

// Takes a pick unless one was taken in this frame (one DROPINZ per frame).
void takePick();
// Takes a pick and runs the expression as the mode says.
void runAction(std::int32_t mode, SceneExpression& expression);

}  // namespace feed_interactive
