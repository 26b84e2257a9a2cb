#pragma once
// Numbers read from field values, independent of the process locale. Two
// readers: the strict ones first (finite decimal numbers, a word read whole),
// then the ones that read as much of a text as strtod does.

#include <cstddef>
#include <string_view>

namespace fontis {

// The decimal number at the start of text (leading blanks and tabs skipped, a
// '+' allowed), as atof reads it, with the rest ignored. False when the text
// does not begin with a finite number.
bool leadingNumber(std::string_view text, double& out);

// The whole word as one finite decimal number.
bool wholeNumber(std::string_view word, double& out);

// The numbers the value begins with, as "%f %f %f" reads them: up to max
// words, each one whole number, stopping at the first word that is none.
// Returns how many were read.
int leadingNumbers(std::string_view text, double* out, int max);

// The words of text separated by blanks and tabs.
template <class F>
void forEachWord(std::string_view text, F&& f) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (end > i && !f(text.substr(i, end - i))) return;
        i = end;
    }
}

// The readers below follow strtod in the C locale whatever locale the process
// runs in (hex and "inf" included), and are bounded in the work they do.

// The decimal number at the start of `text` (leading white space, a sign, an
// exponent and "inf" allowed), as strtod reads it in the C locale; 0 when the
// text does not start with a number, and for a NaN. `end`, when given,
// receives where the number ended (`text` itself when there was none).
double leadingNumber(const char* text, const char** end = nullptr);

// Reads up to `max` numbers as the scan format "%f %f ..." does: white space
// before each, stopping at the first text that is no number. Returns how
// many were read; out[i] is set for those only.
int scanNumbers(const char* text, double* out, int max);

// A double as a float without leaving the float range (beyond it: the largest
// float of that sign; NaN: 0).
float toFloat(double v);

// The longest token the number lists read; a longer token is read from its
// first kMaxNumberToken characters.
inline constexpr std::size_t kMaxNumberToken = 207;

// Number list: tokens separated by blanks and tabs, each read as
// leadingNumber (a token that is no number reads 0), at most `max` of them
// into `out`. Returns how many were read.
int readNumberList(std::string_view text, float* out, int max);

}  // namespace fontis
