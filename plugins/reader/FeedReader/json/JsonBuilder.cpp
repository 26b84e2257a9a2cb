#include "json/JsonBuilder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "json/JsonDocumentBuffers.h"
#include "json/JsonNumber.h"

namespace feedreader {

namespace od = simdjson::ondemand;

namespace {

// Objects up to this many members are searched for a repeated name; larger
// ones get an index.
constexpr std::uint32_t kIndexedFrom = 16;
// Values between two looks at the stop flag.
constexpr std::size_t kValuesPerCancelCheck = 4096;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::atomic<MemberNameStepHook> g_memberNameStepHook{nullptr};

// The parsers read up to SIMDJSON_PADDING bytes past the end of a text (what
// they hold does not matter). Past a text that ends well inside a memory
// page they can be read where they are: access is granted a page at a time,
// and no page is smaller than 4096 bytes.
bool paddingReadable(std::string_view text) {
    constexpr std::uintptr_t kPage = 4096;
    const auto last = reinterpret_cast<std::uintptr_t>(text.data() + text.size()) - 1;
    return !text.empty() && last / kPage == (last + simdjson::SIMDJSON_PADDING) / kPage;
}

std::string_view trimTrailingBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// Where both walks put the values: one array, children linked in order.
class JsonDocumentBuilder {
public:
    enum class Failure { None, Parser, TooDeep, Stopped };

    JsonDocumentBuilder(JsonDocument& doc, const ReadEnd& end)
        : m_doc(doc), m_values(doc.m_values), m_end(end), m_nameStep(g_memberNameStepHook.load()) {}

    bool build(std::string_view text) {
        if (!m_doc.m_buffers) m_doc.m_buffers = std::make_unique<JsonDocument::Buffers>();  // moved from
        JsonDocument::Buffers& b = *m_doc.m_buffers;
        m_doc.m_textSize = text.size();
        const auto copy = [&] {
            b.text.assign(text);
            b.text.append(simdjson::SIMDJSON_PADDING, '\0');
            return simdjson::padded_string_view(b.text.data(), text.size(), b.text.size());
        };
        // The DOM keeps no pointer into the text, so a text whose padding can
        // be read where it lies is parsed without a copy.
        const bool inPlace = paddingReadable(text);
        const char* parsed = inPlace ? text.data() : copy().data();
        // The parser counts the document itself as a level.
        constexpr std::size_t kDomDepth = kMaxJsonDepth + 1;
        simdjson::error_code code = simdjson::SUCCESS;
        if (b.dom.max_depth() != kDomDepth || b.dom.capacity() < text.size())
            code = b.dom.allocate(text.size(), kDomDepth);
        simdjson::dom::element root;
        if (code == simdjson::SUCCESS) code = b.dom.parse(parsed, text.size(), false).get(root);
        // The slow walk keeps texts of numbers: they must lie in the document's own copy.
        if (code == simdjson::NUMBER_ERROR)
            return buildOnDemand(
                b, inPlace ? copy() : simdjson::padded_string_view(b.text.data(), text.size(), b.text.size()));
        if (failedWith(code)) return false;
        add();
        return domValue(root, 0);
    }

    Failure failure() const { return m_failure; }
    simdjson::error_code code() const { return m_code; }

private:
    using NameIndex = std::unordered_map<std::string_view, std::uint32_t>;
    struct Open {
        std::uint32_t at;
        std::uint32_t last = 0, count = 0;
        std::uint64_t seen = 0;  // a bit for each length and first byte among the names
        // Of a large object only: most containers are small, and an empty map
        // still costs its making and unmaking.
        std::unique_ptr<NameIndex> index{};
    };

    bool failedWith(simdjson::error_code code) {
        if (code == simdjson::SUCCESS) return false;
        m_code = code;
        m_failure = code == simdjson::DEPTH_ERROR ? Failure::TooDeep : Failure::Parser;
        return true;
    }

    bool fail(Failure failure) {
        m_failure = failure;
        return false;
    }

    // A new value; the read's end is looked at now and then.
    std::uint32_t add() {
        if (m_values.size() % kValuesPerCancelCheck == 0 && m_end.reached()) m_stopped = true;
        m_values.emplace_back();
        return static_cast<std::uint32_t>(m_values.size() - 1);
    }

    Open open(std::uint32_t at, JsonKind kind) {
        m_values[at].kind = kind;
        m_values[at].first = 0;
        return Open{at};
    }

    void link(Open& c, std::uint32_t i) {
        (c.last ? m_values[c.last].next : m_values[c.at].first) = i;
        c.last = i;
        m_values[c.at].size = ++c.count;
    }

    void nameStep() const {
        if (m_nameStep) m_nameStep();
    }

    // A member with a name seen before in its object keeps its place and
    // takes the later value (whose own slot is left unlinked).
    void placeMember(Open& c, std::uint32_t i, std::string_view name) {
        JsonValue& added = m_values[i];
        added.name = name.data();
        added.nameSize = static_cast<std::uint32_t>(name.size());
        if (c.count == kIndexedFrom && !c.index) {
            c.index = std::make_unique<NameIndex>();
            for (std::uint32_t m = m_values[c.at].first; m; m = m_values[m].next, nameStep())
                c.index->emplace(m_values[m].nameView(), m);
        }
        std::uint32_t earlier = 0;
        // A name whose length and first byte no earlier name shares is new.
        const std::uint64_t sign =
            std::uint64_t{1} << ((name.size() * 7 + (name.empty() ? 0u : static_cast<unsigned char>(name[0]))) & 63);
        if (c.count < kIndexedFrom) {
            if (c.seen & sign)
                for (std::uint32_t m = m_values[c.at].first; m && !earlier; m = m_values[m].next, nameStep())
                    if (m_values[m].nameView() == name) earlier = m;
            c.seen |= sign;
        } else {
            nameStep();
            if (const auto [it, inserted] = c.index->emplace(name, i); !inserted) earlier = it->second;
        }
        if (!earlier) return link(c, i);
        JsonValue& kept = m_values[earlier];
        const std::uint32_t next = kept.next;
        kept = m_values[i];
        kept.next = next;
    }

    static void setText(JsonValue& v, JsonKind kind, std::string_view text) {
        v.kind = kind;
        v.text = text.data();
        v.size = static_cast<std::uint32_t>(text.size());
    }

    // The parser has bounded the depth already. Plain values are written in
    // the loop over their container, without a call of their own.
    bool domValue(simdjson::dom::element e, std::uint32_t at) {
        if (m_stopped) return fail(Failure::Stopped);
        namespace dom = simdjson::dom;
        const auto value = [&](dom::element x, std::uint32_t i) {
            if (m_stopped) return fail(Failure::Stopped);
            const dom::element_type type = x.type();
            if (type == dom::element_type::ARRAY || type == dom::element_type::OBJECT) return domValue(x, i);
            domPlain(x, type, m_values[i]);
            return true;
        };
        switch (e.type()) {
            case dom::element_type::ARRAY: {
                Open c = open(at, JsonKind::Array);
                for (dom::element x : dom::array(e)) {
                    const std::uint32_t i = add();
                    if (!value(x, i)) return false;
                    link(c, i);
                }
                return true;
            }
            case dom::element_type::OBJECT: {
                Open c = open(at, JsonKind::Object);
                for (dom::key_value_pair member : dom::object(e)) {
                    const std::uint32_t i = add();
                    if (!value(member.value, i)) return false;
                    placeMember(c, i, member.key);
                }
                return true;
            }
            default:
                domPlain(e, e.type(), m_values[at]);
                return true;
        }
    }

    static void domPlain(simdjson::dom::element e, simdjson::dom::element_type type, JsonValue& v) {
        namespace dom = simdjson::dom;
        switch (type) {
            case dom::element_type::ARRAY:
            case dom::element_type::OBJECT:
                return;
            case dom::element_type::INT64:
                v.kind = JsonKind::Signed;
                v.integer = e.get_int64().value_unsafe();
                return;
            case dom::element_type::UINT64:
                v.kind = JsonKind::Unsigned;
                v.whole = e.get_uint64().value_unsafe();
                return;
            case dom::element_type::DOUBLE:
                v.kind = JsonKind::Double;
                v.number = e.get_double().value_unsafe();
                return;
            case dom::element_type::STRING:
                setText(v, JsonKind::String, e.get_string().value_unsafe());
                return;
            case dom::element_type::BOOL:
                v.kind = JsonKind::Boolean;
                v.truth = e.get_bool().value_unsafe();
                return;
            case dom::element_type::NULL_VALUE:
                return;
        }
    }

    // The slower walk that keeps the text of numbers no machine number holds.
    bool buildOnDemand(JsonDocument::Buffers& b, simdjson::padded_string_view padded) {
        m_values.clear();
        od::document root;
        if (failedWith(b.onDemand.iterate(padded).get(root))) return false;
        add();
        if (!onDemandValue(root, 0, 0)) return false;
        // Past the root value only the end of the text may follow. A root
        // scalar's own reading looks at that; a number kept as its text does not.
        const JsonValue& top = m_values[0];
        if (top.kind == JsonKind::Digits) {
            const std::string_view text(padded.data(), padded.size());
            const std::size_t end = static_cast<std::size_t>(top.text - text.data()) + top.size;
            return trimTrailingBlanks(text).size() == end || !failedWith(simdjson::TRAILING_CONTENT);
        }
        const char* rest = nullptr;
        return !top.isContainer() || root.current_location().get(rest) == simdjson::OUT_OF_BOUNDS ||
               !failedWith(simdjson::TRAILING_CONTENT);
    }

    // `v` is the document or a value inside it.
    template <typename V>
    bool onDemandValue(V& v, std::uint32_t at, int depth) {
        if (m_stopped) return fail(Failure::Stopped);
        od::json_type type;
        if (failedWith(v.type().get(type))) return false;
        switch (type) {
            case od::json_type::array: {
                if (depth >= kMaxJsonDepth) return fail(Failure::TooDeep);
                od::array a;
                if (failedWith(v.get_array().get(a))) return false;
                Open c = open(at, JsonKind::Array);
                for (auto element : a) {
                    od::value x;
                    if (failedWith(element.get(x))) return false;
                    const std::uint32_t i = add();
                    if (!onDemandValue(x, i, depth + 1)) return false;
                    link(c, i);
                }
                return true;
            }
            case od::json_type::object: {
                if (depth >= kMaxJsonDepth) return fail(Failure::TooDeep);
                od::object o;
                if (failedWith(v.get_object().get(o))) return false;
                Open c = open(at, JsonKind::Object);
                for (auto field : o) {
                    std::string_view name;
                    if (failedWith(field.error()) || failedWith(field.value_unsafe().unescaped_key().get(name)))
                        return false;
                    const std::uint32_t i = add();
                    od::value x = field.value_unsafe().value();
                    if (!onDemandValue(x, i, depth + 1)) return false;
                    placeMember(c, i, name);
                }
                return true;
            }
            case od::json_type::number:
                return onDemandNumber(v, m_values[at]);
            case od::json_type::string: {
                std::string_view s;
                if (failedWith(v.get_string().get(s))) return false;
                setText(m_values[at], JsonKind::String, s);
                return true;
            }
            case od::json_type::boolean: {
                bool truth = false;
                if (failedWith(v.get_bool().get(truth))) return false;
                m_values[at].kind = JsonKind::Boolean;
                m_values[at].truth = truth;
                return true;
            }
            case od::json_type::null: {
                bool null = false;
                if (failedWith(v.is_null().get(null))) return false;
                return null || !failedWith(simdjson::N_ATOM_ERROR);
            }
        }
        return !failedWith(simdjson::INCORRECT_TYPE);
    }

    template <typename V>
    bool onDemandNumber(V& v, JsonValue& out) {
        od::number n;
        const simdjson::error_code code = v.get_number().get(n);
        if (code == simdjson::SUCCESS) {
            switch (n.get_number_type()) {
                case od::number_type::signed_integer:
                    out.kind = JsonKind::Signed;
                    out.integer = n.get_int64();
                    return true;
                case od::number_type::unsigned_integer:
                    out.kind = JsonKind::Unsigned;
                    out.whole = n.get_uint64();
                    return true;
                case od::number_type::floating_point_number:
                    out.kind = JsonKind::Double;
                    out.number = n.get_double();
                    return true;
            }
        }
        const std::string_view text = trimTrailingBlanks(v.raw_json_token());
        if (!isJsonNumber(text)) return !failedWith(code);
        setText(out, JsonKind::Digits, text);
        return true;
    }

    JsonDocument& m_doc;
    std::vector<JsonValue>& m_values;  // the document's own, kept with their room
    const ReadEnd m_end;
    const MemberNameStepHook m_nameStep;
    Failure m_failure = Failure::None;
    simdjson::error_code m_code = simdjson::SUCCESS;
    bool m_stopped = false;
};

void setMemberNameStepHook(MemberNameStepHook hook) { g_memberNameStepHook.store(hook); }

bool buildJson(std::string_view text, JsonDocument& out, std::string& error, const ReadEnd& end) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    // The document ends at a NUL byte (some servers send one after it).
    if (const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
    out.clear();
    JsonDocumentBuilder builder(out, end);
    if (builder.build(text)) return true;
    out.clear();
    switch (builder.failure()) {
        case JsonDocumentBuilder::Failure::Stopped:
            error = "the read was stopped";
            break;
        case JsonDocumentBuilder::Failure::TooDeep:
            error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            break;
        default:
            error = simdjson::error_message(builder.code());
            break;
    }
    return false;
}

}  // namespace feedreader
