#pragma once
// A plug-in's own parameters, written once. One X-macro list gives, per
// parameter, its kind, member name, label, default and limits; from that list
// come the registration calls in order, the typed view of the instance's block
// (laid out as the host lays it out), the translation from a host parameter
// number or a push-button action back to the parameter, and the rows the
// editor's show/hide and the copy between instances walk.
//
//   #define FEEDMINE_PARAMETERS(P) (each line but the last ends in a backslash)
//       P(String, Prefix, "Prefix", "", 50, 200)
//       P(Int, Number, "Number", 1, -999, 999)
//       P(Bool, Secret, "Secret", 0, kestra::frame::hidden())
//       P(Radio, Mode, "Mode", 0, kModeEntries)
//       P(Button, Apply, "  Apply  ", 7)
//       P(UserData, Scratch, 64)
//   KESTRA_PARAMETER_TABLE(FeedMineParams, FEEDMINE_PARAMETERS)
//
// Rows by kind (arguments after the member name; every row may end with
// options: kestra::frame::hidden(), named("Registered Name"), allowed("a-z"),
// chained as hidden().named("X")):
//   Int       label, default, minimum, maximum            -> std::int32_t
//   Float     label, default, minimum, maximum            -> float
//   Bool      label, default                              -> std::int32_t
//   Color     label, default                              -> std::uint32_t
//   Radio     label, default, entries (null-terminated)   -> std::int32_t
//   List      label, default, entries, size1, size2       -> std::int32_t
//   String    label, default, width, maximum length       -> char*
//   Text      initial, size1, size2 (label = name)        -> char*
//   Container label, default                              -> char*
//   Image     label, default                              -> char*
//   File      label, folder, file, pattern                -> char*
//   Button    label, action number                        -> no room in the block
//   UserData  size                                        -> unsigned char[size]
//
// The struct gets an enum `Id` with one value per row (in order, buttons
// included; Id::Count after the last), `rows()`, the table itself, `row(id)`,
// and idOfNumber / idOfAction, the row of a host parameter number or of a
// push-button action (a member may therefore not be called Count: give it
// another member name and named("Count")). The layout rule is checked once,
// generically, when rows() is compiled. Below the table: ShowRule and
// applyShowRules for the editor's show/hide, pointerIn / keepPointer for a
// plug-in whose state the block's user data holds.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kestra::frame {

enum class ParamKind { Int, Float, Bool, Color, Radio, List, String, Text, Container, Image, File, Button, UserData };

// Options a row may end with.
struct ParamOptions {
    bool isHidden = false;
    const char* name = nullptr;  // registered name when it differs from the member's
    constexpr ParamOptions hidden() const {
        ParamOptions o = *this;
        o.isHidden = true;
        return o;
    }
    const char* allowedChars = nullptr;  // String: the characters the editor accepts
    constexpr ParamOptions named(const char* n) const {
        ParamOptions o = *this;
        o.name = n;
        return o;
    }
    constexpr ParamOptions allowed(const char* chars) const {
        ParamOptions o = *this;
        o.allowedChars = chars;
        return o;
    }
};
constexpr ParamOptions hidden() { return ParamOptions{}.hidden(); }
constexpr ParamOptions named(const char* n) { return ParamOptions{}.named(n); }
constexpr ParamOptions allowed(const char* chars) { return ParamOptions{}.allowed(chars); }

// One parameter as registered.
struct ParamRow {
    ParamKind kind{};
    const char* name = "";
    const char* label = "";
    std::int32_t offset = -1;  // byte offset in the typed view; -1 for buttons
    std::int32_t intDefault = 0;
    std::int32_t intMin = 0;
    std::int32_t intMax = 0;
    float floatDefault = 0, floatMin = 0, floatMax = 0;
    std::uint32_t colorDefault = 0;
    const char* textDefault = "";
    std::int32_t width = 0;   // String: field width; Text/List: first size
    std::int32_t length = 0;  // String: maximum length; Text/List: second size
    const char* const* entries = nullptr;
    const char* folder = "";        // File
    const char* pattern = "";       // File
    std::int32_t action = 0;        // Button
    std::int32_t size = 0;          // UserData
    const char* allowed = nullptr;  // String: accepted characters; null for any
    bool hidden = false;

    // Bytes of a text parameter's host buffer the plug-in may fill (terminator
    // excluded); 0 when the row is no text.
    constexpr std::int32_t textRoom() const {
        switch (kind) {
            case ParamKind::String:
                return length;
            case ParamKind::Text:
                return 65535;
            case ParamKind::Container:
            case ParamKind::Image:
                return 511;
            case ParamKind::File:
                return 4095;
            default:
                return 0;
        }
    }
    constexpr bool isText() const { return textRoom() > 0; }
};

namespace rows {

constexpr ParamRow apply(ParamRow r, const char* member, ParamOptions o = {}) {
    r.name = o.name ? o.name : member;
    r.hidden = o.isHidden;
    r.allowed = o.allowedChars;
    return r;
}
constexpr ParamRow Int(const char* m, std::int32_t off, const char* label, std::int32_t def, std::int32_t min,
                       std::int32_t max, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::Int, .label = label, .offset = off, .intDefault = def, .intMin = min, .intMax = max};
    return apply(r, m, o);
}
constexpr ParamRow Float(const char* m, std::int32_t off, const char* label, float def, float min, float max,
                         ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::Float, .label = label, .offset = off};
    r.floatDefault = def;
    r.floatMin = min;
    r.floatMax = max;
    return apply(r, m, o);
}
constexpr ParamRow Bool(const char* m, std::int32_t off, const char* label, std::int32_t def, ParamOptions o = {}) {
    return apply(ParamRow{.kind = ParamKind::Bool, .label = label, .offset = off, .intDefault = def}, m, o);
}
constexpr ParamRow Color(const char* m, std::int32_t off, const char* label, std::uint32_t def, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::Color, .label = label, .offset = off};
    r.colorDefault = def;
    return apply(r, m, o);
}
constexpr ParamRow Radio(const char* m, std::int32_t off, const char* label, std::int32_t def,
                         const char* const* entries, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::Radio, .label = label, .offset = off, .intDefault = def};
    r.entries = entries;
    return apply(r, m, o);
}
constexpr ParamRow List(const char* m, std::int32_t off, const char* label, std::int32_t def,
                        const char* const* entries, std::int32_t size1, std::int32_t size2, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::List, .label = label, .offset = off, .intDefault = def};
    r.entries = entries;
    r.width = size1;
    r.length = size2;
    return apply(r, m, o);
}
constexpr ParamRow String(const char* m, std::int32_t off, const char* label, const char* def, std::int32_t width,
                          std::int32_t length, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::String, .label = label, .offset = off};
    r.textDefault = def;
    r.width = width;
    r.length = length;
    return apply(r, m, o);
}
constexpr ParamRow Text(const char* m, std::int32_t off, const char* initial, std::int32_t size1, std::int32_t size2,
                        ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::Text, .offset = off};
    r.textDefault = initial;
    r.width = size1;
    r.length = size2;
    r = apply(r, m, o);
    r.label = r.name;
    return r;
}
constexpr ParamRow Container(const char* m, std::int32_t off, const char* label, const char* def, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::Container, .label = label, .offset = off};
    r.textDefault = def;
    return apply(r, m, o);
}
constexpr ParamRow Image(const char* m, std::int32_t off, const char* label, const char* def, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::Image, .label = label, .offset = off};
    r.textDefault = def;
    return apply(r, m, o);
}
constexpr ParamRow File(const char* m, std::int32_t off, const char* label, const char* folder, const char* file,
                        const char* pattern, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::File, .label = label, .offset = off};
    r.folder = folder;
    r.textDefault = file;
    r.pattern = pattern;
    return apply(r, m, o);
}
constexpr ParamRow Button(const char* m, std::int32_t, const char* label, std::int32_t action, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::Button, .label = label};
    r.action = action;
    return apply(r, m, o);
}
constexpr ParamRow UserData(const char* m, std::int32_t off, std::int32_t size, ParamOptions o = {}) {
    ParamRow r{.kind = ParamKind::UserData, .offset = off};
    r.size = size;
    return apply(r, m, o);
}

}  // namespace rows

// True when every row's offset is where the host puts it: 4-byte values on
// 4-byte boundaries, text pointers and user data on 8-byte boundaries,
// buttons taking no room, all counted from the first row.
constexpr bool hostLayoutMatches(std::span<const ParamRow> table) {
    std::int32_t end = 0;
    for (const ParamRow& r : table) {
        std::int32_t align = 4, size = 4;
        switch (r.kind) {
            case ParamKind::Button:
                continue;
            case ParamKind::UserData:
                align = 8;
                size = r.size;
                break;
            case ParamKind::String:
            case ParamKind::Text:
            case ParamKind::Container:
            case ParamKind::Image:
            case ParamKind::File:
                align = 8;
                size = 8;
                break;
            default:
                break;
        }
        const std::int32_t at = (end + align - 1) / align * align;
        if (r.offset != at) return false;
        end = at + size;
    }
    return true;
}

// Registers the rows in order with the host (inside PLUGIN_INIT).
void registerParameters(std::span<const ParamRow> table);

// Index of the row of a push-button action; -1 when no row has it.
int rowOfAction(std::span<const ParamRow> table, std::int32_t action);

// Index of the row the host numbers `number`, when the table's first row has
// the host number `first` (the host counts every row, buttons and user data
// included); -1 when the number is not one of the table's.
int rowOfNumber(std::span<const ParamRow> table, std::int32_t number, std::int32_t first = 1);

// Copies every value parameter of `from` into `to` (both typed views of the
// same table): texts into the host's buffer, cut on a character boundary;
// user data and buttons are left alone.
void copyParameters(std::span<const ParamRow> table, void* to, const void* from);

// Writes `text` into a text parameter's host buffer, cut on a character
// boundary to what the row holds; false when it had to be cut.
bool writeParameterText(const ParamRow& row, char* target, const char* text);

// Shows or hides one row in the editor.
void showParameter(const ParamRow& row, bool shown);

// A parameter the editor shows exactly when `shown` says so.
template <class Params>
struct ShowRule {
    typename Params::Id id;
    bool (*shown)(const Params&);
};

// Sends the rules' show/hide in their order.
template <class Params>
void applyShowRules(std::span<const ShowRule<Params>> rules, const Params& p) {
    for (const ShowRule<Params>& rule : rules) showParameter(Params::row(rule.id), rule.shown(p));
}

// A pointer kept in a user-data area of pointer size, for the plug-ins whose
// per-instance state the host's block holds.
template <class T, std::size_t N>
T* pointerIn(const unsigned char (&area)[N]) {
    static_assert(N == sizeof(T*));
    T* p = nullptr;
    std::memcpy(&p, area, sizeof p);
    return p;
}
template <class T, std::size_t N>
void keepPointer(unsigned char (&area)[N], T* p) {
    static_assert(N == sizeof(T*));
    std::memcpy(area, &p, sizeof p);
}

}  // namespace kestra::frame

// Members of the typed view, by kind.
#define KESTRA_PARAM_MEMBER_Int(m, ...) std::int32_t m;
#define KESTRA_PARAM_MEMBER_Float(m, ...) float m;
#define KESTRA_PARAM_MEMBER_Bool(m, ...) std::int32_t m;
#define KESTRA_PARAM_MEMBER_Color(m, ...) std::uint32_t m;
#define KESTRA_PARAM_MEMBER_Radio(m, ...) std::int32_t m;
#define KESTRA_PARAM_MEMBER_List(m, ...) std::int32_t m;
#define KESTRA_PARAM_MEMBER_String(m, ...) char* m;
#define KESTRA_PARAM_MEMBER_Text(m, ...) char* m;
#define KESTRA_PARAM_MEMBER_Container(m, ...) char* m;
#define KESTRA_PARAM_MEMBER_Image(m, ...) char* m;
#define KESTRA_PARAM_MEMBER_File(m, ...) char* m;
#define KESTRA_PARAM_MEMBER_Button(m, ...)
#define KESTRA_PARAM_MEMBER_UserData(m, size, ...) alignas(8) unsigned char m[size];

#define KESTRA_PARAM_OFFSET_Int(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_Float(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_Bool(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_Color(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_Radio(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_List(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_String(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_Text(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_Container(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_Image(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_File(m) offsetof(Self, m)
#define KESTRA_PARAM_OFFSET_Button(m) -1
#define KESTRA_PARAM_OFFSET_UserData(m) offsetof(Self, m)

#define KESTRA_PARAM_MEMBER(kind, m, ...) KESTRA_PARAM_MEMBER_##kind(m, __VA_ARGS__)
#define KESTRA_PARAM_ID(kind, m, ...) m,
#define KESTRA_PARAM_ROW(kind, m, ...) \
    ::kestra::frame::rows::kind(#m, static_cast<std::int32_t>(KESTRA_PARAM_OFFSET_##kind(m)), __VA_ARGS__),

// Defines `struct Name`: the typed view, its Id enum and its rows().
#define KESTRA_PARAMETER_TABLE(Name, LIST)                                                                          \
    struct Name {                                                                                                   \
        LIST(KESTRA_PARAM_MEMBER)                                                                                   \
        enum class Id : int { LIST(KESTRA_PARAM_ID) Count };                                                        \
        static std::span<const ::kestra::frame::ParamRow> rows();                                                   \
        static const ::kestra::frame::ParamRow& row(Id id) { return rows()[static_cast<int>(id)]; }                 \
        /* The row of a host parameter number or push-button action; Id::Count when none. */                        \
        static Id idOfNumber(std::int32_t number, std::int32_t first = 1) {                                         \
            const int r = ::kestra::frame::rowOfNumber(rows(), number, first);                                      \
            return r < 0 ? Id::Count : static_cast<Id>(r);                                                          \
        }                                                                                                           \
        static Id idOfAction(std::int32_t action) {                                                                 \
            const int r = ::kestra::frame::rowOfAction(rows(), action);                                             \
            return r < 0 ? Id::Count : static_cast<Id>(r);                                                          \
        }                                                                                                           \
    };                                                                                                              \
    inline std::span<const ::kestra::frame::ParamRow> Name::rows() {                                                \
        using Self = Name;                                                                                          \
        _Pragma("GCC diagnostic push") _Pragma(                                                                     \
            "GCC diagnostic ignored \"-Winvalid-offsetof\"") static constexpr ::kestra::frame::ParamRow table[] = { \
            LIST(KESTRA_PARAM_ROW)};                                                                                \
        _Pragma("GCC diagnostic pop") static_assert(::kestra::frame::hostLayoutMatches(table),                      \
                                                    #Name " is not laid out as the host lays it out");              \
        return table;                                                                                               \
    }

// The table of a plug-in that registers no parameters of its own.
#define KESTRA_EMPTY_PARAMETER_TABLE(Name)                                         \
    struct Name {                                                                  \
        enum class Id : int { Count };                                             \
        static std::span<const ::kestra::frame::ParamRow> rows() { return {}; }    \
        static Id idOfNumber(std::int32_t, std::int32_t = 1) { return Id::Count; } \
        static Id idOfAction(std::int32_t) { return Id::Count; }                   \
    }
