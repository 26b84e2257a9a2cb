// Registration, button lookup, copy and show/hide over a plug-in's parameter table.
#include "kestra/frame/ParameterTable.h"
#include "kestra/frame/ParameterText.h"

#include <cstring>

#include "kestra/host_api.h"
#include "kestra/text_written.h"

namespace kestra::frame {

namespace {

// Each row goes to the host registration call for its kind. Bool, Radio and List take their
// default from intDefault, and the text-like kinds take theirs from textDefault. For a hidden row,
// evHideParameter is issued right after that row's own registration call, so the two calls stay in
// that order.
void registerRow(const ParamRow& r) {
    switch (r.kind) {
        case ParamKind::Int:
            evRegisterParameterInt(r.name, r.label, r.intDefault, r.intMin, r.intMax);
            break;
        case ParamKind::Float:
            evRegisterParameterFloat(r.name, r.label, r.floatDefault, r.floatMin, r.floatMax);
            break;
        case ParamKind::Bool:
            evRegisterParameterBool(r.name, r.label, r.intDefault);
            break;
        case ParamKind::Color:
            evRegisterParameterColor(r.name, r.label, r.colorDefault);
            break;
        case ParamKind::Radio:
            evRegisterParameterRadio(r.name, r.label, r.intDefault, r.entries);
            break;
        case ParamKind::List:
            evRegisterParameterList(r.name, r.label, r.intDefault, r.entries, r.width, r.length);
            break;
        case ParamKind::String:
            evRegisterParameterString(r.name, r.label, r.textDefault, r.width, r.length, r.allowed);
            break;
        case ParamKind::Text:
            evRegisterParameterText(r.name, r.textDefault, r.width, r.length);
            break;
        case ParamKind::Container:
            evRegisterParameterContainer(r.name, r.label, r.textDefault);
            break;
        case ParamKind::Image:
            evRegisterParameterImage(r.name, r.label, r.textDefault);
            break;
        case ParamKind::File:
            evRegisterParameterFileSelector(r.name, r.label, r.folder, r.textDefault, r.pattern);
            break;
        case ParamKind::Button:
            evRegisterPushButton(r.name, r.label, r.action);
            break;
        case ParamKind::UserData:
            // A UserData row registers only its size, with no name or label.
            evRegisterUserData32(r.size);
            break;
    }
    if (r.hidden) evHideParameter();
}

// Length of the longest start of `text` within `room` bytes that ends on a
// UTF-8 character boundary.
std::size_t fitOnCharacter(const char* text, std::size_t room) {
    // If the whole text fits, its full length is returned. Otherwise the cut starts at room and
    // steps back over UTF-8 continuation bytes (10xxxxxx) until it reaches a lead byte. Example:
    // bytes 61 C3 A9 with room 2; text[2] is A9, a continuation byte, so cut becomes 1 and the
    // partial character is dropped.
    const std::size_t n = std::strlen(text);
    if (n <= room) return n;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

// Rows are registered in table order.
void registerParameters(std::span<const ParamRow> table) {
    for (const ParamRow& r : table) registerRow(r);
}

// Linear scan that only considers Button rows. With duplicate actions the first match wins, and -1
// means no button has the action.
int rowOfAction(std::span<const ParamRow> table, std::int32_t action) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].kind == ParamKind::Button && table[i].action == action) return static_cast<int>(i);
    return -1;
}

int rowOfNumber(std::span<const ParamRow> table, std::int32_t number, std::int32_t first) {
    // The subtraction is done in 64 bits so it cannot overflow int32. Example: number 12 with
    // first 10 gives row 2 if the table has at least 3 rows, otherwise -1.
    const std::int64_t row = static_cast<std::int64_t>(number) - first;
    return row >= 0 && row < static_cast<std::int64_t>(table.size()) ? static_cast<int>(row) : -1;
}

// Copies row values between two parameter blocks using each row's offset. Null blocks, or the same
// block twice, do nothing.
void copyParameters(std::span<const ParamRow> table, void* to, const void* from) {
    if (to == nullptr || from == nullptr || to == from) return;
    auto* dst = static_cast<unsigned char*>(to);
    const auto* src = static_cast<const unsigned char*>(from);
    for (const ParamRow& r : table) {
        if (r.kind == ParamKind::Button || r.kind == ParamKind::UserData) continue;
        if (!r.isText()) {
            // Non-text rows are copied as exactly 4 raw bytes at their offset.
            std::memcpy(dst + r.offset, src + r.offset, 4);
            continue;
        }
        char* target = nullptr;
        const char* source = nullptr;
        // A text row holds a char pointer at its offset, and memcpy reads it without assuming
        // alignment. The text is copied into the target's own buffer, never the pointer itself.
        std::memcpy(&target, dst + r.offset, sizeof target);
        std::memcpy(&source, src + r.offset, sizeof source);
        // Nothing to do when the target has no buffer or both blocks share one buffer.
        if (target == nullptr || target == source) continue;
        const char* text = source == nullptr ? "" : source;
        // n is at most textRoom, and target[n] is then written, so a target buffer needs textRoom
        // + 1 bytes.
        const std::size_t n = fitOnCharacter(text, static_cast<std::size_t>(r.textRoom()));
        std::memmove(target, text, n);
        target[n] = '\0';
        noteParameterText(target);
    }
}

// Returns true only when the whole text fit. A null target returns false and a null text is
// written as empty.
bool writeParameterText(const ParamRow& row, char* target, const char* text) {
    if (target == nullptr) return false;
    const char* from = text == nullptr ? "" : text;
    const std::size_t length = std::strlen(from);
    const std::size_t n = fitOnCharacter(from, static_cast<std::size_t>(row.textRoom()));
    std::memmove(target, from, n);
    target[n] = '\0';
    noteParameterText(target);
    return n == length;
}

// Forwards to the text-written hook only when it is set and the target is non-null.
void noteParameterText(const char* target) {
    if (kestra_parameter_text_written != nullptr && target != nullptr) kestra_parameter_text_written(target);
}

// The show state is sent to the host as 1 or 0 under the row's name.
void showParameter(const ParamRow& row, bool shown) { evSendGuiParameterShow(row.name, shown ? 1 : 0); }

}  // namespace kestra::frame
