#include "DatagramWrites.h"

#include <string_view>

#include "fontis/DataNode.h"
#include "fontis/Limits.h"
#include "fontis/PoolDump.h"
#include "fontis/TextHelpers.h"
#include "fontisbase/SecretPolicy.h"
#include "fontisbase/ShownText.h"

namespace fontis_pool {

namespace {

// Statements of a datagram looked at; a sender's long text costs no more.
constexpr std::size_t kLookedAt = 8;
// The most of a field's state the line shows.
constexpr std::size_t kShownBytes = 120;

// Elements of a value looked at, at most.
constexpr int kLookedAtElements = 64;

std::string stateOf(DataNode* pool, const std::string& path) { return DataRequestText(pool, path.c_str()); }

// A node (a structure, an object, an array, a table) or a long value would
// cost a dump of all it holds, twice, for each datagram said: such a field is
// not looked at.
bool tooLargeToLook(DataNode* pool, const std::string& path) {
    DataField* field = pool->getField(path.c_str(), 0, 0);
    return field != nullptr && (dynamic_cast<DataNode*>(field) != nullptr || field->getSize() > kLookedAtElements);
}

// The value a field's dump ("banner=Storm;\n", "home={name=Ann;};\n") gives.
std::string_view valueOf(std::string_view dump) {
    while (!dump.empty() && dump.back() == '\n') dump.remove_suffix(1);
    if (!dump.empty() && dump.back() == ';') dump.remove_suffix(1);
    const std::size_t eq = dump.find('=');
    return eq == std::string_view::npos ? dump : dump.substr(eq + 1);
}

std::string quoted(std::string_view text) { return "\"" + fontis::shownText(text, std::string::npos) + "\""; }

}  // namespace

DatagramWrites::DatagramWrites(DataNode* pool, const std::string& text) : m_pool(pool) {
    if (pool == nullptr) return;
    std::string buffer = text;
    // Cut as the language cuts statements: at ";" outside braces and quoted stretches.
    for (char* s = buffer.data(); s != nullptr;) {
        char* rest = splitOutside(s, ';');
        char* statement = skipBlanks(s);
        s = rest;
        if (*statement == '\0') continue;
        char* value = splitAt(statement, '=');
        if (value == nullptr) continue;  // no "=": the fault names it
        const std::string path = trimInPlace(statement);
        if (m_named.size() == kLookedAt) {
            m_untold = true;
            break;
        }
        // A typed path's look would make what it names; a path the language
        // refuses for its length is refused with a line of its own, which a
        // look must not add to.
        if (path.empty() || path.find(':') != std::string::npos ||
            path.size() > static_cast<std::size_t>(fontis::kMaxNameLength) || tooLargeToLook(pool, path)) {
            m_untold = true;
            continue;
        }
        m_named.push_back({path, stateOf(pool, path)});
    }
}

std::string DatagramWrites::outcome() const {
    std::string wrote;
    for (const Named& n : m_named) {
        const std::string now = stateOf(m_pool, n.path);
        if (now == n.before) continue;
        // A field whose name says it holds a secret is named, its value not.
        const std::string value = fontis::isSecretName(n.path) ? std::string(fontis::kHiddenSecret)
                                                               : fontis::hiddenFirst(valueOf(now), kShownBytes);
        wrote += (wrote.empty() ? ": " : ", ") + quoted(fontis::hiddenFirst(n.path, kShownBytes)) + " now holds " +
                 quoted(value);
    }
    if (!wrote.empty()) return "it ran as it stands" + wrote;
    return m_untold ? "it ran as it stands" : "it ran as it stands and changed nothing";
}

}  // namespace fontis_pool
