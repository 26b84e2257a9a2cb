// The per-frame step and the pick: which container the press landed on,
// and what it held then.
#include "FeedManipulate.h"
#include "fontis_shared/PickRecord.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/wrappers.h"

namespace feed_manipulate {

namespace {

// Both pick codes go through _api__function_dispatcher to the interaction function, which must
// reply 1 with a filled PickResult; kCursor goes only to the target's own FeedManipulate function.
constexpr std::uint64_t kDrop = KESTRA_CODE('D', 'R', 'O', 'P');
constexpr std::uint64_t kPickNow = KESTRA_CODE('F', 'D', 'R', 'P');
constexpr std::uint64_t kCursor = KESTRA_CODE('C', 'U', 'R', 'S');

// The container an instance drags when `container` is clicked: its own
// container, or the container of an instance whose hot area it is.
std::int32_t draggedBy(std::int32_t container) {
    // The first match in process().instances wins. An instance with otherContainerIsHotArea zero
    // matches only its own container; with it set, only its hot area matches, and the answer is
    // its own container.
    for (const ManipulateBlock* b : process().instances) {
        if (b->params.otherContainerIsHotArea == 0 && b->ownContainer == container) return container;
        if (b->params.otherContainerIsHotArea != 0 && hotAreaOf(b) == container) return b->ownContainer;
    }
    return -1;
}

// From the hit container upward, the first container that drags one.
std::int32_t targetOf(std::int32_t hit) {
    // Walks from the hit container up through its parents. It stops when some instance drags one,
    // when the id turns invalid or KESTRA_NO_ID, or when there is no level above. A hit on a child
    // inside a dragged container therefore yields that container.
    kestra_id c = static_cast<kestra_id>(hit);
    while (c != KESTRA_NO_ID && _api__object_valid(c) != 0) {
        const std::int32_t target = draggedBy(static_cast<std::int32_t>(c));
        if (target != -1) return target;
        if (_api__container_level_up_2(&c) == 0) break;
    }
    return -1;
}

// Clears the target and the pick point, so perFrame's target test fails for every instance until
// the next successful pick.
void noTarget() {
    ProcessState& s = process();
    s.target = -1;
    endEditing();
    s.pickDepth = 0;
    s.pickX = s.pickY = -1;
}

Vector3 transformation(kestra_id container, std::int32_t (*part)(kestra_id, kestra_id*),
                       std::int32_t (*get)(kestra_id, float*, float*, float*)) {
    kestra_id t = KESTRA_NO_ID;
    Vector3 v;
    if (part(container, &t) != 0) get(t, &v.x, &v.y, &v.z);
    return v;
}

}  // namespace

Transformations readTransformations(std::int32_t container) {
    const auto c = static_cast<kestra_id>(container);
    return {transformation(c, _api__container_get_position, _api__get_position),
            transformation(c, _api__container_get_rotation, _api__get_rotation),
            transformation(c, _api__container_get_scaling, _api__get_scaling),
            transformation(c, _api__container_get_center, _api__get_center)};
}

void pick(ManipulateBlock* block) {
    ProcessState& s = process();
    // If the current interaction function is still the one the block knew, it already holds the
    // pick from the press.
    const std::int32_t known = block->interactive;
    const std::int32_t fi = interactionFunction(block);
    // A service made after the press never saw it: it takes the pick now.
    const std::uint64_t ask = fi == known ? kDrop : kPickNow;
    // id starts at -1 and reply at 0. A missing interaction function, an untouched reply or any
    // reply other than 1 all end in noTarget.
    fontis::PickResult result{0.0f, -1, 0, 0};
    std::uint64_t reply = 0;
    if (fi != kNoObject) _api__function_dispatcher(fi, ask, reinterpret_cast<std::uint64_t>(&result), &reply);
    if (reply != 1) return noTarget();
    s.pickX = result.x;
    s.pickY = result.y;
    s.pickDepth = result.depth;
    const std::int32_t target = targetOf(result.id);
    if (target == -1) return noTarget();
    // Moving to another target ends the editing on the old one first; picking the same target
    // again keeps it.
    if (s.target != -1 && s.target != target) endEditing();
    s.target = target;

    // The matrices and starting transformations are captured once, at the pick, so the drag works
    // from the state at the press.
    _api__container_get_transformation_matrix(target, s.model.m);
    s.camera.identity();
    _api__get_camera_matrix(_api__get_cameraid(-1, "RENDERCAMERA", 91), s.camera.m);
    const Transformations start = readTransformations(target);
    s.startPosition = start.position;
    s.startRotation = start.rotation;
    s.startScaling = start.scaling;
    s.startCenter = start.center;
    s.dragStart = true;
    s.polar = keyDown(16);

    kestra_id f = KESTRA_NO_ID;
    if (_api__container_get_function(target, &f, "FeedManipulate") != 0 && f != KESTRA_NO_ID) {
        std::uint64_t ignored = 0;
        _api__function_dispatcher(f, kCursor, 0, &ignored);
    }
}

void perFrame(ManipulateBlock* block) {
    if (_api__kestra_get_is_on_air() == 0) return;
    ProcessState& s = process();
    // pickCountdown is shared by all instances: whichever sees 0 first picks, then the decrement
    // parks it at -1. One arming gives one pick; armed at 2, the pick runs on the third on-air
    // frame.
    if (s.pickCountdown == 0) pick(block);
    if (s.pickCountdown >= 0) --s.pickCountdown;
    if (s.target == -1 || s.target != block->ownContainer) return;

    const FeedManipulateParams& p = block->params;
    const bool moveable = p.isMoveable != 0, rotatable = p.isRotationable != 0, scaleable = p.isScaleable != 0;
    // One drag per frame, gated by the block's flags. Cartesian: move, then rotate, then scale.
    // Otherwise: the move hold rotates, the rotate hold rotates in polar mode, and the scale hold
    // moves in polar mode.
    if (p.navigationModel == kCartesian) {
        if (moveable && s.moveHeld)
            drag(block, kMove);
        else if (rotatable && s.rotateHeld)
            drag(block, kRotate);
        else if (scaleable && s.scaleHeld)
            drag(block, kScale);
        return;
    }
    if (rotatable && s.moveHeld) {
        drag(block, kRotate);
    } else if (rotatable && s.rotateHeld) {
        s.polar = true;
        drag(block, kRotate);
    } else if (moveable && s.scaleHeld) {
        s.polar = true;
        drag(block, kMove);
    }
}

}  // namespace feed_manipulate
