// What the reader's markup parses hand over, seen through the step hook of
// MarkupBound.h while a test watches: the bytes handed to the parser, the
// most attributes of one element, the pairs of attributes within elements
// and the namespace lookups, each summed over the parses watched.
#pragma once

#include <algorithm>
#include <cstddef>

#include "common/MarkupBound.h"

namespace markup_test {

struct MarkupSeen {
    std::size_t bytesRead = 0;
    std::size_t mostAttributes = 0;
    std::size_t attributePairs = 0;
    std::size_t namespaceLookups = 0;
};

// Runs `parse` with the hook installed, what it hands over summed into
// `seen`; returns what `parse` returns.
template <typename Parse>
auto watched(MarkupSeen& seen, Parse parse) {
    static MarkupSeen* current = nullptr;
    struct Watch {
        explicit Watch(MarkupSeen& s) {
            current = &s;
            feedreader::setMarkupStepHook([](const feedreader::MarkupStep& step) {
                MarkupSeen& into = *current;
                into.bytesRead += step.bytesFed;
                into.mostAttributes = std::max(into.mostAttributes, step.attributes);
                if (!step.declared && step.attributes > 1)
                    into.attributePairs += step.attributes * (step.attributes - 1) / 2;
                into.namespaceLookups += step.namespaceLookups;
            });
        }
        ~Watch() {
            feedreader::setMarkupStepHook(nullptr);
            current = nullptr;
        }
    } watch(seen);
    return parse();
}

}  // namespace markup_test
