#include "json/JsonReader.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "common/AnswerTarget.h"
#include "common/ReaderLog.h"
#include "fontis_shared/PoolText.h"
#include "fontisbase/ShownText.h"
#include "watchdog/ReadWatchdog.h"

namespace feedreader {

namespace {

bool allPlain(const JsonDocument& doc, const JsonValue& array) {
    for (const JsonValue& e : doc.children(array))
        if (!e.isPlain()) return false;
    return true;
}

// "v," for each plain element: strings quoted, numbers, booleans as 1 or 0,
// nulls skipped.
void appendPlainList(const JsonDocument& doc, const JsonValue& array, std::string& out) {
    for (const JsonValue& e : doc.children(array)) {
        if (e.kind == JsonKind::Null) continue;
        if (e.kind == JsonKind::String)
            fontis::appendQuotedValue(out, e.textView());
        else if (e.kind == JsonKind::Boolean)
            out += e.truth ? '1' : '0';
        else
            appendNumberText(e, out);
        out += ',';
    }
}

bool usableName(std::string_view name, const SkippedName& skipped) {
    if (fontis::isPoolFieldName(name)) return true;
    if (skipped) skipped(name);
    return false;
}

void appendCount(std::string& out, long long n) { appendInteger(static_cast<std::int64_t>(n), out); }

void dumpMembers(const JsonDocument& doc, const JsonValue& object, std::string& out, const SkippedName& skipped) {
    for (const JsonValue& m : doc.children(object)) dumpNode(doc, m, {}, out, false, skipped);
}

// A value under the name given (its own name, or none, is not looked at).
void dumpNamed(const JsonDocument& doc, const JsonValue& v, std::string_view name, std::string& out, bool inArray,
               const SkippedName& skipped) {
    if (v.kind == JsonKind::Null || (v.kind == JsonKind::Array && v.size == 0)) return;
    if (v.kind == JsonKind::Object && inArray) {
        out += '{';
        dumpMembers(doc, v, out, skipped);
        out += "},";
        return;
    }
    if (!usableName(name, skipped)) return;
    out += name;
    switch (v.kind) {
        case JsonKind::String:
            out += '=';
            fontis::appendQuotedValue(out, v.textView());
            out += ';';
            break;
        case JsonKind::Signed:
        case JsonKind::Unsigned:
        case JsonKind::Digits:
        case JsonKind::Double:
            out += '=';
            appendNumberText(v, out);
            out += ';';
            break;
        case JsonKind::Boolean:
            out += '=';
            out += v.truth ? '1' : '0';
            out += ';';
            break;
        case JsonKind::Array:
            out += "[0-";
            appendCount(out, v.size - 1);
            out += "]=";
            if (allPlain(doc, v)) {
                appendPlainList(doc, v, out);
                out += ';';
            } else {
                out += '{';
                for (const JsonValue& e : doc.children(v)) dumpNode(doc, e, {}, out, true, skipped);
                out += "};";
            }
            break;
        case JsonKind::Object:
            out += "={";
            dumpMembers(doc, v, out, skipped);
            out += "};";
            break;
        case JsonKind::Null:
            break;
    }
}

// The member names of the records from..end (objects), in the order they are
// first met: the first `listed` of them, and how many there are.
std::size_t recordMembers(const JsonDocument& doc, const std::vector<const JsonValue*>& records, long long from,
                          long long end, std::vector<std::string>& listed) {
    constexpr std::size_t kListed = 40;
    std::unordered_set<std::string_view> seen;
    for (long long i = from; i < end; ++i) {
        const JsonValue& r = *records[static_cast<std::size_t>(i)];
        if (r.kind != JsonKind::Object) continue;
        for (const JsonValue& m : doc.children(r))
            if (seen.insert(m.nameView()).second && listed.size() < kListed) listed.emplace_back(m.nameView());
    }
    return seen.size();
}

}  // namespace

void dumpNode(const JsonDocument& doc, const JsonValue& v, std::string_view defaultName, std::string& out, bool inArray,
              const SkippedName& skipped) {
    dumpNamed(doc, v, v.nameSize == 0 ? defaultName : v.nameView(), out, inArray, skipped);
}

bool parseDocument(std::string_view text, JsonDocument& out, std::string& error, const ReadEnd& end) {
    std::string reason;
    if (buildJson(text, out, reason, end)) return true;
    error = "Error parsing JSON: " + reason;
    return false;
}

bool writeAnswer(const JsonDocument& doc, const ReaderOptions& o, std::string& answer, std::string& error,
                 const SkippedName& skipped, std::size_t* selected, const ReadEnd& readEnd, std::string* notice) {
    // The answer is written a selected value at a time while the read goes on.
    const auto ended = [&] {
        if (!readEnd.reached()) return false;
        error += readEnd.reason() + "\n";
        return true;
    };
    const std::string& T = o.TABLE;
    const std::string countName = recordCountName(o);
    if (!answerTargetUsable(o, error)) return false;
    // Writing the pool text of a large part of the document, the answer
    // grows to about the document's size: its room is taken at once.
    if (o.XPATH.empty() || (o.TGT_MODE >= 0 && o.TGT_MODE <= 2)) answer.reserve(answer.size() + doc.textSize());
    if (o.XPATH.empty()) {
        if (!doc.empty()) dumpNode(doc, doc.root(), T, answer, false, skipped);
        return true;
    }
    const std::vector<const JsonValue*> matches = searchPath(parsePath(o.XPATH), doc, readEnd);
    if (ended()) return false;
    if (selected) *selected = matches.size();
    const long long m = static_cast<long long>(matches.size());
    const long long first = std::max<long long>(o.FROM_ROW, 0);
    const long long end = std::min<long long>(static_cast<long long>(o.FROM_ROW) + o.NUM_ROWS, m);
    const long long n = std::max<long long>(end - first, 0);
    const auto match = [&](long long i) -> const JsonValue& { return *matches[static_cast<std::size_t>(i)]; };
    const auto appendTail = [&](const char* before) {
        answer += before;
        answer += countName;
        answer += '=';
        appendCount(answer, n);
        answer += ';';
    };
    // The shapes that name each record by its KEY member say when records lack it:
    // none of them fails the read (nothing would be written), some is a notice.
    long long keyless = 0;
    const auto keyedEnd = [&] {
        if (keyless == 0) return true;
        if (keyless == n) {
            std::vector<std::string> names;
            const std::size_t total = recordMembers(doc, matches, first, end, names);
            error += keyNotFoundText(o.KEY, names, total, kRecordMembers);
            return false;
        }
        if (notice)
            *notice = std::to_string(keyless) + " of " + std::to_string(n) + " records have no member \"" + o.KEY +
                      "\" and are not written";
        return true;
    };

    switch (o.TGT_MODE) {
        case 0: {
            std::string keyText;
            for (long long i = first; i < end; ++i) {
                if (ended()) return false;
                const JsonValue* key = doc.member(match(i), o.KEY);
                if (!key) {
                    ++keyless;
                    continue;
                }
                keyText.clear();
                appendValueText(doc, *key, keyText);
                if (!usableName(keyText, skipped)) continue;
                answer += T;
                answer += '[';
                answer += keyText;
                answer += "]={";
                dumpNamed(doc, match(i), {}, answer, true, skipped);
                answer += "};";
            }
            return keyedEnd();
        }
        case 1:
            for (long long i = first, k = 0; i < end; ++i, ++k) {
                if (ended()) return false;
                const JsonValue& v = match(i);
                answer += T;
                answer += '[';
                appendCount(answer, k);
                answer += "]=";
                if (v.kind == JsonKind::Array && allPlain(doc, v)) {
                    appendPlainList(doc, v, answer);
                    answer += ';';
                } else {
                    answer += '{';
                    // A record is written without the name it had in the document.
                    dumpNamed(doc, v, {}, answer, true, skipped);
                    answer += "};";
                }
            }
            appendTail("; ");
            break;
        case 2:
            for (long long i = first; i < end; ++i) {
                if (ended()) return false;
                const JsonValue& v = match(i);
                std::string defaultName = T;
                if (!o.KEY.empty()) {
                    const JsonValue* key = doc.member(v, o.KEY);
                    if (!key) {
                        ++keyless;
                        continue;
                    }
                    defaultName = valueText(doc, *key);
                }
                dumpNode(doc, v, defaultName, answer, false, skipped);
            }
            if (!keyedEnd()) return false;
            appendTail(";");
            break;
        case 3:
            if (n > 0) {
                answer += T;
                answer += "[0-";
                appendCount(answer, n - 1);
                answer += "]=";
            }
            for (long long i = first; i < end; ++i) {
                if (ended()) return false;
                if (i > first) answer += ',';
                fontis::appendQuotedValue(answer, valueText(doc, match(i)));
            }
            appendTail("; ");
            break;
        case 4:
            for (long long i = first; i < end; ++i) {
                if (ended()) return false;
                if (i > first) answer += o.FIELDS_DELIMITER;
                appendValueText(doc, match(i), answer);
            }
            break;
        default:
            break;
    }
    return true;
}

std::atomic<std::uint64_t>& JSONHandler::requestCounter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

bool JSONHandler::load(const ReaderOptions& o, const TransferLimits& limits, std::string& text, std::string& reason) {
    const std::string& name = o.FILENAME;
    if (name.find("http://") == std::string::npos && name.find("https://") == std::string::npos)
        return readFile(name, text, reason, limits);
    HttpTarget target;
    if (!splitUrl(name, target.host, target.path, target.lastSegment)) {
        reason = "Invalid URL";
        return false;
    }
    target.secure = name.rfind("https://", 0) == 0;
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
    return httpGet(target, proxy, text, reason, limits);
}

bool JSONHandler::read(const ReaderOptions& o, std::string& answer, std::string& error) {
    TransferLimits limits = m_limits;
    const OwnDeadline deadline(limits);
    const std::string shownName = redactSecrets(o.FILENAME);
    m_log.log(kDebug, "JSON: " + shownName + "\n");
    std::string text, reason;
    if (!load(o, limits, text, reason)) {
        // The reason (an HTTP status, a time-out) follows on its own line.
        error += "Failed to load JSON file from " + shownName + ".\n" + reason + "\n";
        m_log.log(kError, fontis::consoleText("JSON: " + shownName + ": " + reason) + "\n");
        return false;
    }
    if (!parseDocument(text, m_document, error, limits.end())) {
        if (limits.end().reached())
            error = limits.end().reason() + "\n";
        else
            error += "\nThe JSON file was read from " + shownName + ".\n";
        return false;
    }
    std::size_t selected = 0;
    const bool written = writeAnswer(
        m_document, o, answer, error,
        [this](std::string_view name) {
            m_log.log(kWarning,
                      "JSON: a name that is no field name was skipped: " + std::string(name.substr(0, 80)) + "\n");
        },
        &selected, limits.end(), &m_notice);
    m_document.clear();
    if (written && !o.XPATH.empty() && selected == 0) noticeNothingSelected(o);
    return written;
}

}  // namespace feedreader
