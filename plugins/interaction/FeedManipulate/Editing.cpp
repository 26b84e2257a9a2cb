// Editing the text of the container's text geometry in place: the editor
// is loaded at 'CURS' and the renderer is told where the cursor is.
#include <cstdio>

#include "FeedManipulate.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/wrappers.h"

namespace feed_manipulate {

namespace {

// Passes one command line to the host. The answer pointer is only a required out-parameter; it is
// never read, so a failing command goes unnoticed.
void send(const char* text) {
    const char* answer = nullptr;
    _api__kestra_send_command(text, &answer);
}

template <class... A>
void command(const char* format, A... args) {
    // The formatted command must fit in 128 bytes including the terminator; snprintf cuts off
    // anything longer.
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    send(text);
}

}  // namespace

// Called when an edit starts and again after every key that changes the text, so the renderer
// follows the process-wide editor's cursor.
void sendEditingCommands(const ManipulateBlock* block) {
    const ProcessState& s = process();
    const std::int32_t id = block->ownContainer;
    const bool box = block->params.showBBox != 0;
    command("-1 #%d*GEOM*CURSORPOS SET %d.%d", id, s.text.line(), s.text.column());
    command("-1 RENDERER*EDITED_OBJECT SET #%d", id);
    command("-1 RENDERER*TEXT_EDITOR SET %d", box ? 1 : 0);
    _api__tamber_set_show_object_bounding_box(box ? 1 : 0);
}

// Each early return leaves the editor and the process state as they were. Only a writeable
// instance with a local geometry whose "text" parameter reads back non-null starts an edit. The
// text is loaded before the commands go out, so the cursor they report belongs to the new text.
void startEditing(ManipulateBlock* block) {
    if (block->params.writeable == 0) return;
    GEOMETRY geometry = GEOMETRY::local();
    if (!geometry.valid()) return;
    PLUGIN_PARAMETER& binding = textBinding(block);
    if (!binding.valid() || geometry.get_params(binding) == 0) return;
    const char* text = binding.as_text();
    if (text == nullptr) return;
    ProcessState& s = process();
    s.text.load(text);
    sendEditingCommands(block);
    s.edited = block->ownContainer;
    s.editor = block;
}

// The renderer is reset only when an edit was active. edited and editor are cleared in every case,
// so repeated calls are harmless.
void endEditing() {
    ProcessState& s = process();
    if (s.edited != -1) {
        send("-1 RENDERER*EDITED_OBJECT SET ");
        command("-1 RENDERER*TEXT_EDITOR SET %d", 0);
        _api__tamber_set_show_object_bounding_box(0);
    }
    s.edited = -1;
    s.editor = nullptr;
}

}  // namespace feed_manipulate
