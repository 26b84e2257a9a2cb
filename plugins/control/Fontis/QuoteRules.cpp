/*
 * Rule 1 runs over the whole text before rule 2, so a backslash and two apostrophes become a
 * backslash and two double quotes.
 */
#include "QuoteRules.h"

namespace fontis_pool {

void applyQuoteRules(std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\'' && text[i + 1] == '\'') {
            text[i] = '"';
            text[i + 1] = '"';
        }
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == '\'') text.replace(i, 2, 1, '"');
    }
}

}  // namespace fontis_pool
