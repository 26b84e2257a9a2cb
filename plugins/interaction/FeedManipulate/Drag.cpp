// A drag frame: the mouse's way from the pick becomes a new position,
// rotation or scaling of the container, or, in virtual mode, a difference
// written into the pool.
#include <cmath>
#include <cstdio>

#include "FeedManipulate.h"
#include "fontis_shared/PickRecord.h"
#include "kestra/host_api.h"

namespace feed_manipulate {

namespace {

using fontis::geometry::intersectLinePlane;
using fontis::geometry::unproject;
using fontis::geometry::Viewport;

// The message code sent to the pool function with each virtual difference.
constexpr std::uint64_t kData = KESTRA_CODE('D', 'A', 'T', 'A');

struct Frame {
    float dx = 0, dy = 0;          // the mouse's way from the pick, y down
    float mouseX = 0, mouseY = 0;  // y from the top edge
    Viewport viewport;
};

// Shared by all three operations. dx and dy are measured from the process-wide pickX and pickY,
// both with y from the top.
Frame frameNow() {
    Frame f;
    std::int32_t x = 0, y = 0;
    fontis::mouseFromTop(0, x, y);
    _api__kestra_get_window_size(&f.viewport.width, &f.viewport.height);
    const ProcessState& s = process();
    f.mouseX = static_cast<float>(x);
    f.mouseY = static_cast<float>(y);
    f.dx = static_cast<float>(x - s.pickX);
    f.dy = static_cast<float>(y - s.pickY);
    return f;
}

Vector3 fromArray(const float v[3]) { return {v[0], v[1], v[2]}; }
void toArray(Vector3 v, float out[3]) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

// The container's transform object is fetched first, and nothing is set if the getter returns 0.
// Any other kind is ignored.
void setOnContainer(std::int32_t container, Operation kind, Vector3 v) {
    kestra_id t = KESTRA_NO_ID;
    const auto c = static_cast<kestra_id>(container);
    switch (kind) {
        case kMove:
            if (_api__container_get_position(c, &t) != 0) _api__set_position(t, v.x, v.y, v.z);
            break;
        case kRotate:
            if (_api__container_get_rotation(c, &t) != 0) _api__set_rotation(t, v.x, v.y, v.z);
            break;
        case kScale:
            if (_api__container_get_scaling(c, &t) != 0) _api__set_scaling(t, v.x, v.y, v.z);
            break;
        default:
            break;
    }
}

// The new value goes to the container, or in virtual mode to the virtual
// value, and its difference from the previous one to the pool.
void apply(ManipulateBlock* block, Operation kind, Vector3 value) {
    const FeedManipulateParams& p = block->params;
    // Outside virtual mode the value goes straight to the container and nothing is sent to the
    // pool.
    if (p.onlyVirtual == 0) return setOnContainer(block->ownContainer, kind, value);
    // Any kind other than move or rotate falls through to the scaling arrays and field.
    float* stored = kind == kMove     ? block->virtualPosition
                    : kind == kRotate ? block->virtualRotation
                                      : block->virtualScaling;
    const char* field = kind == kMove     ? p.virtualPositionFieldName
                        : kind == kRotate ? p.virtualRotationFieldName
                                          : p.virtualScaleFieldName;
    // The stored value is updated even without a pool, so the next difference is taken from the
    // last applied value.
    const Vector3 difference = value - fromArray(stored);
    toArray(value, stored);
    const std::int32_t pool = poolFunction(block);
    if (pool == kNoObject) return;
    // A 200-character name and three floats of up to 47 characters each.
    char text[512];
    // Example: a stored position of 1 2 3 and a new one of 1.5 2 3 send "name=0.500000 0.000000
    // 0.000000;". A null field name gives an empty name.
    std::snprintf(text, sizeof text, "%s=%f %f %f;", field != nullptr ? field : "", double(difference.x),
                  double(difference.y), double(difference.z));
    std::uint64_t reply = 0;
    // The text's address goes as the message data; the reply is not read.
    _api__function_dispatcher(pool, kData, reinterpret_cast<std::uint64_t>(text), &reply);
}

void move(ManipulateBlock* block, const Frame& f, const Transformations& now) {
    ProcessState& s = process();
    const FeedManipulateParams& p = block->params;
    const float height = static_cast<float>(f.viewport.height);
    // A window point with y measured from the bottom edge, at the pick's depth.
    Vector3 window{f.mouseX, height - f.mouseY, s.pickDepth};
    Transformations current = now;
    // A start frame uses the pick point and the start transformations instead. It also keeps the
    // window point for later polar frames.
    if (s.dragStart) {
        window = {static_cast<float>(s.pickX), height - static_cast<float>(s.pickY), s.pickDepth};
        current = {s.startPosition, s.startRotation, s.startScaling, s.startCenter};
        s.windowPoint = window;
    } else if (s.polar) {
        // Polar: the mouse's way left and right moves along the line of sight.
        const float depth = s.pickDepth - f.dx * 0.005f * (1.0f - s.pickDepth);
        // Example: pickDepth 0.9 and dx 100 give 0.9 - 100 × 0.005 × 0.1 = 0.85, so the step
        // shrinks as the pick nears depth 1. x and y stay at the start's window point, and the
        // depth is clamped to the pick answer's range.
        window = {s.windowPoint.x, s.windowPoint.y, std::fmin(std::fmax(depth, 0.00001f), 0.99999f)};
    }
    const Matrix4 frame = moveFrame(s.model, current.scaling, current.rotation);
    Vector3 point;
    // 3D movement unprojects the window point itself through the move frame.
    if (p.movement == k3D) {
        point = window;
        if (!unproject(point, frame, s.camera, f.viewport)) return;
    } else {
        // Otherwise a ray from window depth 0 to depth 1 is unprojected with no model transform.
        // It is intersected with the plane through the frame's origin and its x and y axes, taken
        // 1000 units out, and planeCoordinates then expresses the hit in that plane.
        Vector3 near{window.x, window.y, 0.0f}, far{window.x, window.y, 1.0f};
        const Matrix4 identity;
        // A failed unprojection, or a ray that misses the plane, abandons the frame. On a start
        // frame dragStart stays set, so the next frame starts again.
        if (!unproject(near, identity, s.camera, f.viewport) || !unproject(far, identity, s.camera, f.viewport)) return;
        const Vector3 a = frame.transformPoint({0, 0, 0});
        const Vector3 b = frame.transformPoint({1000, 0, 0});
        const Vector3 c = frame.transformPoint({0, 1000, 0});
        Vector3 hit;
        if (!intersectLinePlane(near, far - near, a, fontis::geometry::cross(b - a, c - a), hit)) return;
        point = planeCoordinates(hit, a, b, c);
    }
    // The start frame only records the point under the pick. Later frames move by the point's
    // offset from it, so the object keeps its place relative to the mouse instead of jumping.
    if (s.dragStart) {
        s.firstDragPoint = point;
        s.dragStart = false;
        return;
    }
    // Example: a start position (5,0,0), first point (1,1,0) and current point (3,1,0) give
    // (7,0,0) before the limits.
    Vector3 position = s.startPosition + (point - s.firstDragPoint);
    position.x = limited(position.x, p.limitMoveX != 0, p.moveMinX, p.moveMaxX);
    position.y = limited(position.y, p.limitMoveY != 0, p.moveMinY, p.moveMaxY);
    // z is limited only in 3D movement.
    position.z = limited(position.z, p.movement == k3D && p.limitMoveZ != 0, p.moveMinZ, p.moveMaxZ);
    apply(block, kMove, position);
}

void rotate(ManipulateBlock* block, const Frame& f, const Transformations& now) {
    ProcessState& s = process();
    const FeedManipulateParams& p = block->params;
    const int view[4] = {0, 0, f.viewport.width, f.viewport.height};
    // Start frame: projects the negated center, the pivot, to the window. Only a successful
    // projection ends the start, and no rotation is applied on this frame.
    if (s.dragStart) {
        // Where the pivot is on the window.
        double model[16], camera[16], wx = 0, wy = 0, wz = 0;
        s.model.toDoubles(model);
        s.camera.toDoubles(camera);
        if (fontis::geometry::gluStyleProject(-now.center.x, -now.center.y, -now.center.z, model, camera, view, wx, wy,
                                              wz)) {
            s.windowPoint = {float(wx), float(wy), float(wz)};
            s.dragStart = false;
        }
        return;
    }
    const float length = std::sqrt(f.dx * f.dx + f.dy * f.dy);
    // A frame with no way from the pick, or a NaN length, rotates nothing.
    if (!(length > 0)) return;
    // Example: sensitivity 50 and a speed factor of 1 give a factor of 0.5. Then dx 30 and dy 40
    // give length 50 and angle 25, and the non-polar axis point is the pivot's window point plus
    // (0.8, 0.6).
    const float factor = p.rotationSensitivity / 100.0f * speedFactor(keyDown(18), keyDown(17));
    // Polar mode turns only by the horizontal way.
    const float angle = s.polar ? f.dx * factor : length * factor;
    const float nx = f.dx / length, ny = f.dy / length;
    // The axis lies across the mouse's way: the two components exchanged.
    Vector3 axis = s.polar ? Vector3{s.windowPoint.x, s.windowPoint.y, 1.0f}
                           : Vector3{s.windowPoint.x + ny, s.windowPoint.y + nx, s.windowPoint.z};
    if (!unproject(axis, s.model, s.camera, f.viewport)) return;
    axis += now.center;
    // Each frame rotates from the start rotation, so the angle is the total for the drag, not a
    // step.
    Matrix4 r = rotationBase(s.model, s.startRotation);
    r.rotateAxis(angle, axis);
    // With the polar navigation model and rotateHeld, a second turn follows, by dy times the
    // factor about the unprojected z direction.
    if (p.navigationModel == kPolar && s.rotateHeld) {
        Vector3 up{0.0f, 0.0f, 1.0f};
        if (unproject(up, s.model, s.camera, f.viewport)) r.rotateAxis(f.dy * factor, up);
    }
    Vector3 euler;
    r.eulerAngles(euler);
    // The Euler angles are limited per axis after both turns.
    euler.x = limited(euler.x, p.limitRotateX != 0, p.rotMinX, p.rotMaxX);
    euler.y = limited(euler.y, p.limitRotateY != 0, p.rotMinY, p.rotMaxY);
    euler.z = limited(euler.z, p.limitRotateZ != 0, p.rotMinZ, p.rotMaxZ);
    apply(block, kRotate, euler);
}

void scale(ManipulateBlock* block, const Frame& f) {
    ProcessState& s = process();
    // Scaling needs no start point, so its first frame already ends the start.
    s.dragStart = false;
    const FeedManipulateParams& p = block->params;
    // A dx equal to dy, no movement included, changes nothing.
    if (f.dx == f.dy) return;
    // Scaled from startScaling on every frame, so the result is the total for the drag.
    const Vector3 scaling = scaledBy(s.startScaling, f.dx, f.dy, p.scaleSensitivity,
                                     speedFactor(keyDown(18), keyDown(17)), p.limitScale != 0, p.minScale, p.maxScale);
    apply(block, kScale, scaling);
}

}  // namespace

// The drag start ends with the first frame that takes its start point (a
// move's first point, a rotation's pivot on the window); until then every
// frame is a start frame.
void drag(ManipulateBlock* block, Operation operation) {
    // Gathers the mouse frame and the current transformations, then hands them to the operation in
    // progress.
    const ProcessState& s = process();
    const Frame f = frameNow();
    Transformations now;
    if (block->params.onlyVirtual != 0) {
        // The virtual values start from the container's at every new drag.
        if (s.dragStart) {
            // dragStart stays set until the operation takes its start point, so this copy repeats
            // on every start frame.
            const Transformations c = readTransformations(block->ownContainer);
            toArray(c.position, block->virtualPosition);
            toArray(c.rotation, block->virtualRotation);
            toArray(c.scaling, block->virtualScaling);
            toArray(c.center, block->virtualCenter);
        }
        now = {fromArray(block->virtualPosition), fromArray(block->virtualRotation), fromArray(block->virtualScaling),
               fromArray(block->virtualCenter)};
    } else {
        // Outside virtual mode the container is read anew on each frame.
        now = readTransformations(block->ownContainer);
    }
    switch (operation) {
        case kMove:
            move(block, f, now);
            break;
        case kRotate:
            rotate(block, f, now);
            break;
        case kScale:
            scale(block, f);
            break;
        // Operations other than the three do nothing.
        default:
            break;
    }
}

}  // namespace feed_manipulate
