#pragma once
// The arithmetic of a drag, free of host calls: limits, the frames a move
// and a rotation work in, the 2D plane coordinates and the scale step.

#include "fontis_shared/Geometry.h"

namespace feed_manipulate {

using fontis::geometry::Matrix4;
using fontis::geometry::Vector3;

// The value within [min, max] when the limit is on, the maximum applied first.
float limited(float value, bool on, float min, float max);

// Alt held: 100 times faster; else Ctrl held: 100 times slower.
float speedFactor(bool alt, bool ctrl);

// The frame a move unprojects in: the model matrix with the container's
// scaling and rotation taken out again (scaling by the inverse, rotations
// about Z, Y and X by the negated angles). A scaling of 0 leaves its column
// as it is instead of dividing by it.
Matrix4 moveFrame(const Matrix4& model, Vector3 scaling, Vector3 rotation);

// The point in the own x and y of the plane through a, b and c (a the
// origin, b on its x axis and c on its y axis, 1000 units out): each the
// signed ratio of the area the point makes with the edge of the other axis
// to the area of the reference triangle, times 1000; z is 0.
Vector3 planeCoordinates(Vector3 point, Vector3 a, Vector3 b, Vector3 c);

// The matrix a rotation starts from: the model matrix with its own scaling
// (its column lengths) and Euler angles taken out, then turned by the start
// rotation (about X, Y, Z). A column of length at most kEps is left as it is.
Matrix4 rotationBase(const Matrix4& model, Vector3 startRotation);

// The scaling after a drag of (dx, dy) from `start`: it grows when dx > dy,
// shrinks when dx < dy and stays when they are equal. x is multiplied or
// divided by 1 + |dx - dy| * sensitivity / 10000 * speed and kept within
// [min, max] when `limit`; y and z keep their proportion to x. When x starts
// at 0 the one factor goes to all three axes (the proportion would divide by 0).
Vector3 scaledBy(Vector3 start, float dx, float dy, float sensitivity, float speed, bool limit, float min, float max);

}  // namespace feed_manipulate
