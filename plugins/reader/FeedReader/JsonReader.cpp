/*
 * Reads a JSON document from a file or an HTTP(S) address and turns it into the answer text.
 * JSONHandler::read loads the text, runs parseDocument (a depth check, then buildJson) and passes
 * the tree to writeAnswer. writeAnswer either dumps the whole tree under the table name or selects
 * nodes with XPATH and writes them in the shape TGT_MODE picks. Names refused by isPoolFieldName
 * are left out and reported to the skipped callback, which read logs as a warning.
 */
#include "JsonReader.h"

#include <algorithm>
#include <cstdio>

#include "AnswerTarget.h"
#include "JsonBuilder.h"
#include "ReaderLog.h"
#include "fontis_shared/PoolText.h"

namespace feedreader {

namespace {

bool isPlain(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean() || v.is_null(); }

// "v," for each plain element: strings quoted, numbers, booleans as 1 or 0,
// nulls skipped.
void appendPlainList(const Json& array, std::string& out) {
    // For [3,false,null,7] this appends 3,0,7, with the trailing ',' included; callers add the
    // closing ';'.
    for (const Json& e : array) {
        if (e.is_null()) continue;
        if (e.is_string())
            fontis::appendQuotedValue(out, e.get_ref<const std::string&>());
        else if (e.is_boolean())
            out += e.get<bool>() ? '1' : '0';
        else
            out += numberText(e);
        out += ',';
    }
}

bool usableName(std::string_view name, const SkippedName& skipped) {
    if (fontis::isPoolFieldName(name)) return true;
    if (skipped) skipped(name);
    return false;
}

// Nesting depth of brackets outside strings; stops counting past the limit.
bool nestedTooDeep(std::string_view text) {
    // Brackets inside strings, escaped quotes included, are not counted, and the scan stops at the
    // first bracket past kMaxJsonDepth, so a refused document is never built and the recursive
    // dumpNode and path search never see it.
    int depth = 0;
    bool inString = false, escape = false;
    for (char c : text) {
        if (inString) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

}  // namespace

// Nulls and empty arrays write nothing. An object inside an array is written as {members}, with no
// name and no name check; any other value needs a usable name, its own or defaultName when it has
// none. With table T and names that pass, {"a":[1,2]} writes T={a[0-1]=1,2,;};.
void dumpNode(const JsonNode& node, std::string_view defaultName, std::string& out, bool inArray,
              const SkippedName& skipped) {
    const Json& v = *node.value;
    const std::string_view name = node.name.empty() ? defaultName : node.name;
    if (v.is_null() || (v.is_array() && v.empty())) return;
    if (v.is_object() && inArray) {
        out += '{';
        for (auto it = v.begin(); it != v.end(); ++it)
            dumpNode(JsonNode{it.key(), &it.value()}, {}, out, false, skipped);
        out += "},";
        return;
    }
    if (!usableName(name, skipped)) return;
    if (v.is_string()) {
        out += name;
        out += '=';
        fontis::appendQuotedValue(out, v.get_ref<const std::string&>());
        out += ';';
    } else if (v.is_number()) {
        out += name;
        out += '=';
        out += numberText(v);
        out += ';';
    } else if (v.is_boolean()) {
        out += name;
        out += '=';
        out += v.get<bool>() ? '1' : '0';
        out += ';';
    } else if (v.is_array()) {
        out += name;
        out += "[0-";
        out += std::to_string(v.size() - 1);
        out += "]=";
        if (std::all_of(v.begin(), v.end(), isPlain)) {
            appendPlainList(v, out);
            out += ';';
        } else {
            out += '{';
            for (const Json& e : v) dumpNode(JsonNode{{}, &e}, {}, out, true, skipped);
            out += "};";
        }
    } else if (v.is_object()) {
        out += name;
        out += "={";
        for (auto it = v.begin(); it != v.end(); ++it)
            dumpNode(JsonNode{it.key(), &it.value()}, {}, out, false, skipped);
        out += "};";
    }
}

bool parseDocument(std::string_view text, Json& out, std::string& error, const std::atomic<bool>* cancel) {
    if (nestedTooDeep(text)) {
        error = "Error parsing JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    std::string reason;
    if (buildJson(text, out, reason, cancel)) return true;
    error = "Error parsing JSON: " + reason;
    return false;
}

bool writeAnswer(const Json& root, const ReaderOptions& o, std::string& answer, std::string& error,
                 const SkippedName& skipped) {
    const std::string& T = o.TABLE;
    const std::string countName = recordCountName(o);
    if (!answerTargetUsable(o, error)) return false;
    if (o.XPATH.empty()) {
        dumpNode(JsonNode{{}, &root}, T, answer, false, skipped);
        return true;
    }
    const std::vector<JsonNode> matches = searchPath(parsePath(o.XPATH), root);
    const long long m = static_cast<long long>(matches.size());
    // first is FROM_ROW clamped at 0, and end is FROM_ROW plus NUM_ROWS clamped at the match
    // count. With 10 matches, FROM_ROW 8 and NUM_ROWS 5 give rows 8 and 9 (n is 2); FROM_ROW -3
    // and NUM_ROWS 5 give rows 0 and 1.
    const long long first = std::max<long long>(o.FROM_ROW, 0);
    const long long end = std::min<long long>(static_cast<long long>(o.FROM_ROW) + o.NUM_ROWS, m);
    const long long n = std::max<long long>(end - first, 0);
    const std::string count = std::to_string(n);

    switch (o.TGT_MODE) {
        // Mode 0 writes each object match whose KEY member text is a usable name as
        // T[key]={{...},}; and skips the other matches; no count is written.
        case 0:
            for (long long i = first; i < end; ++i) {
                const Json& match = *matches[static_cast<std::size_t>(i)].value;
                if (!match.is_object()) continue;
                auto key = match.find(o.KEY);
                if (key == match.end()) continue;
                const std::string keyText = valueText(*key);
                if (!usableName(keyText, skipped)) continue;
                answer += T + "[" + keyText + "]={";
                dumpNode(JsonNode{{}, &match}, {}, answer, true, skipped);
                answer += "};";
            }
            break;
        // Mode 1 numbers matches from 0 within the window, not by their place among all matches.
        case 1:
            for (long long i = first, k = 0; i < end; ++i, ++k) {
                const Json& match = *matches[static_cast<std::size_t>(i)].value;
                answer += T + "[" + std::to_string(k) + "]=";
                if (match.is_array() && std::all_of(match.begin(), match.end(), isPlain)) {
                    appendPlainList(match, answer);
                    answer += ';';
                } else {
                    answer += '{';
                    dumpNode(JsonNode{{}, &match}, {}, answer, true, skipped);
                    answer += "};";
                }
            }
            answer += "; " + countName + "=" + count + ";";
            break;
        // Mode 2: a match keeps its own member name, and KEY's text replaces T only for matches
        // without one, such as array elements; with KEY set, a match lacking it is dropped.
        case 2:
            for (long long i = first; i < end; ++i) {
                const JsonNode& match = matches[static_cast<std::size_t>(i)];
                std::string defaultName = T;
                if (!o.KEY.empty()) {
                    if (!match.value->is_object()) continue;
                    auto key = match.value->find(o.KEY);
                    if (key == match.value->end()) continue;
                    defaultName = valueText(*key);
                }
                dumpNode(match, defaultName, answer, false, skipped);
            }
            answer += ";" + countName + "=" + count + ";";
            break;
        // Mode 3: an empty window writes only the count.
        case 3:
            if (n > 0) answer += T + "[0-" + std::to_string(n - 1) + "]=";
            for (long long i = first; i < end; ++i) {
                if (i > first) answer += ',';
                fontis::appendQuotedValue(answer, valueText(*matches[static_cast<std::size_t>(i)].value));
            }
            answer += "; " + countName + "=" + count + ";";
            break;
        // Mode 4 writes unquoted texts with no count; any other mode writes nothing and still
        // succeeds.
        case 4:
            for (long long i = first; i < end; ++i) {
                if (i > first) answer += o.FIELDS_DELIMITER;
                answer += valueText(*matches[static_cast<std::size_t>(i)].value);
            }
            break;
        default:
            break;
    }
    return true;
}

// One counter for the whole process, shared by every handler through its atomic increment.
std::atomic<std::uint64_t>& JSONHandler::requestCounter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

bool JSONHandler::load(const ReaderOptions& o, std::string& text, std::string& reason) {
    const std::string& name = o.FILENAME;
    if (name.find("http://") == std::string::npos && name.find("https://") == std::string::npos)
        return readFile(name, text, reason, m_limits);
    HttpTarget target;
    if (!splitUrl(name, target.host, target.path, target.lastSegment)) {
        reason = "Invalid URL";
        return false;
    }
    target.secure = name.rfind("https://", 0) == 0;
    // A URL without a query gets ?q= and the next counter value, so successive requests from this
    // process use different URLs.
    if (name.find('?') == std::string::npos) target.path += "?q=" + std::to_string(requestCounter()++);
    if (o.USE_AUTH) {
        target.userName = o.USERNAME;
        target.password = o.PASSWORD;
    }
    if (o.USE_CUSTOM_HEADERS != 0) target.customHeaders = o.CUSTOM_HEADERS;
    target.headerLeftOut = headerLeftOutLog();
    ProxySettings proxy;
    proxy.enabled = o.ENABLE_PROXY;
    if (proxy.enabled) {
        proxy.mode = o.PROXY_MODE;
        proxy.url = o.PROXY_URL;
        proxy.userName = o.PROXY_USER;
        proxy.password = o.PROXY_PWD;
    }
    return httpGet(target, proxy, text, reason, m_limits);
}

bool JSONHandler::read(const ReaderOptions& o, std::string& answer, std::string& error) {
    const std::string shownName = redactSecrets(o.FILENAME);
    m_log.log(kDebug, "JSON: " + shownName + "\n");
    std::string text, reason;
    if (!load(o, text, reason)) {
        // The reason (an HTTP status, a time-out) follows on its own line.
        error += "Failed to load JSON file from " + shownName + ".\n" + reason + "\n";
        m_log.log(kError, "JSON: " + reason + "\n");
        return false;
    }
    Json root;
    if (!parseDocument(text, root, error, m_limits.cancel)) return false;
    // Each skipped name is logged as a warning, cut to its first 80 characters.
    return writeAnswer(root, o, answer, error, [this](std::string_view name) {
        m_log.log(kWarning,
                  "JSON: a name that is no field name was skipped: " + std::string(name.substr(0, 80)) + "\n");
    });
}

}  // namespace feedreader
