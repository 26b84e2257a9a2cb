#pragma once
// Cubic spline curves: one-axis splines over evenly spaced samples, three-axis
// paths with an arc-length table and per-point data, and a knot path of cubic
// Hermite pieces measured by arc length.
//
// A path parameter p addresses segment s = floor(p / 10) and the local
// parameter (p - 10 s) / 10 in [0, 1], the range the segment cubic is made for.

#include <array>
#include <vector>

#include "fontis_shared/Geometry.h"

namespace fontis::geometry {

inline constexpr double kSegmentSpan = 10.0;

class Spline {
public:
    int count() const { return static_cast<int>(m_values.size()); }
    double value(int i) const { return m_values[static_cast<std::size_t>(i)]; }
    double b(int i) const { return m_b[static_cast<std::size_t>(i)]; }
    double c(int i) const { return m_c[static_cast<std::size_t>(i)]; }
    double d(int i) const { return m_d[static_cast<std::size_t>(i)]; }

    void append(double v);
    // Inserts before index i (0 .. count).
    bool insert(int i, double v);
    // The first sample is fixed: i runs from 1 to count - 1.
    bool set(int i, double v);
    bool remove(int i);
    void setBlend(double blend) { m_blend = blend; }
    double blend() const { return m_blend; }
    // A value that continues the last segment (last + its b), or the first
    // one backwards (first - first b).
    void appendContinuing();
    void prependContinuing();
    void clear();

    void setLinear(bool linear);
    void setAutoRecompute(bool on) { m_auto = on; }
    // A break index ends one piece and starts the next at that sample.
    void addBreak(int index);

    // Segment i at local parameter x in [0, 1]; 0 for i outside 0 .. count - 2.
    double evaluate(int i, double x) const;
    // Recomputes the coefficients.
    void solve();

private:
    void changed();
    void solvePiece(int first, int last);

    std::vector<double> m_values, m_b, m_c, m_d;
    std::vector<int> m_breaks;
    bool m_linear = false;
    bool m_auto = true;
    double m_blend = 0;
};

class SplinePath {
public:
    int count() const { return m_x.count(); }
    void append(Vector3 p, void* user = nullptr, double value = 0);
    bool insert(int i, Vector3 p, void* user = nullptr, double value = 0);
    bool set(int i, Vector3 p, void* user = nullptr, double value = 0);
    bool remove(int i);
    void clear();
    void setAutoRebuild(bool on) { m_auto = on; }
    void setStep(double step) { m_step = step > 0 ? step : 0.01; }

    Vector3 point(int i) const;
    void* userData(int i) const { return m_user[static_cast<std::size_t>(i)]; }
    double userValue(int i) const { return m_userValues[static_cast<std::size_t>(i)]; }
    // Index of the sample equal to p (exact), -1 when none.
    int indexOf(Vector3 p) const;

    // The point at path parameter p.
    Vector3 at(double p) const;
    // The parameter at which the arc length reaches `length` (the mapping
    // spline), -1 when it lies outside the samples.
    double inverse(double length) const;
    // Rebuilds the arc-length table and the mapping spline.
    void rebuild();
    double totalLength() const { return m_lengths.empty() ? 0 : m_lengths.back(); }
    const std::vector<double>& lengths() const { return m_lengths; }
    Vector3 atLength(double length) const;
    int nearestSample(Vector3 p) const;
    // Inserts samples between existing ones so that neighbours are at most
    // about `spacing` apart along the curve.
    void resample(double spacing);

private:
    void changed();
    Vector3 segmentPoint(int s, double u) const;

    Spline m_x, m_y, m_z, m_map;
    std::vector<double> m_lengths;  // cumulative, one per sample (0 first)
    std::vector<void*> m_user;
    std::vector<double> m_userValues;
    double m_step = 0.01;
    bool m_auto = true;
};

class KnotPath {
public:
    struct Knot {
        std::array<double, 3> position{}, derivative{}, c{}, d{};
        double length = 0;  // cumulative arc length up to this knot
    };
    void add(Vector3 p);
    // Solves the derivatives (natural spline per coordinate) and the lengths.
    void solve();
    const std::vector<Knot>& knots() const { return m_knots; }
    double totalLength() const { return m_knots.empty() ? 0 : m_knots.back().length; }
    Vector3 atLength(double length) const;
    // The largest parameter step that keeps within `tolerance` of the corners.
    double safeStep(double tolerance) const;
    double step() const { return m_step; }
    int current() const { return m_current; }

private:
    Vector3 segmentPoint(int s, double t) const;
    std::vector<Knot> m_knots;
    double m_step = 0.01;
    int m_current = -1;
};

}  // namespace fontis::geometry
