#pragma once
// The operations of the computation plug-ins on two texts read as numbers.
// Integer operations read their operands as 32-bit integers (clamped) and
// compute in 64 bits, so no operand pair traps or overflows; division and
// remainder by zero give 0.

#include <string>

namespace fontis::math {

enum class Op {
    Add,
    Sub,
    Mul,
    Divide,
    Pow,  // reals, N decimals; "/" by 0 gives 0
    IntDiv,
    Mod,
    Inc,
    Dec,  // integers
    And,
    Or,
    Xor,
    Not,
    Nand,
    Nor,  // 1 or 0
    Cos,
    Sin,
    Rnd,
    Abs,  // reals; Rnd uniform between x and y
    Min,
    Max,
    Avg,            // reals
    ClockTime,      // "h:m:s.ms" in milliseconds (integer parts)
    ClockTimeReal,  // "h:m:s" with real seconds, in milliseconds, plus y
    TimeCode,       // "[[[h:]m:]s:]f" in seconds, plus y
    Length,         // characters before trailing line feeds, plus j
    Zero,           // "0"
};

struct Context {
    int digits = 3;           // decimals of real results (0 to 8)
    double refreshValue = 0;  // the host's refresh value, for TimeCode
};

// The result text of op on first and second (null counts as "").
std::string compute(Op op, const char* first, const char* second, const Context& context);

// A 32-bit integer as the C library reads a leading one, clamped to the range.
int readInt(const char* text);
// A real number as the C library reads a leading one (0 when none).
double readReal(const char* text);
// A pseudo-random number drawn uniformly between a and b (either order).
double uniform(double a, double b);

}  // namespace fontis::math
