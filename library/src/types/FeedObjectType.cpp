/*
 * Holds a named type's ordered field declarations, and the table that owns types by name. The
 * table's parseDefinitions splits definition text into "name = { declarations }" statements and
 * creates or extends a type for each. FeedObjectType::parse turns each declaration into a field,
 * which addFieldIn admits only after the size, self-containment, duplicate-name, total-size and
 * nesting-depth checks run through a TypeGrowth. Changes the table's index cannot follow are
 * reported through noteUnfollowedChange, so it measures anew. Types also write themselves out as
 * specs or XML and hand out objects and arrays through optional factories.
 */
#include "fontis/FeedObjectType.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string_view>

#include "fontis/DataPrintf.h"
#include "fontis/Limits.h"
#include "fontisbase/ShownText.h"
#include "text/TextScan.h"
#include "types/TypeGrowth.h"
#include "types/TypeIndex.h"
#include "types/TypeLimits.h"
#include "types/TypesOutput.h"
#include "types/TypesRegistry.h"

using fontis_text::isWhite;

FeedObjectType::FeedObjectType(const char* name) : m_name(name ? name : "") {}

// A type owns its fields and deletes them with itself.
FeedObjectType::~FeedObjectType() {
    for (FeedObjectField* f : m_fields) delete f;
}

// A type in a table notes the change, so the index does not keep sizes measured from the old
// fields.
void FeedObjectType::removeAll() {
    m_fields.clear();
    m_names.clear();
    if (m_table) fontis_types::noteUnfollowedChange();
}

void FeedObjectType::setName(const char* n) {
    m_name = n ? n : "";
    if (m_table) fontis_types::noteUnfollowedChange();
}

namespace {

// Names and lines of a definition text, as a message shows them.
std::string shown(std::string_view text) { return fontis::shownText(text); }

void reportIgnoredLine(std::string_view declaration, const char* reason) {
    std::ostream& out = fontis_types::standardOutput();
    out << '\n' << reason << '\n' << "line : \"" << shown(declaration) << ";\"" << '\n';
    out.flush();
}

}  // namespace

// Each call makes its own growth, whereas parse shares one growth across all declarations of a
// body, so their added sizes add up.
bool FeedObjectType::addField(FeedObjectField* f) {
    const FeedObjectTypesTable* table = fontis_types::currentTypesTable();
    fontis_types::TypeGrowth growth(*this, table);
    return addFieldIn(f, growth);
}

// On every refusal the field is deleted, so a caller must not touch f after a false result. The
// checks run in this order: element limit, containing itself, repeated name, total size, then
// depth. For example, a string field above kMaxValueElements is refused before any type check.
bool FeedObjectType::addFieldIn(FeedObjectField* f, fontis_types::TypeGrowth& growth) {
    if (!f) return false;
    const bool isString = std::strcmp(f->getType(), "string") == 0;
    const int limit = isString ? fontis::kMaxValueElements : fontis::kMaxArrayCount;
    if (f->getSize() > limit) {
        DataPrintf("\t\tType %s: field %s refused, %d elements (at most %d).\n", shown(m_name).c_str(),
                   shown(f->getName()).c_str(), f->getSize(), limit);
        delete f;
        return false;
    }
    if (growth.holdsGrown(*f)) {
        DataPrintf("\t\tType %s: field %s of type %s refused, a type cannot contain itself.\n", shown(m_name).c_str(),
                   shown(f->getName()).c_str(), shown(f->getType()).c_str());
        delete f;
        return false;
    }
    if (declares(f->getName())) {
        DataPrintf("\t\tType %s: field %s refused, the name is already declared.\n", shown(m_name).c_str(),
                   shown(f->getName()).c_str());
        delete f;
        return false;
    }
    if (const FeedObjectType* tooLarge = growth.tooLargeWith(*f)) {
        DataPrintf("\t\tType %s: field %s refused, an object of type %s would hold more than %d values and objects.\n",
                   shown(m_name).c_str(), shown(f->getName()).c_str(), shown(tooLarge->getName()).c_str(),
                   fontis::kMaxTypeSize);
        delete f;
        return false;
    }
    if (const FeedObjectType* tooDeep = growth.tooDeepWith(*f)) {
        DataPrintf("\t\tType %s: field %s refused, objects of type %s would nest more than %d levels deep.\n",
                   shown(m_name).c_str(), shown(f->getName()).c_str(), shown(tooDeep->getName()).c_str(),
                   fontis::kMaxNestingDepth);
        delete f;
        return false;
    }
    // The growth records the member before it is stored, so later checks in the same growth count
    // what it adds.
    growth.add(*f);
    m_fields.push_back(f);
    m_names.insert(f->getName());
    return true;
}

// A body without "{" declares nothing but still succeeds. Any non-null body returns true, whatever
// lines were ignored.
bool FeedObjectType::parse(const char* body, const FeedObjectTypesTable* table) {
    if (!body) return false;
    if (!table) table = fontis_types::currentTypesTable();
    std::string_view text(body);
    const size_t open = text.find('{');
    if (open == std::string_view::npos) return true;
    text.remove_prefix(open + 1);
    // The declarations end at the first "}": type bodies do not nest.
    if (size_t close = text.find('}'); close != std::string_view::npos) text = text.substr(0, close);

    fontis_types::TypeGrowth growth(*this, table);
    while (!text.empty()) {
        size_t semi = text.find(';');
        std::string_view decl = text.substr(0, semi);
        // A final declaration with no ";" is still read.
        text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);

        decl = fontis_text::skipWhite(decl);
        // Leading "#" lines are skipped up to their line end; a "#" line with no line end empties
        // the declaration.
        while (!decl.empty() && decl.front() == '#') {
            size_t eol = fontis_text::findOutside(decl, '\n');
            decl = eol == std::string_view::npos ? std::string_view() : fontis_text::skipWhite(decl.substr(eol + 1));
        }
        if (decl.empty()) continue;

        size_t typeEnd = 0;
        while (typeEnd < decl.size() && !isWhite(decl[typeEnd])) ++typeEnd;
        const std::string type(decl.substr(0, typeEnd));
        // Types become known only once added to the table. A name defined later in the text, or
        // the type being defined for the first time, is therefore not yet known here.
        const bool known = type == "string" || (table && table->isKnownTypeName(type.c_str()));
        if (!known) {
            reportIgnoredLine(decl, "The line below will be ignored. Probably the variable type is not defined. ");
            continue;
        }
        auto* f = new FeedObjectField;
        if (!f->parse(std::string(decl).c_str())) {
            reportIgnoredLine(decl, "The line below will be ignored. It declares no field name. ");
            delete f;
            continue;
        }
        // addFieldIn would refuse this too; checking here reports the whole line in the same form
        // as the other ignored lines.
        if (declares(f->getName())) {
            // A second member of the same name would replace the first in every object.
            reportIgnoredLine(decl,
                              "The line below will be ignored. Its field name is already declared in this type. ");
            delete f;
            continue;
        }
        // The result is not needed, because each refusal prints its own message and deletes the
        // field.
        addFieldIn(f, growth);
    }
    return true;
}

void FeedObjectType::getFieldsList(std::vector<FeedObjectField*>& out) const {
    out.insert(out.end(), m_fields.begin(), m_fields.end());
}

void FeedObjectType::getFieldsList(std::vector<char*>& names) const {
    // The pointers point into the fields' own names and stay valid only while those fields live.
    for (FeedObjectField* f : m_fields) names.push_back(const_cast<char*>(f->getName()));
}

std::string FeedObjectType::getFieldsDescription() const {
    std::map<std::string, const FeedObjectField*> byName;
    // The map sorts the lines by name; a second field of the same name would replace the first
    // here.
    for (const FeedObjectField* f : m_fields) byName[f->getName()] = f;
    std::string out;
    for (const auto& [name, f] : byName) {
        out += f->getType();
        out += " \t ";
        out += name;
        // For example, a string field "text" of 4 elements gives "string \t text[4];"; size 1 adds
        // no brackets.
        if (f->getSize() >= 2) out += "[" + std::to_string(f->getSize()) + "]";
        out += ";\n";
    }
    return out;
}

void FeedObjectType::dumpSpec(std::ostream& out, FeedObjectTypesTable* table, int indent) const {
    // An indent of 0 or less keeps the current indent level.
    if (indent > 0) fontis_types::setIndentLevel(indent);
    for (const FeedObjectField* f : m_fields) f->dumpSpec(out, table);
}

void FeedObjectType::dumpXML(std::ostream& out) const {
    fontis_types::writeIndent(out);
    out << "<TYPE name=\"" << m_name << "\">\n";
    fontis_types::incrementIndent();
    for (const FeedObjectField* f : m_fields) {
        f->dumpXML(out);
        out << '\n';
    }
    fontis_types::decrementIndent();
    fontis_types::writeIndent(out);
    out << "</TYPE>\n";
}

FeedObject* FeedObjectType::createObject() {
    // Returns null when no factory is set, which sends FeedObject::createObject to its
    // plain-object fallback.
    return m_createObject ? m_createObject(const_cast<char*>(m_name.c_str())) : nullptr;
}

FeedArray* FeedObjectType::createArray() {
    return m_createArray ? m_createArray(const_cast<char*>(m_name.c_str())) : nullptr;
}

// The name is the text before "=", trimmed and cut to kMaxNameLength, so the buffer must hold
// kMaxNameLength + 1 bytes. On success *text is moved past "=" and the blanks after it. Text
// without "=" leaves both untouched and returns false.
bool FeedObjectType::parseGetName(char** text, char* name) {
    if (!text || !*text || !name) return false;
    char* eq = std::strchr(*text, '=');
    if (!eq) return false;
    std::string_view before = fontis_text::trimPath(std::string_view(*text, static_cast<size_t>(eq - *text)));
    if (before.size() > fontis_types::kMaxNameLength) before = before.substr(0, fontis_types::kMaxNameLength);
    std::memcpy(name, before.data(), before.size());
    name[before.size()] = '\0';
    char* after = eq + 1;
    while (*after && isWhite(*after)) ++after;
    *text = after;
    return true;
}

// ---- table ----

FeedObjectTypesTable::FeedObjectTypesTable() = default;

fontis_types::TypeIndex& FeedObjectTypesTable::index() const {
    // The index is built lazily on first use; add keeps it current afterward.
    if (!m_index) m_index = std::make_unique<fontis_types::TypeIndex>(*this);
    return *m_index;
}

FeedObjectTypesTable::~FeedObjectTypesTable() {
    DataPrintf("FeedObjectTYpesTable::~FeedObjectTypesTable(): deleting %d types.\n", size());
    // Types are deleted in the reverse order of adding.
    for (auto it = m_types.rbegin(); it != m_types.rend(); ++it) delete *it;
}

FeedObjectType* FeedObjectTypesTable::find(const char* name) const {
    if (!name) return nullptr;
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

void FeedObjectTypesTable::add(FeedObjectType* t) {
    if (!t) return;
    m_types.push_back(t);
    // emplace never replaces an entry, so find returns the first type of a name even when a later
    // one is kept in the list.
    m_byName.emplace(t->getName(), t);
    if (!t->m_table) {
        t->m_table = this;
    } else if (t->m_table != this) {
        t->m_shared = true;  // no one table follows it
        fontis_types::noteUnfollowedChange();
    }
    if (m_index) m_index->joined(*t);
}

void FeedObjectTypesTable::sortByName() {
    // The stable sort keeps the adding order among equal names; lookup by name is unaffected.
    std::stable_sort(m_types.begin(), m_types.end(), [](const FeedObjectType* a, const FeedObjectType* b) {
        return std::strcmp(a->getName(), b->getName()) < 0;
    });
}

bool FeedObjectTypesTable::isKnownTypeName(const char* name) const {
    return name && (std::strcmp(name, "string") == 0 || find(name) != nullptr);
}

namespace {

// Each "//" removes the rest of its line but keeps the line end, wherever the "//" stands.
std::string withoutLineComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            if (i < text.size()) out += '\n';
            continue;
        }
        out += text[i];
    }
    return out;
}

// A type name that holds a line end or a blank is most often not the name
// meant: a ";" inside a "#" comment ended the comment's statement, and the
// rest of the comment's line went into the next statement's name. The file
// keeps meaning what it always meant; the reading says what it did.
void reportOddTypeName(const std::string& name, const std::string& source, long long line) {
    // Only names holding a line end or a blank are reported. For example, one line end plus one
    // blank reads "a line end and a blank", and two blanks read "blanks".
    const bool lineEnd = name.find_first_of("\r\n") != std::string::npos;
    const std::size_t blanks = static_cast<std::size_t>(std::count(name.begin(), name.end(), ' ') +
                                                        std::count(name.begin(), name.end(), '\t'));
    if (!lineEnd && blanks == 0) return;
    const char* const blankText = blanks == 0 ? "" : blanks == 1 ? "a blank" : "blanks";
    const std::string holds = lineEnd ? std::string("a line end") + (blanks ? " and " : "") + blankText : blankText;
    std::string rule = "a type is named by all of its statement's text before \"=\"";
    if (lineEnd)
        rule +=
            ", and a \";\" ends a statement even inside a \"#\" comment, the rest of whose line then belongs to "
            "the next statement (a \"//\" comment ends at its line's end alone)";
    DataPrintf("FeedObject: %s, line %lld: the type name \"%s\" holds %s: %s; the type is made under this name.\n",
               shown(source).c_str(), line, shown(name).c_str(), holds.c_str(), rule.c_str());
}

}  // namespace

bool FeedObjectTypesTable::parseDefinitions(const std::string& fileText, const std::string& source) {
    // Comments are stripped from a copy, but the budget is based on the original text's length.
    const std::string text = withoutLineComments(fileText);  // line ends stay: lines keep their numbers
    const int typesBefore = size();
    // The work allowed depends on the text size and the types already in the table. The work done
    // is the rise of typeChecksWork since start, so work from earlier texts does not count.
    const long long budget = fontis::definitionTextSteps(static_cast<long long>(fileText.size()), typesBefore);
    const long long start = FeedObjectType::typeChecksWork();
    long long line = 1;
    const char* counted = text.data();
    for (std::string_view stmt : fontis_text::splitOutsideAll(text, ';')) {
        stmt = fontis_text::skipWhite(stmt);
        while (!stmt.empty() && stmt.front() == '#') {
            size_t eol = stmt.find('\n');
            stmt = eol == std::string_view::npos ? std::string_view() : fontis_text::skipWhite(stmt.substr(eol + 1));
        }
        const size_t eq = stmt.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = fontis_text::trimPath(stmt.substr(0, eq));
        if (name.empty()) continue;
        if (name.size() > fontis_types::kMaxNameLength) name = name.substr(0, fontis_types::kMaxNameLength);
        const std::string typeName(name);
        // Lines are counted only up to statements that have a name, from the previous such
        // statement, after any "#" lines are skipped, so the number points at the statement's own
        // text.
        line += std::count(counted, stmt.data(), '\n');
        counted = stmt.data();
        // Each statement costs work in proportion to its length and to the types
        // holding the one it declares; declared again in turn, those may cost more
        // than the text is worth.
        if (FeedObjectType::typeChecksWork() - start > budget) {
            DataPrintf(
                "FeedObject: %s, line %lld: type %s and the rest of the text ignored, checking them would take "
                "more than the %lld steps allowed for %zu characters read into %d types.\n",
                shown(source).c_str(), line, shown(typeName).c_str(), budget, fileText.size(), typesBefore);
            // Types read before the budget ran out stay in the table.
            return false;
        }
        const std::string body(fontis_text::skipWhite(stmt.substr(eq + 1)));

        if (FeedObjectType* existing = find(typeName.c_str())) {
            DataPrintf("\t\tExisting type: %s\n", shown(typeName).c_str());
            reportOddTypeName(typeName, source, line);
            // Extending an existing type appends fields to it, and repeated field names are
            // ignored with a message.
            existing->parse(body.c_str(), this);
        } else {
            DataPrintf("\t\tCreating type: %s\n", shown(typeName).c_str());
            reportOddTypeName(typeName, source, line);
            auto* t = new FeedObjectType(typeName.c_str());
            // The body is parsed before add, so the new type does not yet know itself by name.
            t->parse(body.c_str(), this);
            add(t);
        }
    }
    return true;
}

void FeedObjectTypesTable::dump(std::ostream& out) {
    fontis_types::setIndentLevel(0);
    for (FeedObjectType* t : m_types) {
        out << "Type " << t->getName() << " {" << '\n';
        // Each type's fields are listed one level in, and the level is reset after each type so
        // one type's nesting cannot shift the next.
        t->dumpSpec(out, this, 1);
        fontis_types::setIndentLevel(0);
        out << "};" << '\n';
    }
}
