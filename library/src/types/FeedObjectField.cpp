/*
 * Parses one field declaration of the form "type name[count] = default" into a type, a name, an
 * element count and default text. A field writes itself back either as a nested spec, recursing
 * through the table into its member type's fields, or as one XML element.
 */
#include "fontis/FeedObjectType.h"

#include <cstring>
#include <ostream>
#include <string_view>

#include "types/TypeLimits.h"
#include "types/TypesOutput.h"

namespace {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the decimal count of "[n]"; 1 when absent, not a number or below 1.
int readSize(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isWhite(text[i])) ++i;
    long long n = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        n = n * 10 + (text[i] - '0');
        // The clamp stops n from overflowing. A count of too many digits settles at
        // kMaxDeclaredSize + 1, which stays just past the limit instead of wrapping.
        if (n > fontis_types::kMaxDeclaredSize) n = fontis_types::kMaxDeclaredSize + 1;
    }
    // "[0]", "[]" and "[x]" all give 1. Digits stop at the first non-digit, so "[3x]" gives 3.
    if (!any || n < 1) return 1;
    return static_cast<int>(n);
}

}  // namespace

// The type is the text up to the first blank. For example, "string text[4] = hi" gives type
// "string", name "text", size 4 and default "hi"; only the blanks before the default are removed.
bool FeedObjectField::parse(const char* declaration) {
    if (!declaration) return false;
    std::string_view d(declaration);

    size_t typeEnd = 0;
    while (typeEnd < d.size() && !isWhite(d[typeEnd])) ++typeEnd;
    std::string type(d.substr(0, typeEnd));

    std::string_view rest = d.substr(typeEnd);
    std::string_view beforeEq = rest;
    std::string_view def;
    bool hasDefault = false;
    if (size_t eq = rest.find('='); eq != std::string_view::npos) {
        beforeEq = rest.substr(0, eq);
        def = rest.substr(eq + 1);
        while (!def.empty() && isWhite(def.front())) def.remove_prefix(1);
        hasDefault = true;
    }
    size_t nameStart = 0;
    while (nameStart < beforeEq.size() && (beforeEq[nameStart] == ' ' || beforeEq[nameStart] == '\t' ||
                                           beforeEq[nameStart] == '\r' || beforeEq[nameStart] == '\n'))
        ++nameStart;
    std::string_view nameText = beforeEq.substr(nameStart);
    int size = 1;
    if (size_t br = nameText.find('['); br != std::string_view::npos) {
        std::string_view inside = nameText.substr(br + 1);
        // Without a closing "]", the count is read from the rest of the text.
        if (size_t close = inside.find(']'); close != std::string_view::npos) inside = inside.substr(0, close);
        size = readSize(inside);
        nameText = nameText.substr(0, br);
    }
    // A declaration that names no field declares nothing.
    if (nameText.empty()) return false;
    // Long names are cut to kMaxNameLength characters rather than refused.
    if (nameText.size() > fontis_types::kMaxNameLength) nameText = nameText.substr(0, fontis_types::kMaxNameLength);

    // The members are assigned only on success, so a failed parse leaves the earlier declaration
    // in place.
    m_type = type;
    m_name = std::string(nameText);
    m_size = size;
    m_default = hasDefault ? std::string(def) : std::string();
    return true;
}

void FeedObjectField::dumpSpec(std::ostream& out, FeedObjectTypesTable* table) const {
    const bool isString = m_type == "string";
    const std::string t = isString ? "Value" : m_type;
    fontis_types::writeIndent(out);
    // A string field prints as "Value"; for example, a string field x[3] prints as "Array<Value>
    // x[3];".
    if (m_size < 2)
        out << t << ' ' << m_name;
    else
        out << "Array<" << t << "> " << m_name << '[' << m_size << ']';
    if (isString) {
        out << ";\n";
        return;
    }
    out << "{\n";
    // A nested type's fields are listed one indent deeper only when the table knows the type;
    // otherwise an empty brace pair is written.
    if (table) {
        if (FeedObjectType* sub = table->find(m_type.c_str())) {
            fontis_types::incrementIndent();
            for (FeedObjectField* f : sub->fields()) f->dumpSpec(out, table);
            fontis_types::decrementIndent();
        }
    }
    fontis_types::writeIndent(out);
    out << "};\n";
}

void FeedObjectField::dumpXML(std::ostream& out) const {
    fontis_types::writeIndent(out);
    out << '<' << m_type << '>' << m_name << "</" << m_type << ">\n";
}
