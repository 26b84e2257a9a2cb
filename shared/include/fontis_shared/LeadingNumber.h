#pragma once
// Integers read the way atoi reads them and numbers cut toward zero, without
// the undefined behaviour of either beyond the range of int: values out of
// range stop at the nearest limit.

namespace fontis {

// Leading blanks, an optional sign and the digits that follow; 0 when the
// text does not begin with a number (null included).
int leadingInt(const char* text);

// `v` truncated toward zero; NaN gives 0.
int truncatedInt(double v);

}  // namespace fontis
