#pragma once
// The fixed curves FeedInterpolate passes a value through.

#include <memory>

namespace feedinterpolate {

class Curve1 {
public:
    virtual ~Curve1() = default;
    virtual float f(float x) const { return 2 * x; }
};

class CubicCurve : public Curve1 {
public:
    float f(float x) const override { return 2 * x; }
};

class LinearCurve : public Curve1 {
public:
    float f(float x) const override { return 10 * x; }
};

// Type 0 ("Two") a CubicCurve, any other a LinearCurve.
std::unique_ptr<Curve1> makeCurve(int type);

}  // namespace feedinterpolate
