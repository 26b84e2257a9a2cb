// One-axis natural cubic splines over unit-spaced samples.
#include <algorithm>

#include "fontis_shared/Spline.h"

namespace fontis::geometry {

namespace {
// First derivatives of the natural cubic through v[first..last] (tridiagonal).
std::vector<double> naturalDerivatives(const std::vector<double>& v, int first, int last) {
    // Solves the tridiagonal system for the slopes of a natural cubic with unit spacing, using a
    // forward sweep and then back substitution. The end rows are 2·D0 + D1 = 3(V1 - V0) and D[n-2]
    // + 2·D[n-1] = 3(V[n-1] - V[n-2]). The inner rows are D[i-1] + 4·D[i] + D[i+1] = 3(V[i+1] -
    // V[i-1]). g holds the eliminated superdiagonal factors. It needs at least two samples.
    // Example: samples 0 and 3 give D0 = 4.5 and then D1 = 3; back-substitution makes D0 = 3, a
    // straight line.
    const int n = last - first + 1;
    std::vector<double> g(static_cast<std::size_t>(n)), D(static_cast<std::size_t>(n));
    auto V = [&](int i) { return v[static_cast<std::size_t>(first + i)]; };
    g[0] = 0.5;
    D[0] = 3 * (V(1) - V(0)) * g[0];
    for (int i = 1; i < n - 1; ++i) {
        g[static_cast<std::size_t>(i)] = 1 / (4 - g[static_cast<std::size_t>(i - 1)]);
        D[static_cast<std::size_t>(i)] =
            (3 * (V(i + 1) - V(i - 1)) - D[static_cast<std::size_t>(i - 1)]) * g[static_cast<std::size_t>(i)];
    }
    const auto l = static_cast<std::size_t>(n - 1);
    g[l] = 1 / (2 - g[l - 1]);
    D[l] = (3 * (V(n - 1) - V(n - 2)) - D[l - 1]) * g[l];
    for (int i = n - 2; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        D[k] -= g[k] * D[k + 1];
    }
    return D;
}
}  // namespace

// Mutators call this, so with auto off the coefficients go stale until solve() is called.
void Spline::changed() {
    if (m_auto) solve();
}

void Spline::append(double v) {
    m_values.push_back(v);
    changed();
}

// i == count() is accepted and appends.
bool Spline::insert(int i, double v) {
    if (i < 0 || i > count()) return false;
    m_values.insert(m_values.begin() + i, v);
    changed();
    return true;
}

// Only indices 1..count()-1 are accepted, so index 0 can never be set here.
bool Spline::set(int i, double v) {
    if (i < 1 || i >= count()) return false;
    m_values[static_cast<std::size_t>(i)] = v;
    changed();
    return true;
}

bool Spline::remove(int i) {
    if (i < 0 || i >= count()) return false;
    m_values.erase(m_values.begin() + i);
    changed();
    return true;
}

// Extends by the last segment's start slope m_b.back(), so solve() must have run since the last
// change.
void Spline::appendContinuing() {
    if (count() < 2) return;
    append(m_values.back() + m_b.back());
}

// Steps back from the first sample by its slope m_b.front(); this shares the solved-coefficients
// precondition of appendContinuing.
void Spline::prependContinuing() {
    if (count() < 2) return;
    insert(0, m_values.front() - m_b.front());
}

// The linear and auto-recompute settings are kept.
void Spline::clear() {
    m_values.clear();
    m_b.clear();
    m_c.clear();
    m_d.clear();
    m_breaks.clear();
}

void Spline::setLinear(bool linear) {
    m_linear = linear;
    changed();
}

// Breaks are kept sorted; duplicates and out-of-range values are stored but skipped by solve().
void Spline::addBreak(int index) {
    m_breaks.push_back(index);
    std::sort(m_breaks.begin(), m_breaks.end());
    changed();
}

// Evaluates segment i (sample i to i + 1) at x in [0,1]; returns 0 for a bad index or before
// solve() has filled m_b.
double Spline::evaluate(int i, double x) const {
    if (i < 0 || i > count() - 2 || static_cast<std::size_t>(i) >= m_b.size()) return 0;
    const auto k = static_cast<std::size_t>(i);
    return m_values[k] + x * (m_b[k] + x * (m_c[k] + x * m_d[k]));
}

void Spline::solve() {
    const int n = count();
    const std::size_t segs = n >= 2 ? static_cast<std::size_t>(n - 1) : 0;
    m_b.assign(segs, 0);
    m_c.assign(segs, 0);
    m_d.assign(segs, 0);
    if (n < 2) return;
    // In linear mode b is the sample difference and c and d stay zero, so each segment is a
    // straight line.
    if (m_linear) {
        for (std::size_t i = 0; i < segs; ++i) m_b[i] = m_values[i + 1] - m_values[i];
        return;
    }
    // Each break splits the samples into pieces solved as separate natural splines. The value
    // stays continuous at a break but the slope may jump. Example: 7 samples with break {3} solve
    // 0..3 and 3..6. A break at 0, at 6 or repeated is skipped.
    int first = 0;
    for (int br : m_breaks) {
        if (br <= first || br >= n - 1) continue;
        solvePiece(first, br);
        first = br;
    }
    solvePiece(first, n - 1);
}

// Turns endpoint values and slopes into cubic coefficients. c = 3Δ - 2d0 - d1 and d = -2Δ + d0 +
// d1 make the segment end at v1 with slope d1.
void Spline::solvePiece(int first, int last) {
    if (last - first < 1) return;
    const std::vector<double> D = naturalDerivatives(m_values, first, last);
    for (int i = first; i < last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double d0 = D[static_cast<std::size_t>(i - first)], d1 = D[static_cast<std::size_t>(i - first + 1)];
        const double v0 = m_values[k], v1 = m_values[k + 1];
        m_b[k] = d0;
        m_c[k] = 3 * (v1 - v0) - 2 * d0 - d1;
        m_d[k] = 2 * (v0 - v1) + d0 + d1;
    }
}

}  // namespace fontis::geometry
