#include "fontis/DataExpression.h"

#include <algorithm>
#include <cstring>

#include "expression/KeptFields.h"
#include "fontis/DataNode.h"
#include "fontis/Fontis.h"
#include "fontis/TextHelpers.h"
#include "text/TrailingRange.h"

namespace {

constexpr std::size_t kMaxReferenceName = 299;

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Fields whose handlers an expression is refreshing right now: a refresh of the
// same field from inside that delivery would recurse without end.
std::vector<DataField*>& refreshing() {
    static std::vector<DataField*> fields;
    return fields;
}

// Holds a field in the refreshing list for the extent of its delivery, also
// when a handler throws: a field left behind would never be refreshed again.
class RefreshMark {
public:
    explicit RefreshMark(DataField* f) : m_field(f) { refreshing().push_back(f); }
    ~RefreshMark() {
        auto& busy = refreshing();
        busy.erase(std::find(busy.begin(), busy.end(), m_field));
    }
    RefreshMark(const RefreshMark&) = delete;
    RefreshMark& operator=(const RefreshMark&) = delete;

private:
    DataField* m_field;
};

std::string& evaluationResult() {
    static std::string text;
    return text;
}

}  // namespace

DataExpression::DataExpression() { m_segments.reserve(kMaxSegments); }

DataExpression::~DataExpression() {
    clearSegments();
    holdHostField(nullptr);
    holdHostNode(nullptr);
}

// One referrer entry (owner: this expression) on the current host field and host node.
void DataExpression::holdHostField(DataField* field) {
    if (field == m_hostField) return;
    fontis_expr::release(m_hostField, this, m_hostFieldWasAttached);
    m_hostField = field;
    m_hostFieldWasAttached = fontis_expr::keep(field, this);
}

void DataExpression::holdHostNode(DataNode* node) {
    if (node == m_hostNode) return;
    fontis_expr::release(m_hostNode, this, m_hostNodeWasAttached);
    m_hostNode = node;
    m_hostNodeWasAttached = fontis_expr::keep(node, this);
}

void DataExpression::clearSegments() {
    for (DataExpSegment& s : m_segments) fontis_expr::release(s.field, &s, s.fieldWasAttached);
    m_segments.clear();
    m_count = 0;
}

void DataExpression::setHostField(Fontis* pool, DataField* field) {
    m_pool = pool;
    holdHostField(field);
    if (field) {
        holdHostNode(field->getParent());
        for (DataExpSegment& s : m_segments) s.node = m_hostNode;
    }
}

void DataExpression::keepField(DataExpSegment& s, DataField* f) {
    s.field = f;
    s.fieldWasAttached = fontis_expr::keep(f, &s);
}

DataField* DataExpression::lookup(DataNode* node, const char* name) {
    if (!name || !*name) return nullptr;
    std::string bounded(name);
    if (bounded.size() > kMaxReferenceName) bounded.resize(kMaxReferenceName);
    for (DataNode* n = node; n; n = n->getParent()) {
        if (DataField* f = n->getField(bounded.c_str(), 0, 1)) return f;
    }
    return nullptr;
}

void DataExpression::addSegment(DataExpSegment segment) {
    // The table holds a hundred segments; the excess is ignored.
    if (static_cast<int>(m_segments.size()) >= kMaxSegments) return;
    segment.node = m_hostNode;
    m_segments.push_back(std::move(segment));
    m_count = static_cast<int>(m_segments.size());
}

// piece starts with "$(": name up to ')' and the first white space, with an
// optional [a] or [a-b] at its end.
void DataExpression::addReference(const char* piece, int kind) {
    if (static_cast<int>(m_segments.size()) >= kMaxSegments) return;
    std::string work(piece ? piece : "");
    if (work.size() < 2) return;
    std::vector<char> buffer(work.begin() + 2, work.end());
    buffer.push_back('\0');
    char* text = skipBlanks(buffer.data());
    if (char* close = std::strchr(text, ')')) *close = '\0';
    cutAtBlank(text);

    DataExpSegment s;
    s.kind = kind;
    s.written = text;
    if (kind == DataExpSegment::Reference && std::strcmp(text, "INDEX") == 0) {
        s.kind = DataExpSegment::Index;
        s.text = text;
        addSegment(std::move(s));
        return;
    }
    // A range only at the name's end: "top[0]/points" is a path, read as a copy reads it.
    if (const std::size_t open = fontis_text::trailingRangeStart(text); open != std::string_view::npos) {
        text[open] = '\0';
        char* range = text + open + 1;
        range[std::strlen(range) - 1] = '\0';
        int a = -1;
        int b = -1;
        parseRangePiece(range, a, b);
        s.element = a;
        s.elementTo = b;
    }
    s.text = text;
    addSegment(std::move(s));
    if (s.kind == DataExpSegment::Reference) {
        DataExpSegment& added = m_segments.back();
        keepField(added, lookup(added.node, added.text.c_str()));
    }
}

void DataExpression::parse(const char* source) {
    clearSegments();
    // What was said stays said while the text stays the same.
    if (m_text != (source ? source : "")) {
        m_text = source ? source : "";
        m_said.clear();
    }
    // A host field that a pool command detached has no parent any more: the lookups
    // then start at the pool.
    if (m_hostField) holdHostNode(m_hostField->getParent());
    if (!m_hostNode) holdHostNode(m_pool);
    std::string text(source ? source : "");
    if (text.size() > static_cast<std::size_t>(kMaxTextLength)) text.resize(kMaxTextLength);
    std::size_t pos = 0;
    while (pos < text.size() && isWhite(text[pos])) ++pos;

    // A literal the author wrote, or (with the macro's name) a name taken from the pool.
    auto literal = [&](std::string t, const char* macro = nullptr) {
        if (t.empty()) return;
        DataExpSegment s;
        s.kind = DataExpSegment::Literal;
        s.text = std::move(t);
        s.fromAuthor = macro == nullptr;
        if (macro) s.written = macro;
        addSegment(std::move(s));
    };

    while (pos < text.size()) {
        const std::size_t open = text.find("$(", pos);
        if (open == std::string::npos) {
            literal(text.substr(pos));
            break;
        }
        literal(text.substr(pos, open - pos));
        const std::size_t close = text.find(')', open);
        if (close == std::string::npos) {
            literal(text.substr(open));
            break;
        }
        const std::string piece = text.substr(open, close - open + 1);
        if (piece == "$(REFRESH)") {
            // The operand is the second word from "$(REFRESH)" on, written as a
            // reference; it is parsed again as the text that follows.
            std::size_t w = close + 1;
            while (w < text.size() && !isWhite(text[w])) ++w;
            while (w < text.size() && isWhite(text[w])) ++w;
            std::size_t end = w;
            while (end < text.size() && !isWhite(text[end])) ++end;
            if (end > w) addReference(text.substr(w, end - w).c_str(), DataExpSegment::Refresh);
        } else if (piece == "$(PARENT)") {
            DataExpSegment s;
            s.kind = DataExpSegment::ParentPath;
            s.written = "PARENT";
            addSegment(std::move(s));
        } else if (piece == "$(PARENT_NAME)") {
            if (m_hostNode) literal(m_hostNode->getName(), "PARENT_NAME");
        } else if (piece == "$(PARENT_FULL_NAME)") {
            if (m_hostNode) literal(m_hostNode->getFullPath(), "PARENT_FULL_NAME");
        } else if (piece == "$(FIELD_NAME)") {
            if (m_hostField) literal(m_hostField->getName(), "FIELD_NAME");
        } else if (piece == "$(FIELD_FULL_NAME)") {
            if (m_hostField) literal(m_hostField->getFullPath(), "FIELD_FULL_NAME");
        } else if (piece == "$(FIELD_DATA)") {
            if (m_hostField)
                addReference((std::string("$(") + m_hostField->getName()).c_str(), DataExpSegment::Reference);
        } else {
            addReference(piece.c_str(), DataExpSegment::Reference);
        }
        pos = close + 1;
    }
}

std::vector<DataExpression::Piece> DataExpression::evaluatePieces(int index) {
    std::vector<Piece> pieces;
    for (DataExpSegment& s : m_segments) {
        bool yielded = false;
        bool fromField = false;
        std::string value;
        switch (s.kind) {
            case DataExpSegment::Literal:
                pieces.push_back({s.text, s.fromAuthor, s.written});
                continue;
            case DataExpSegment::Index:
                value = std::to_string(index);
                yielded = true;
                break;
            case DataExpSegment::ParentPath:
                if (s.node) {
                    value = s.node->getFullPath();
                    yielded = true;
                }
                break;
            case DataExpSegment::Refresh: {
                DataField* f = lookup(s.node, s.text.c_str());
                auto& busy = refreshing();
                if (f && std::find(busy.begin(), busy.end(), f) == busy.end()) {
                    const RefreshMark delivering(f);
                    f->fireHandlers(true, 0, f->getSize() - 1);
                }
                break;
            }
            case DataExpSegment::Reference: {
                if (!s.field) keepField(s, lookup(s.node, s.text.c_str()));
                if (!s.field) break;
                int element = index;
                if (s.field->getSize() == 1)
                    element = 0;
                else if (s.element >= 0)
                    element = s.element;
                if (std::string* v = s.field->getData(element)) {
                    value = *v;
                    yielded = true;
                    fromField = true;
                }
                break;
            }
            default:
                break;
        }
        if (!yielded && m_query) {
            if (const char* answer = m_query->queryVariable(s.text.c_str())) {
                value = answer;
                yielded = true;
            }
        }
        if (yielded) pieces.push_back({value, false, s.written, fromField});
    }
    return pieces;
}

char* DataExpression::evaluate(int index) {
    std::vector<Piece> pieces = evaluatePieces(index);
    std::string& result = evaluationResult();
    result.clear();
    for (const Piece& p : pieces) result += p.text;
    return result.data();
}
