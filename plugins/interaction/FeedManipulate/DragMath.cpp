// The arithmetic of a drag.
#include "DragMath.h"

#include <cmath>

namespace feed_manipulate {

using fontis::geometry::cross;
using fontis::geometry::kEps;

float limited(float value, bool on, float min, float max) {
    if (!on) return value;
    if (value > max) value = max;
    if (value < min) value = min;
    return value;
}

float speedFactor(bool alt, bool ctrl) { return alt ? 100.0f : ctrl ? 0.01f : 1.0f; }

namespace {

// 1/v, or 0 (the matrix scale's "leave this column") when v is too small to divide by.
float inverseOr0(float v) { return std::fabs(v) > kEps ? 1.0f / v : 0.0f; }

}  // namespace

Matrix4 moveFrame(const Matrix4& model, Vector3 scaling, Vector3 rotation) {
    Matrix4 m = model;
    m.scale(inverseOr0(scaling.x), inverseOr0(scaling.y), inverseOr0(scaling.z));
    m.rotateZ(-rotation.z);
    m.rotateY(-rotation.y);
    m.rotateX(-rotation.x);
    return m;
}

Vector3 planeCoordinates(Vector3 point, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 n = cross(b - a, c - a);
    const float reference = n.lengthSquared();
    if (reference <= 0) return {};
    // Signed areas against the reference triangle's: a cross product along n
    // is on the near side of the edge, against n on the far side.
    const float x = cross(point - a, c - a).dot(n) / reference;
    const float y = cross(b - a, point - a).dot(n) / reference;
    return {x * 1000.0f, y * 1000.0f, 0.0f};
}

Matrix4 rotationBase(const Matrix4& model, Vector3 startRotation) {
    Matrix4 r = model;
    const Vector3 lengths = model.columnLengths();
    r.scale(inverseOr0(lengths.x), inverseOr0(lengths.y), inverseOr0(lengths.z));
    Vector3 euler;
    model.eulerAngles(euler);
    r.rotateZ(-euler.z);
    r.rotateY(-euler.y);
    r.rotateX(-euler.x);
    r.rotate(startRotation);
    return r;
}

Vector3 scaledBy(Vector3 start, float dx, float dy, float sensitivity, float speed, bool limit, float min, float max) {
    if (dx == dy) return start;
    const float step = std::fabs(dx - dy) * sensitivity / 10000.0f * speed;
    const bool grow = dx > dy;
    const float x = limited(grow ? start.x * (step + 1.0f) : start.x / (step + 1.0f), limit, min, max);
    if (start.x == 0.0f) {
        const float factor = grow ? step + 1.0f : 1.0f / (step + 1.0f);
        return {x, start.y * factor, start.z * factor};
    }
    const float proportion = x / start.x;
    return {x, start.y * proportion, start.z * proportion};
}

}  // namespace feed_manipulate
