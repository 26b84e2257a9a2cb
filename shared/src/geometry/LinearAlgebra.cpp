// Dense linear systems and the affine matrix from four point pairs.
#include <cmath>
#include <utility>

#include "fontis_shared/Geometry.h"

namespace fontis::geometry {

// Runs Gaussian elimination with partial pivoting on the row-major n×n matrix a and then back
// substitution. Both a and b are overwritten. Returns false on wrong sizes or when the best pivot
// is below 1e-12; in that case a and b are left partly reduced and x is untouched.
bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n, std::vector<double>& x) {
    if (n <= 0 || a.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n) ||
        b.size() != static_cast<std::size_t>(n))
        return false;
    auto A = [&](int r, int c) -> double& { return a[static_cast<std::size_t>(r * n + c)]; };
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        // Choosing the row with the largest magnitude in this column keeps the elimination factors
        // f at or below 1 in size.
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(A(r, col)) > std::fabs(A(pivot, col))) pivot = r;
        if (std::fabs(A(pivot, col)) < 1e-12) return false;
        if (pivot != col) {
            for (int c = 0; c < n; ++c) std::swap(A(col, c), A(pivot, c));
            std::swap(b[static_cast<std::size_t>(col)], b[static_cast<std::size_t>(pivot)]);
        }
        for (int r = col + 1; r < n; ++r) {
            const double f = A(r, col) / A(col, col);
            for (int c = col; c < n; ++c) A(r, c) -= f * A(col, c);
            b[static_cast<std::size_t>(r)] -= f * b[static_cast<std::size_t>(col)];
        }
    }
    x.assign(static_cast<std::size_t>(n), 0.0);
    // a is now upper triangular, so the unknowns are solved from the last row up.
    for (int r = n - 1; r >= 0; --r) {
        double s = b[static_cast<std::size_t>(r)];
        for (int c = r + 1; c < n; ++c) s -= A(r, c) * x[static_cast<std::size_t>(c)];
        x[static_cast<std::size_t>(r)] = s / A(r, r);
    }
    return true;
}

// For each output axis k, solves for the row (r0, r1, r2, r3) with to[i].k = r0*x + r1*y + r2*z +
// r3 for all four pairs, and writes it into row k. Row 3 keeps the value from Matrix4's default
// construction. Four coplanar source points make the system singular; then the function returns
// false and out is not written.
bool affineFromPairs(const Vector3 from[4], const Vector3 to[4], Matrix4& out) {
    Matrix4 result;
    for (int k = 0; k < 3; ++k) {
        std::vector<double> a, b, x;
        for (int i = 0; i < 4; ++i) {
            a.insert(a.end(), {from[i].x, from[i].y, from[i].z, 1.0});
            const float target[3] = {to[i].x, to[i].y, to[i].z};
            b.push_back(target[k]);
        }
        if (!solveLinear(a, b, 4, x)) return false;
        for (int c = 0; c < 4; ++c) result.at(k, c) = static_cast<float>(x[static_cast<std::size_t>(c)]);
    }
    out = result;
    return true;
}

}  // namespace fontis::geometry
