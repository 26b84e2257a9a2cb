/*
 * Picks which value-action pair a field value selects, comparing either as numbers or as texts.
 */
#include "ActionMatch.h"

#include "fontis_shared/ValueCompare.h"

namespace feedactiontable {

namespace {

// Null and empty texts both count as unset.
bool set(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

int findMatchingEntry(const char* const* values, const char* const* actions, int pairs, bool numeric,
                      const char* value) {
    float number = 0;
    // The value is read once: in numeric mode a value that is no complete number matches no pair,
    // so the default entry is chosen.
    const bool valueIsNumber = numeric && fontis::readCompleteNumber(value, number);
    for (int i = 0; i < pairs; ++i) {
        if (!set(values[i]) || !set(actions[i])) continue;
        if (numeric) {
            float pair = 0;
            if (valueIsNumber && fontis::readCompleteNumber(values[i], pair) && pair == number) return i;
        } else if (fontis::compareText(values[i], value) == 0) {
            return i;
        }
    }
    return pairs;
}

}  // namespace feedactiontable
