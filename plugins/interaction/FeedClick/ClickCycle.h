#pragma once
// The pick cycle all FeedClick instances of the process share: at most one
// pick per frame, then 'OVER' to every FeedClick from the hit object up.

#include <cstdint>
#include <vector>

class FeedClick;

namespace feedclick {

struct ClickCycle {
    std::vector<FeedClick*> instances;  // creation order
    std::int32_t highestBehaviour = -1;
    std::int32_t cycle = 0;
    bool clickPending = false, eventPending = false, missedRelease = false, delayedRelease = false;
    bool pressed = false, picking = false;
    FeedClick* pressedInstance = nullptr;
    std::int32_t pressChild = -1;
    std::int32_t hitId = -1;
    float hitDepth = -1.0f;
    std::int32_t moveX = -1, moveY = -1;
};

ClickCycle& cycle();
void recomputeHighestBehaviour();
// Removes a destroyed instance, including as the pressed instance.
void forget(FeedClick* instance);
void pick(FeedClick& asking, bool pendingClick);

}  // namespace feedclick
