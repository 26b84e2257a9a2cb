#pragma once
// Numbers read from field values, independent of the process locale.

#include <string_view>

namespace fontis_shared {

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

}  // namespace fontis_shared
