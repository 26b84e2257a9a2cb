#pragma once
// The operation FeedMathObject's group and sub-operation choose, and the
// conversion of the legacy single operation into them.

#include "fontis_shared/MathOperations.h"

namespace feedmathobject {

// Op::Zero for a choice outside the lists (the trim is not an operation on
// two numbers: the caller handles OperType Text).
fontis::math::Op operationOf(int operType, int sub);

struct GroupChoice {
    int operType;
    int sub;
};
// The group and sub-operation of a legacy operation (0 to 17); false for
// other values.
bool convertLegacy(int operation, GroupChoice& out);

}  // namespace feedmathobject
