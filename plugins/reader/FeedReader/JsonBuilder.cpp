/*
 * Implements buildJson as a handler for the library's sax_parse, which calls Builder's event
 * methods in document order. Builder keeps a stack of open containers and puts each scalar or new
 * container into the innermost one: an array appends it, and an object puts it in the slot chosen
 * by the last key. Any handler returning false makes sax_parse stop, after which buildJson resets
 * out.
 */
#include "JsonBuilder.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace feedreader {

namespace {

// Objects up to this many members are searched; larger ones get an index.
constexpr std::size_t kIndexedFrom = 16;
// Events between two looks at the stop flag.
constexpr unsigned kEventsPerCancelCheck = 4096;

class Builder {
public:
    Builder(Json& root, const std::atomic<bool>* cancel) : m_root(root), m_cancel(cancel) {}

    bool null() { return place(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return place(Json(v)) != nullptr; }
    bool number_integer(Json::number_integer_t v) { return place(Json(v)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t v) { return place(Json(v)) != nullptr; }
    bool number_float(Json::number_float_t v, const std::string&) { return place(Json(v)) != nullptr; }
    bool string(std::string& v) { return place(Json(std::move(v))) != nullptr; }
    bool binary(Json::binary_t& v) { return place(Json(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // Finds or adds the member and points m_slot at its value for the next value event. The index
    // is built once, when the object already holds kIndexedFrom members, and every new name after
    // that is added to it; smaller objects are searched from the front.
    bool key(std::string& name) {
        if (!proceed()) return false;
        Open& top = m_open.back();
        // The members as the list they are (appended to without a search).
        Json::object_t::Container& members = top.value->get_ref<Json::object_t&>();
        if (members.size() >= kIndexedFrom && top.index.empty())
            for (std::size_t i = 0; i < members.size(); ++i) top.index.emplace(members[i].first, i);
        std::size_t found = members.size();
        if (!top.index.empty()) {
            if (auto it = top.index.find(name); it != top.index.end()) found = it->second;
        } else {
            for (std::size_t i = 0; i < members.size() && found == members.size(); ++i)
                if (members[i].first == name) found = i;
        }
        if (found == members.size()) {
            if (!top.index.empty()) top.index.emplace(name, found);
            members.emplace_back(std::move(name), Json());
        }
        // m_slot points into members; it is used by the very next value or container start, before
        // any member can be added.
        m_slot = &members[found].second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        m_error = e.what();
        return false;
    }

    bool stopped() const { return m_stopped; }
    const std::string& error() const { return m_error; }

private:
    struct Open {
        Json* value;
        std::unordered_map<std::string, std::size_t> index;  // of a large object only
    };

    bool proceed() {
        // Events are counted only when there is a flag, and the flag is read on every 4096th one;
        // once it is set, every later event returns false.
        if (m_cancel && ++m_events % kEventsPerCancelCheck == 0 && m_cancel->load()) m_stopped = true;
        return !m_stopped;
    }

    // Puts a value where the document's next value goes; null when stopped.
    Json* place(Json&& value) {
        if (!proceed()) return nullptr;
        // With no container open, the value is the document itself.
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json* top = m_open.back().value;
        if (top->is_array()) {
            Json::array_t& elements = top->get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *m_slot = std::move(value);
        return m_slot;
    }

    // A container is filled while it is the innermost one open; its parent
    // does not change meanwhile, so the pointer stays valid.
    bool open(Json&& container) {
        Json* placed = place(std::move(container));
        if (placed) m_open.push_back(Open{placed, {}});
        return placed != nullptr;
    }

    bool close() {
        // The container is popped even when stopped; the result comes only from the stop check.
        m_open.pop_back();
        return proceed();
    }

    Json& m_root;
    const std::atomic<bool>* m_cancel;
    std::vector<Open> m_open;
    Json* m_slot = nullptr;
    unsigned m_events = 0;
    bool m_stopped = false;
    std::string m_error;
};

}  // namespace

bool buildJson(std::string_view text, Json& out, std::string& error, const std::atomic<bool>* cancel) {
    out = Json();
    Builder builder(out, cancel);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return true;
    // A stop leaves m_error empty, so the stopped text is chosen first; either way out is reset to
    // null, so a failed parse leaves no partial document.
    error = builder.stopped() ? "the read was stopped" : builder.error();
    out = Json();
    return false;
}

}  // namespace feedreader
