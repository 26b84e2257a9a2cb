/*
 * Reads the values the object tracker follows from a container. trackedValues dispatches on the
 * track type. The three transformations read either the container's own transformation or the
 * host's absolute values. The bounding box becomes its extent on each axis. The screen position
 * projects the absolute position through the camera onto the window. Every branch gives three
 * floats, and only the screen position can give none.
 */
#include "TrackedValues.h"

#include "FeedObjectTrackerParams.h"
#include "fontis_shared/Geometry.h"
#include "kestra/wrappers/camera.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/host.h"
#include "kestra/wrappers/parts.h"

namespace feedobjecttracker {

namespace {

namespace geo = fontis::geometry;

Axes absolutePosition(const CONTAINER& c) {
    Axes a;
    c.get_absolute_position(&a.x, &a.y, &a.z);
    return a;
}

// Any type other than position or rotation is read as scaling; trackedValues sends only the three
// transformation types here.
Axes transformation(const CONTAINER& c, int type, bool absolute) {
    Axes a;
    if (type == kPosition) {
        if (absolute) return absolutePosition(c);
        TRANSFORMATION_POSITION t;
        c.get_position(t);
        t.get_position(&a.x, &a.y, &a.z);
    } else if (type == kRotation) {
        if (absolute) {
            c.get_absolute_rotation(&a.x, &a.y, &a.z);
            return a;
        }
        TRANSFORMATION_ROTATION t;
        c.get_rotation(t);
        t.get_rotation(&a.x, &a.y, &a.z);
    } else {
        if (absolute) {
            c.get_absolute_scaling(&a.x, &a.y, &a.z);
            return a;
        }
        TRANSFORMATION_SCALING t;
        c.get_scaling(t);
        t.get_scaling(&a.x, &a.y, &a.z);
    }
    return a;
}

Axes boxSize(const CONTAINER& c) {
    kestra_vertex min{}, max{};
    // A container without a bounding box gives 0 0 0. Example: min (-1, 0, 2) and max (3, 4, 2)
    // give 4 4 0.
    if (!c.get_bounding_box(&min, &max)) return {};
    return {max.x - min.x, max.y - min.y, max.z - min.z};
}

// The absolute position through the render camera's view and projection onto
// the whole window, y turned to count from the top edge; none when the point
// does not project (it lies in the camera's plane).
std::optional<Axes> screenPosition(const CONTAINER& c) {
    const Axes world = absolutePosition(c);
    geo::Vector3 p{world.x, world.y, world.z};
    CAMERA camera(-1);
    geo::Matrix4 view, projection;
    camera.get_view_matrix(view.m);
    camera.get_projection_matrix(projection.m);
    int32_t width = 0, height = 0;
    // The viewport spans the whole window, so the result is in window pixels.
    HOST::get_window_size(&width, &height);
    if (!geo::project(p, view, projection, geo::Viewport{0, 0, width, height})) return std::nullopt;
    // Example: with height 600, a projected y of 100 becomes 500 counted from the top.
    return Axes{p.x, static_cast<float>(height) - p.y, p.z};
}

}  // namespace

std::optional<Axes> trackedValues(kestra_id container, int type, bool absolute, bool visible) {
    const CONTAINER c(container);
    switch (type) {
        case kPosition:
        case kRotation:
        case kScaling:
            return transformation(c, type, absolute);
        case kBoxSize:
            return boxSize(c);
        case kScreenPosition:
            return screenPosition(c);
        case kVisible: {
            // The visibility the caller computed is copied to all three axes, so every format
            // shows it.
            const float v = visible ? 1.0f : 0.0f;
            return Axes{v, v, v};
        }
        default:
            // An unknown track type gives 0 0 0 rather than none, so text is still written.
            return Axes{};
    }
}

}  // namespace feedobjecttracker
