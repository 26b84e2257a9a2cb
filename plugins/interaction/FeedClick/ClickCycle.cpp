// The shared pick cycle of the FeedClick instances: the mouse callback, the
// pick request and the per-frame step with its hover, press and release edges.
#include "ClickCycle.h"

#include <algorithm>
#include <cstdio>

#include "FeedClick.h"
#include "fontis_shared/PickRecord.h"
#include "kestra/host_api.h"

namespace feedclick {
namespace {

using fontis::PickResult;

constexpr std::uint64_t code(char a, char b, char c, char d) {
    return (std::uint64_t(std::uint8_t(a)) << 24) | (std::uint64_t(std::uint8_t(b)) << 16) |
           (std::uint64_t(std::uint8_t(c)) << 8) | std::uint64_t(std::uint8_t(d));
}

// Walks from the container through its parents: false at the first inactive one, true once the
// level-up call reports no parent above.
bool activeUpwards(kestra_id container) {
    kestra_id c = container;
    while (c != KESTRA_NO_ID && _api__object_valid(c) != 0) {
        if (_api__container_get_active(c) == 0) return false;
        if (_api__container_level_up_2(&c) == 0) return true;
    }
    return c != container;  // an invalid container counts as inactive
}

}  // namespace

ClickCycle& cycle() {
    static ClickCycle shared;
    return shared;
}

// Starts from 0, so with no instances left the shared value is 0; the -1 it is created with lasts
// only until the first recompute.
void recomputeHighestBehaviour() {
    std::int32_t highest = 0;
    for (FeedClick* f : cycle().instances) highest = std::max(highest, f->behaviourValue());
    cycle().highestBehaviour = highest;
}

void forget(FeedClick* instance) {
    auto& list = cycle().instances;
    list.erase(std::remove(list.begin(), list.end(), instance), list.end());
    // A destroyed instance can no longer take the click its press began.
    if (cycle().pressedInstance == instance) {
        cycle().pressedInstance = nullptr;
        cycle().pressChild = -1;
    }
    recomputeHighestBehaviour();
}

// Does nothing when the scene has no FeedInteractive. picking stays true while the dispatcher
// runs, so any perFrame reached in the meantime returns at once.
void pick(FeedClick& asking, bool pendingClick) {
    const kestra_id fi = asking.interaction();
    if (fi == KESTRA_NO_ID) return;
    ClickCycle& c = cycle();
    c.picking = true;
    PickResult result{0.0f, -1, 0, 0};
    std::uint64_t reply = 0;
    _api__function_dispatcher(fi, pendingClick ? code('D', 'R', 'O', 'P') : code('F', 'D', 'R', 'P'),
                              reinterpret_cast<std::uint64_t>(&result), &reply);
    // Every over flag is cleared first, so after the pick only the instances reached by OVER count
    // as over.
    for (FeedClick* f : c.instances) f->over = false;
    if (reply == 1) {
        c.hitId = result.id;
        c.hitDepth = result.depth;
        kestra_id container = result.id;
        // child is the container one level below the current one, -1 at the hit object. Example:
        // hit H under A under B, FeedClick on B: B gets OVER with A's id, A (if it has one) gets
        // H, H gets -1.
        std::int32_t child = -1;
        while (container != KESTRA_NO_ID && _api__object_valid(container) != 0) {
            kestra_id function = KESTRA_NO_ID;
            if (_api__container_get_function(container, &function, "FeedClick") != 0 && function != KESTRA_NO_ID) {
                std::uint64_t ignored = 0;
                _api__function_dispatcher(function, code('O', 'V', 'E', 'R'),
                                          static_cast<std::uint64_t>(static_cast<std::uint32_t>(child)), &ignored);
            }
            child = static_cast<std::int32_t>(container);
            if (_api__container_level_up_2(&container) == 0) break;
        }
    }
    c.picking = false;
}

}  // namespace feedclick

using feedclick::cycle;

void FeedClick::onMouse(kestra::frame::MouseEvent& e) {
    feedclick::ClickCycle& c = cycle();
    std::int32_t x = 0, y = 0;
    fontis::mouseFromTop(e.window, x, y);
    e.x = x;
    e.y = y;
    if (_api__kestra_get_is_on_air() == 0) return;
    // A release that comes before any perFrame has taken the press is held back as missedRelease,
    // so the press lasts at least one frame.
    if (c.eventPending && e.pressed == 0) {
        c.missedRelease = true;
        std::printf("Missed Event\n");
        std::fflush(stdout);
        return;
    }
    if (e.pressed != 0) {
        c.eventPending = true;
        c.pressedInstance = nullptr;
        c.pressChild = -1;
        c.pressed = true;
        pressHandled = false;
    } else {
        c.pressed = false;
    }
    if (feedclick::activeUpwards(getLocalContainer())) c.clickPending = true;
}

// An instance that has already run in the current cycle starts the next one. Example: with A and B
// each frame, A raises cycle from 1 to 2, and B, at lastCycle 1, only joins it.
void FeedClick::perFrame() {
    feedclick::ClickCycle& c = cycle();
    if (_api__kestra_get_is_on_air() == 0 || c.picking) return;

    bool starts = false;
    if (lastCycle >= c.cycle) {
        ++c.cycle;
        starts = true;
        if (c.delayedRelease) {
            c.delayedRelease = false;
            c.pressed = false;
        }
    }
    lastCycle = c.cycle;

    // The first instance to run after the mouse event picks the pending click, cycle start or not;
    // otherwise behaviour 2 picks every cycle and 1 only when the mouse has moved.
    if (c.clickPending) {
        feedclick::pick(*this, true);
        c.clickPending = false;
    } else if (starts && c.highestBehaviour == 2) {
        feedclick::pick(*this, false);
    } else if (starts && c.highestBehaviour == 1) {
        std::int32_t x = 0, y = 0;
        fontis::mouseFromTop(0, x, y);
        if (x != c.moveX || y != c.moveY) {
            c.moveX = x;
            c.moveY = y;
            feedclick::pick(*this, false);
        }
    }

    // Hover edges need this instance's behaviour at 1 or more: leaving runs LeaveChild before
    // Leave, entering runs Enter before EnterChild, and a child change runs LeaveChild for the old
    // child, if there was one, then EnterChild.
    if (behaviourValue() >= 1) {
        if (wasOver && !over) {
            run(kLeaveChild);
            run(kLeave);
            childId = -1;
            currentChild = -1;
        } else if (over) {
            if (currentChild != childId && currentChild != -1) run(kLeaveChild);
            if (!wasOver) {
                run(kEnter);
                currentChild = childId;
                run(kEnterChild);
            } else if (currentChild != childId) {
                currentChild = childId;
                run(kEnterChild);
            }
        }
    }
    wasOver = over;
    currentChild = childId;

    // Press edge, once per press: Advanced runs Down at once, while Simple only records itself and
    // its child; among several Simple instances over at once, the last to run this step owns the
    // click.
    if (c.pressed && over && !pressHandled && !wasPressed) {
        if (advanced()) {
            run(kDown);
            run(kDownChild);
        } else {
            c.pressedInstance = this;
            c.pressChild = currentChild;
        }
        pressHandled = true;
    }
    // Release edge: Simple runs Click only in the instance that owns the press, and ClickChild
    // only when the child is the one seen at the press.
    if (over && wasPressed && !c.pressed) {
        if (advanced()) {
            run(kUp);
            run(kUpChild);
        } else if (c.pressedInstance == this) {
            run(kClick);
            if (c.pressChild == currentChild) run(kClickChild);
        }
    }
    wasPressed = c.pressed;
    if (starts && c.missedRelease) {
        c.missedRelease = false;
        c.delayedRelease = true;
    }
    c.eventPending = false;
}
