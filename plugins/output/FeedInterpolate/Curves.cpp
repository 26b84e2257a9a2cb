/*
 * Type 0 gives a CubicCurve; any other value gives a LinearCurve.
 */
#include "Curves.h"

namespace feedinterpolate {

std::unique_ptr<Curve1> makeCurve(int type) {
    if (type == 0) return std::make_unique<CubicCurve>();
    return std::make_unique<LinearCurve>();
}

}  // namespace feedinterpolate
