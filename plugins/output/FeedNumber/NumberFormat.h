#pragma once
// Formatting a number for the number text: sign style, rounding half up to a
// number of places, thousands groups, decimal character, zero replacement,
// prefix and suffix. Pure functions; the plug-in maps the value first.

#include <string>
#include <string_view>

namespace feednumber {

// Radio choices of the separators.
inline constexpr int kSeparatorPoint = 0;
inline constexpr int kSeparatorComma = 1;
inline constexpr int kSeparatorSystem = 2;

struct NumberStyle {
    int negative = 0;  // 0 "-123", 1 "(123)", 2 "123"
    int positive = 0;  // 0 "123", 1 "+123"
    int zero = 0;      // 0 "0", 1 "+0"
    bool replaceZero = false;
    std::string_view replaceZeroText;
    int decimalPlaces = 0;  // 0 to 6
    bool forceFraction = false;
    bool useThousands = false;
    char decimalChar = '.';
    char thousandsChar = ',';
    std::string_view prefix;
    std::string_view suffix;
};

// The text for the (already mapped) number. Magnitudes beyond the 64-bit
// integer range show as that range's largest value; a NaN counts as 0.
std::string formatNumber(double x, const NumberStyle& style);

// Whether the user's number format uses commas.
struct SystemSeparators {
    bool decimalComma = false;
    bool thousandsComma = false;
};
// Reads the user's number format now (the LC_NUMERIC choice of the
// environment) without touching the process's locale.
SystemSeparators readSystemSeparators();
// The user's number format, read once per process at the first call.
const SystemSeparators& systemSeparators();

// The character a separator choice stands for: `point` or `comma`, and for
// System the comma when `systemComma`.
char separatorChar(int choice, bool systemComma);

}  // namespace feednumber
