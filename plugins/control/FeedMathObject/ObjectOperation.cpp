/*
 * Turns FeedMathObject's group choice, an OperType plus an index inside that group, into a math
 * operation. It also maps the hidden single-list operation onto such a group choice. Both are
 * plain table lookups with a bounds check.
 */
#include "ObjectOperation.h"

#include <iterator>

#include "FeedMathObjectParams.h"

namespace feedmathobject {

namespace {

using fontis::math::Op;

constexpr Op kFlt[] = {Op::Add, Op::Sub, Op::Mul, Op::Divide, Op::Pow};
constexpr Op kInt[] = {Op::IntDiv, Op::Mod, Op::Inc, Op::Dec};
constexpr Op kBool[] = {Op::And, Op::Or, Op::Xor, Op::Not, Op::Nand, Op::Nor};
constexpr Op kMath[] = {Op::Cos, Op::Sin, Op::Rnd, Op::Abs};
constexpr Op kStat[] = {Op::Min, Op::Max, Op::Avg};
constexpr Op kMisc[] = {Op::ClockTimeReal, Op::TimeCode, Op::Length};

// Bounds-checked lookup: sub 5 on kFlt, which has 5 entries, or sub -1 on any list gives Op::Zero.
template <std::size_t N>
Op pick(const Op (&list)[N], int sub) {
    return sub >= 0 && sub < static_cast<int>(N) ? list[sub] : Op::Zero;
}

// Legacy operations 0 to 17 in the order of the old list.
constexpr GroupChoice kLegacy[] = {
    {Flt, 0},  {Flt, 1},  {Flt, 2},  {Flt, 3},  {Int, 0}, {Int, 1}, {Flt, 4},  {Bool, 0}, {Bool, 1},
    {Math, 0}, {Math, 1}, {Math, 2}, {Misc, 0}, {Int, 2}, {Int, 3}, {Stat, 0}, {Stat, 1}, {Stat, 2},
};

}  // namespace

Op operationOf(int operType, int sub) {
    switch (operType) {
        case Flt:
            return pick(kFlt, sub);
        case Int:
            return pick(kInt, sub);
        case Bool:
            return pick(kBool, sub);
        case Math:
            return pick(kMath, sub);
        case Stat:
            return pick(kStat, sub);
        case Misc:
            return pick(kMisc, sub);
        default:
            return Op::Zero;
    }
}

// For example, operation 6 ("^") gives {Flt, 4}, which operationOf turns into Op::Pow. The default
// 18 fails the bounds check and leaves out untouched.
bool convertLegacy(int operation, GroupChoice& out) {
    if (operation < 0 || operation >= static_cast<int>(std::size(kLegacy))) return false;
    out = kLegacy[operation];
    return true;
}

}  // namespace feedmathobject
