/*
 * Loads a JSON document from a file or over HTTP, parses it and writes the reader's answer from
 * it. With no path, the whole document is written as name=value entries by dumpNode. With a path,
 * JsonAnswer selects values with searchPath, keeps the window that FROM_ROW and NUM_ROWS give, and
 * writes it in one of five shapes chosen by TGT_MODE. dumpNamed writes every value, recursing
 * through dumpNode and dumpMembers; it drops nulls and empty arrays, and it drops values whose
 * names the pool refuses, reporting those names through skipped. The handler keeps one document
 * whose buffers are reused from read to read, and its values are cleared after each answer.
 */
#include "json/JsonReader.h"

#include <cstdio>
#include <unordered_set>

#include "common/AnswerTarget.h"
#include "common/CacheCounter.h"
#include "common/ReaderLog.h"
#include "common/TableKeys.h"
#include "fontis_shared/PoolText.h"
#include "watchdog/ReadWatchdog.h"

namespace feedreader {

namespace {

// An empty array counts as plain, so writeArray writes it as an empty list.
bool allPlain(const JsonDocument& doc, const JsonValue& array) {
    for (const JsonValue& e : doc.children(array))
        if (!e.isPlain()) return false;
    return true;
}

// "v," for each plain element: strings quoted, numbers, booleans as 1 or 0,
// nulls skipped.
void appendPlainList(const JsonDocument& doc, const JsonValue& array, std::string& out) {
    // Every entry is followed by a comma, the last one included, and a null leaves no entry at
    // all, so [1,null,2] gives 1,2,.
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

// A name the pool refuses is reported to skipped, when one is given, and its value is left out.
bool usableName(std::string_view name, const SkippedName& skipped) {
    if (fontis::isPoolFieldName(name)) return true;
    if (skipped) skipped(name);
    return false;
}

void appendCount(std::string& out, long long n) { appendInteger(static_cast<std::int64_t>(n), out); }

// Members are written under their own names; the empty default applies only to a member whose name
// is empty.
void dumpMembers(const JsonDocument& doc, const JsonValue& object, std::string& out, const SkippedName& skipped) {
    for (const JsonValue& m : doc.children(object)) dumpNode(doc, m, {}, out, false, skipped);
}

// A value under the name given (its own name, or none, is not looked at).
void dumpNamed(const JsonDocument& doc, const JsonValue& v, std::string_view name, std::string& out, bool inArray,
               const SkippedName& skipped) {
    // Nulls and empty arrays write nothing, not even their name.
    if (v.kind == JsonKind::Null || (v.kind == JsonKind::Array && v.size == 0)) return;
    // An object inside an array is written as {members} followed by a comma, like the other array
    // entries, and the name passed in is not used.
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
        // size is at least 1 here because empty arrays returned above; [1,2,3] under name gives
        // name[0-2]=1,2,3,;.
        case JsonKind::Array:
            out += "[0-";
            appendCount(out, v.size - 1);
            out += "]=";
            if (allPlain(doc, v)) {
                appendPlainList(doc, v, out);
                out += ';';
            } else {
                // With a container among the elements, each element becomes a nested entry: an
                // object as {members}, and any other element under an empty name, subject to
                // usableName.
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
    // seen holds views into the document's names, so the names it holds are valid only while the
    // document lives. The total counts the distinct names over all records, although only
    // kListedNames of them are copied into listed.
    std::unordered_set<std::string_view> seen;
    for (long long i = from; i < end; ++i) {
        const JsonValue& r = *records[static_cast<std::size_t>(i)];
        if (r.kind != JsonKind::Object) continue;
        for (const JsonValue& m : doc.children(r))
            if (seen.insert(m.nameView()).second && listed.size() < kListedNames) listed.emplace_back(m.nameView());
    }
    return seen.size();
}

// Writes the values a path selects in the shape of TGT_MODE.
class JsonAnswer {
public:
    JsonAnswer(const JsonDocument& doc, const ReaderOptions& o, std::string& answer, std::string& error,
               const SkippedName& skipped, const ReadEnd& readEnd, std::string* notice)
        : m_doc(doc),
          m_o(o),
          m_answer(answer),
          m_error(error),
          m_skipped(skipped),
          m_readEnd(readEnd),
          m_notice(notice) {}

    // Checks the target and FROM_ROW options first. With no path, the whole document goes out
    // under TABLE; otherwise the selection is written in the TGT_MODE shape, and a mode outside 0
    // to 4 writes nothing and still succeeds.
    bool write(std::size_t* selected) {
        if (!answerTargetUsable(m_o, m_error) || !fromRowUsable(m_o, m_error)) return false;
        // Writing the pool text of a large part of the document, the answer
        // grows to about the document's size: its room is taken at once.
        if (m_o.XPATH.empty() || (m_o.TGT_MODE >= 0 && m_o.TGT_MODE <= 2))
            m_answer.reserve(m_answer.size() + m_doc.textSize());
        if (m_o.XPATH.empty()) {
            if (!m_doc.empty()) dumpNode(m_doc, m_doc.root(), m_o.TABLE, m_answer, false, m_skipped);
            return true;
        }
        if (!select(selected)) return false;
        switch (m_o.TGT_MODE) {
            case 0:
                // The table shape also fails when no record in the window has the KEY member.
                return writeTable() && keyedEnd();
            case 1:
                return writeArray();
            case 2:
                return writeStructure();
            case 3:
                return writeFieldArray();
            case 4:
                return writeValues();
            default:
                return true;
        }
    }

private:
    // The answer is written a selected value at a time while the read goes on.
    bool ended() {
        // The reason is appended on its own line; callers stop writing once this is true, so the
        // answer keeps only what was written before.
        if (!m_readEnd.reached()) return false;
        m_error += m_readEnd.reason() + "\n";
        return true;
    }

    // The values the path selects, and those FROM_ROW and NUM_ROWS take:
    // none when FROM_ROW is past the last, which is an answer of no records.
    bool select(std::size_t* selected) {
        // searchPath stops at the read's end, and its partial result is then dropped here instead
        // of being written.
        m_matches = searchPath(parsePath(m_o.XPATH), m_doc, m_readEnd);
        if (ended()) return false;
        if (selected) *selected = m_matches.size();
        m_rows = rowWindow(m_o, static_cast<long long>(m_matches.size())).value_or(RowWindow{});
        return true;
    }

    const JsonValue& match(long long i) const { return *m_matches[static_cast<std::size_t>(i)]; }

    // The count written is m_rows.n, the rows in the window, not the number of matches.
    void appendTail(const char* before) {
        m_answer += before;
        m_answer += recordCountName(m_o);
        m_answer += '=';
        appendCount(m_answer, m_rows.n);
        m_answer += ';';
    }

    // The shapes that name each record by its KEY member say when records
    // lack it: none of them fails the read (nothing would be written), some
    // is a notice.
    bool keyedEnd() {
        // m_keyless equal to n means every record in the window lacked KEY; recordMembers then
        // gathers the names the records do have, for the error text.
        if (m_keyless == 0) return true;
        if (m_keyless == m_rows.n) {
            std::vector<std::string> names;
            const std::size_t total = recordMembers(m_doc, m_matches, m_rows.first, m_rows.end, names);
            m_error += keyNotFoundText(m_o.KEY, names, total, kRecordMembers);
            return false;
        }
        if (m_notice)
            addNotice(*m_notice, std::to_string(m_keyless) + " of " + std::to_string(m_rows.n) +
                                     " records have no member \"" + m_o.KEY + "\" and are not written");
        return true;
    }

    // Each record is written at the row path for the text of its KEY member, followed by its
    // content in braces. Records without KEY are counted and not written, and a key that
    // appendRowPath does not take is skipped; TableKeys gives its notice after the loop.
    bool writeTable() {
        TableKeys keys(m_skipped);
        std::string keyText;
        for (long long i = m_rows.first; i < m_rows.end; ++i) {
            if (ended()) return false;
            const JsonValue* key = m_doc.member(match(i), m_o.KEY);
            if (!key) {
                ++m_keyless;
                continue;
            }
            keyText.clear();
            // The key's text comes from appendValueText, so a number key 7 and a string key "7"
            // lead to the same row.
            appendValueText(m_doc, *key, keyText);
            if (!keys.appendRowPath(m_answer, m_o.TABLE, keyText)) continue;
            m_answer += "={";
            // inArray makes an object record come out as {members}, followed by a comma, so the
            // row reads ={{members},};.
            dumpNamed(m_doc, match(i), {}, m_answer, true, m_skipped);
            m_answer += "};";
        }
        if (m_notice) addNotice(*m_notice, keys.notice("record"));
        return true;
    }

    bool writeArray() {
        // k numbers the written records from 0 whatever FROM_ROW is, so the first record in the
        // window is TABLE[0].
        for (long long i = m_rows.first, k = 0; i < m_rows.end; ++i, ++k) {
            if (ended()) return false;
            const JsonValue& v = match(i);
            m_answer += m_o.TABLE;
            m_answer += '[';
            appendCount(m_answer, k);
            m_answer += "]=";
            // A plain array goes in as a list; anything else goes in braces, with an object as
            // {members} and a plain value under an empty name.
            if (v.kind == JsonKind::Array && allPlain(m_doc, v)) {
                appendPlainList(m_doc, v, m_answer);
                m_answer += ';';
            } else {
                m_answer += '{';
                // A record is written without the name it had in the document.
                dumpNamed(m_doc, v, {}, m_answer, true, m_skipped);
                m_answer += "};";
            }
        }
        appendTail("; ");
        return true;
    }

    bool writeStructure() {
        // A record keeps its own name when it has one. Otherwise it takes TABLE, or the text of
        // its KEY member when KEY is set, and with KEY set a record lacking that member is counted
        // and skipped.
        for (long long i = m_rows.first; i < m_rows.end; ++i) {
            if (ended()) return false;
            const JsonValue& v = match(i);
            std::string defaultName = m_o.TABLE;
            if (!m_o.KEY.empty()) {
                const JsonValue* key = m_doc.member(v, m_o.KEY);
                if (!key) {
                    ++m_keyless;
                    continue;
                }
                defaultName = valueText(m_doc, *key);
            }
            dumpNode(m_doc, v, defaultName, m_answer, false, m_skipped);
        }
        if (!keyedEnd()) return false;
        appendTail(";");
        return true;
    }

    bool writeFieldArray() {
        // The range header is written only when there are rows, so an empty window leaves only the
        // tail.
        if (m_rows.n > 0) {
            m_answer += m_o.TABLE;
            m_answer += "[0-";
            appendCount(m_answer, m_rows.n - 1);
            m_answer += "]=";
        }
        for (long long i = m_rows.first; i < m_rows.end; ++i) {
            if (ended()) return false;
            if (i > m_rows.first) m_answer += ',';
            // Every value, numbers and objects included, is passed to appendQuotedValue as its
            // valueText.
            fontis::appendQuotedValue(m_answer, valueText(m_doc, match(i)));
        }
        appendTail("; ");
        return true;
    }

    bool writeValues() {
        // The writing is handed to writeSharedMemory with two callbacks: one asks whether the read
        // has ended, and the other appends the text of match i.
        return writeSharedMemory(
            m_o, m_rows, m_answer, [this] { return ended(); },
            [this](long long i, std::string& out) { appendValueText(m_doc, match(i), out); });
    }

    const JsonDocument& m_doc;
    const ReaderOptions& m_o;
    std::string& m_answer;
    std::string& m_error;
    const SkippedName& m_skipped;
    const ReadEnd& m_readEnd;
    std::string* m_notice;
    std::vector<const JsonValue*> m_matches;
    RowWindow m_rows;
    long long m_keyless = 0;  // records without the KEY member
};

}  // namespace

// Elements and the root have no name and take defaultName; a member whose name is empty takes it
// too, since only nameSize is checked.
void dumpNode(const JsonDocument& doc, const JsonValue& v, std::string_view defaultName, std::string& out, bool inArray,
              const SkippedName& skipped) {
    dumpNamed(doc, v, v.nameSize == 0 ? defaultName : v.nameView(), out, inArray, skipped);
}

// out is filled in place, so the handler's document and its buffers serve every read; the
// builder's reason gets the parse prefix.
bool parseDocument(std::string_view text, JsonDocument& out, std::string& error, const ReadEnd& end) {
    std::string reason;
    if (buildJson(text, out, reason, end)) return true;
    error = "Error parsing JSON: " + reason;
    return false;
}

bool writeAnswer(const JsonDocument& doc, const ReaderOptions& o, std::string& answer, std::string& error,
                 const SkippedName& skipped, std::size_t* selected, const ReadEnd& readEnd, std::string* notice) {
    return JsonAnswer(doc, o, answer, error, skipped, readEnd, notice).write(selected);
}

// One counter serves every handler in the process; its atomic increment gives each fetch its own
// value for cacheCounterQuery.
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
    // A URL without a query gets the counter's query appended, with a new value on each request; a
    // URL that has its own query is fetched as given.
    if (name.find('?') == std::string::npos) target.path += cacheCounterQuery(requestCounter()++);
    // Credentials and custom headers go out only when their options enable them, and the proxy
    // fields are copied only when the proxy is enabled.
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
    // Only the redacted name appears in the log and in the error texts.
    const std::string shownName = redactSecrets(o.FILENAME);
    m_log.log(kDebug, "JSON: " + shownName + "\n");
    std::string text, reason;
    if (!load(o, limits, text, reason)) {
        // The reason (an HTTP status, a time-out) follows on its own line.
        error += "Failed to load JSON file from " + shownName + ".\n" + reason + "\n";
        return false;
    }
    // Loading, parsing and writing all check the same limits.end(). When the parse stopped because
    // the read ended, the error is replaced by that end's reason alone.
    if (!parseDocument(text, m_document, error, limits.end())) {
        if (limits.end().reached())
            error = limits.end().reason() + "\n";
        else
            error += "\nThe JSON file was read from " + shownName + ".\n";
        return false;
    }
    std::size_t selected = 0;
    const bool written =
        writeAnswer(m_document, o, answer, error, skippedNameLog("JSON"), &selected, limits.end(), &m_notice);
    // The values are dropped right after writing, and clear keeps the buffers for the next read.
    m_document.clear();
    // A path that selects nothing gives a notice, not a failure.
    if (written && !o.XPATH.empty() && selected == 0) noticeNothingSelected(o);
    return written;
}

}  // namespace feedreader
