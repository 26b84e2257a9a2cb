/*
 * Examines a statement split into author pieces and substituted values for a value that would
 * change its structure. It also builds the console lines that report this. valueWithSemicolon and
 * commaCut do the detecting. Each reason string is the key under which its line is said once.
 * writtenForm rebuilds what the author wrote, so the lines show "$(...)" rather than the
 * substituted text. wholeCopy adds a hint when the statement is a plain copy.
 */
#include "expression/SubstitutedValues.h"

#include <string_view>

#include "fontisbase/ShownText.h"
#include "text/TrailingRange.h"
#include "text/WhiteSpace.h"

namespace fontis_expr {

namespace {

using Piece = DataExpression::Piece;

std::string quoted(std::string_view text) { return "\"" + fontis::shownText(text, 120) + "\""; }

// The statement as the author wrote it: each value as its "$(...)".
std::string writtenForm(const Statement& s) {
    std::string out;
    // A value with an empty written form shows as "$(?)"; the joined form is trimmed at both ends.
    for (const Piece& p : s) out += p.author ? p.text : "$(" + (p.written.empty() ? "?" : p.written) + ")";
    return std::string(fontis_text::trimAll(out));
}

// "dst=$(src)" and nothing else, dst without a range: the copy that takes the value
// whole, else empty.
std::string wholeCopy(const Statement& s) {
    // Example: the author piece "x=" followed by a value from field y written "y" gives "; "C x=y"
    // copies it whole". A third piece, a second '=', or a destination like "x[0-3]" gives an empty
    // string.
    if (s.size() != 2 || !s[0].author || s[1].author || !s[1].fromField) return {};
    const std::string_view first = s[0].text;
    if (first.empty() || first.back() != '=' || first.find('=') != first.size() - 1) return {};
    const std::string_view destination = fontis_text::trimAll(first.substr(0, first.size() - 1));
    if (destination.empty() || fontis_text::trailingRangeStart(destination) != std::string_view::npos) return {};
    return "; " + quoted("C " + std::string(destination) + "=" + s[1].written) + " copies it whole";
}

std::string valueName(const Piece& value) { return "the value of " + quoted(value.written); }

}  // namespace

const Piece* valueWithSemicolon(const Statement& s) {
    for (const Piece& p : s)
        if (!p.author && p.text.find(';') != std::string::npos) return &p;
    return nullptr;
}

std::optional<CommaCut> commaCut(const Statement& s) {
    std::string text;
    // Each character gets one pointer, so a ',' found in the joined text traces back to the piece
    // it came from.
    std::vector<const Piece*> from;  // the piece each character of text came from
    for (const Piece& p : s) {
        text += p.text;
        from.insert(from.end(), p.text.size(), &p);
    }
    // A pair of double quotes opens or closes a quoted stretch, as the pool reads them.
    bool quoted = false;
    std::size_t equals = std::string::npos;
    std::size_t item = 0;  // where the item being read begins: after the last "=" or "{"
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        // Only a doubled quote opens or closes a quoted stretch; a single '"' is read as ordinary
        // text.
        if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
            quoted = !quoted;
            ++k;
        } else if (quoted) {
            continue;
        } else if (c == '=' && equals == std::string::npos) {
            equals = k;
            const std::string_view destination = fontis_text::trimAll(std::string_view(text).substr(0, k));
            // A ranged destination asks for items, so its commas are wanted and no cut is
            // reported.
            if (fontis_text::trailingRangeStart(destination) != std::string_view::npos) return std::nullopt;
            item = k + 1;
        } else if (c == '=' || c == '{') {
            item = k + 1;
        } else if (c == ',' && equals != std::string::npos && !from[k]->author) {
            const std::string_view first = std::string_view(text).substr(item, k - item);
            return CommaCut{from[k], std::string(fontis_text::skipWhite(first))};
        }
    }
    return std::nullopt;
}

std::string semicolonReason(const char* what, const Statement& s, const Piece& value) {
    // The parts are joined with ';' so that one statement with one value gives the same key each
    // time.
    return std::string(what) + ";" + writtenForm(s) + ";" + value.written;
}

std::string semicolonLine(const char* what, const Statement& s, const Piece& value) {
    return std::string("the ") + what + " " + quoted(writtenForm(s)) + " is skipped: " + valueName(value) +
           " holds \";\", which would end the statement" + wholeCopy(s);
}

std::string commaReason(const Statement& s, const CommaCut& cut) {
    return "items;" + writtenForm(s) + ";" + cut.value->written;
}

std::string commaLine(const Statement& s, const CommaCut& cut) {
    return "in the assignment " + quoted(writtenForm(s)) + ", " + valueName(*cut.value) +
           " holds \",\", which separates items: a field of one element keeps only " + quoted(cut.firstItem) +
           wholeCopy(s);
}

}  // namespace fontis_expr
