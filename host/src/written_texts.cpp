// Texts plug-ins wrote in place, kept for the change printer until it drains
// them; beyond a bound only the fact that there were more is kept, so a run
// without a printer holds nothing that grows.
#include "host_state.h"
#include "kestra/text_written.h"

namespace kestra::host {

namespace {
constexpr size_t kWrittenTextsKept = 1024;
}

void State::text_written(const char* text) {
    // A listener that takes several messages into one text in a frame tells of each.
    if (!text || (!written_texts.empty() && written_texts.back() == text)) return;
    if (written_texts.size() >= kWrittenTextsKept) {
        written_texts.clear();
        written_texts_overflow = true;
    }
    if (!written_texts_overflow) written_texts.push_back(text);
}

}  // namespace kestra::host

void kestra_parameter_text_written(const char* text) { kestra::host::state().text_written(text); }
