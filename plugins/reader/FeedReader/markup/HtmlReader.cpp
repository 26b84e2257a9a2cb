#include "markup/HtmlReader.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "common/AnswerTarget.h"
#include "common/ReaderText.h"
#include "common/TableKeys.h"
#include "fontis_shared/PoolText.h"
#include "watchdog/ReadWatchdog.h"

namespace feedreader {

namespace {

bool isElement(const xmlNode* n, const char* tag) {
    return n->type == XML_ELEMENT_NODE && n->name && strcasecmp(reinterpret_cast<const char*>(n->name), tag) == 0;
}

// The next element after `n` in document order within `root`'s subtree.
const xmlNode* nextNode(const xmlNode* n, const xmlNode* root) {
    if (n->children && (n->type == XML_ELEMENT_NODE || n == root)) return n->children;
    while (n != root) {
        if (n->next) return n->next;
        n = n->parent;
    }
    return nullptr;
}

// The first element below `root` (not root itself) that the test accepts;
// null when none does, or once the read has ended.
xmlNode* findBelow(const xmlNode* root, const std::function<bool(const xmlNode*)>& test, const ReadEnd& end) {
    for (const xmlNode* n = nextNode(root, root); n && !end.reached(); n = nextNode(n, root))
        if (n->type == XML_ELEMENT_NODE && test(n)) return const_cast<xmlNode*>(n);
    return nullptr;
}

bool hasAttribute(const xmlNode* n, const char* name, const std::string& value) {
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (a->name && std::string_view(reinterpret_cast<const char*>(a->name)) == name)
            return nodeText(reinterpret_cast<const xmlNode*>(a)) == value;
    return false;
}

xmlNode* firstTable(const xmlNode* within, const ReadEnd& end) {
    return findBelow(
        within, [](const xmlNode* n) { return isElement(n, "table"); }, end);
}

xmlNode* findTableNearText(xmlDoc* doc, const std::string& text, const ReadEnd& end) {
    const xmlNode* root = reinterpret_cast<const xmlNode*>(doc);
    // The limit keeps each comparison short; an outer element is met first.
    const xmlNode* e = findBelow(
        root, [&](const xmlNode* n) { return innerText(n, text.size() + 1) == text; }, end);
    for (; e && e->type == XML_ELEMENT_NODE; e = e->parent)
        if (xmlNode* table = firstTable(e, end)) return table;
    return nullptr;
}

std::vector<const xmlNode*> tableRows(const xmlNode* table) {
    std::vector<const xmlNode*> rows;
    for (const xmlNode* c = table->children; c; c = c->next) {
        if (isElement(c, "tr"))
            rows.push_back(c);
        else if (isElement(c, "thead") || isElement(c, "tbody") || isElement(c, "tfoot"))
            for (const xmlNode* r = c->children; r; r = r->next)
                if (isElement(r, "tr")) rows.push_back(r);
    }
    return rows;
}

// A KEY of decimal digits only names a column by its number.
bool isColumnNumber(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> cellTexts(const xmlNode* row) {
    std::vector<std::string> cells;
    for (const xmlNode* c = row->children; c; c = c->next)
        if (isElement(c, "td") || isElement(c, "th")) cells.push_back(innerText(c));
    return cells;
}

}  // namespace

std::string innerText(const xmlNode* node, std::size_t limit) {
    const std::string raw = nodeText(node, limit == std::string::npos ? limit : limit * 4 + 64);
    std::string out;
    bool blank = false;
    for (char c : raw) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
        if (out.size() > limit) break;
    }
    return out;
}

std::size_t columnIndex(std::string_view key, const std::vector<std::string>& headers) {
    if (key.empty()) return 0;
    if (isColumnNumber(key)) return key.size() > 9 ? static_cast<std::size_t>(-1) : std::stoul(std::string(key));
    for (std::size_t i = 0; i < headers.size(); ++i)
        if (headers[i] == key) return i;
    return 0;
}

xmlNode* chooseTable(xmlDoc* doc, const std::string& sheet, std::string& error, const ReadEnd& end) {
    const xmlNode* root = reinterpret_cast<const xmlNode*>(doc);
    auto underId = [&]() -> xmlNode* {
        // A search the read's end cut short says so.
        if (end.reached()) {
            error += end.reason();
            return nullptr;
        }
        error += "HTML: Could not find any TABLE under ID \"" + sheet + "\"";
        return nullptr;
    };
    if (sheet.empty()) {
        xmlNode* table = firstTable(root, end);
        return table ? table : underId();
    }
    // The method is the first word; the argument all after the blanks that follow it.
    std::size_t start = 0;
    while (start < sheet.size() && std::isspace(static_cast<unsigned char>(sheet[start]))) ++start;
    std::size_t stop = start;
    while (stop < sheet.size() && !std::isspace(static_cast<unsigned char>(sheet[stop]))) ++stop;
    const std::string method = sheet.substr(start, stop - start);
    std::size_t rest = stop;
    while (rest < sheet.size() && sheet[rest] == ' ') ++rest;
    const std::string argument = sheet.substr(rest);

    xmlNode* element = nullptr;
    if (method == "ID") {
        element = findBelow(
            root, [&](const xmlNode* n) { return hasAttribute(n, "id", argument); }, end);
        if (!element && end.reached()) return underId();
        if (!element) {
            error += "HTML: Could not find any TABLE under ID \"" + argument + "\"";
            return nullptr;
        }
    } else if (method == "CLASS") {
        element = findBelow(
            root, [&](const xmlNode* n) { return hasAttribute(n, "class", argument); }, end);
        if (!element && end.reached()) return underId();
        if (!element) {
            error += "HTML: Could not find any TABLE under CLASS \"" + argument + "\"";
            return nullptr;
        }
    } else {
        element = findTableNearText(doc, argument, end);
        if (!element && end.reached()) return underId();
        if (!element) {
            error += "HTML: Could not find any TABLE close to text \"" + argument + "\"";
            // A value that is none of the three ways of choosing is told them.
            if (method != "TEXT" || argument.empty())
                error += " (Table/Sheet \"" + sheet +
                         "\" chooses the table as \"ID <id>\", \"CLASS <class>\" or \"TEXT <words near it>\"; "
                         "empty, the first table of the page)";
            return nullptr;
        }
    }
    if (isElement(element, "table")) return element;
    xmlNode* table = firstTable(element, end);
    return table ? table : underId();
}

namespace {

// Writes the rows of a page's table in the shape of TGT_MODE: the first row
// gives the headers, which name the fields.
class HtmlAnswer {
public:
    HtmlAnswer(const ReaderOptions& o, std::string& answer, std::string& error, const ReadEnd& readEnd,
               std::string* notice)
        : m_o(o), m_answer(answer), m_error(error), m_readEnd(readEnd), m_notice(notice) {}

    bool write(xmlDoc* doc) {
        if (!answerTargetUsable(m_o, m_error) || !fromRowUsable(m_o, m_error)) return false;
        const xmlNode* table = chooseTable(doc, m_o.SHEET, m_error, m_readEnd);
        if (!table) return false;
        m_rows = tableRows(table);
        const std::optional<RowWindow> window = rowWindow(m_o, static_cast<long long>(m_rows.size()));
        if (!window) return false;
        m_window = *window;
        readHeaders();
        switch (m_o.TGT_MODE) {
            case 0:
            case 2:
                return writeKeyed() && keyedEnd();
            case 1:
                return writeArray();
            case 3:
                return writeFieldArray();
            case 4:
                return writeValues();
            default:
                return true;
        }
    }

private:
    // The read ends the writing of the rows between two of them.
    bool ended() {
        if (!m_readEnd.reached()) return false;
        m_error += m_readEnd.reason();
        return true;
    }

    // Header and cell texts in the answer's encoding; a key that names a
    // field (table and structure shapes) keeps the page's own text.
    std::string encoded(const std::string& text) const { return utf8ToReaderText(text, m_o.ENCODING); }

    void readHeaders() {
        m_headers = cellTexts(m_rows[0]);
        for (std::string& header : m_headers) header = encoded(header);
        m_key = columnIndex(m_o.KEY, m_headers);
    }

    std::string fields(const std::vector<std::string>& cells) const {
        std::string out;
        const std::size_t m = std::min(cells.size(), m_headers.size());
        for (std::size_t c = 0; c < m; ++c) {
            if (!fontis::isPoolFieldName(m_headers[c])) continue;
            out += m_headers[c] + "=";
            fontis::appendQuotedValue(out, encoded(cells[c]));
            out += ';';
        }
        return out;
    }

    // A KEY that names no header leaves the first column to name the rows;
    // rows without the key cell are not written, and when none has it the
    // read fails.
    bool keyedEnd() {
        if (m_keyless > 0 && m_keyless == m_window.n) {
            m_error += keyNotFoundText(m_o.KEY, m_headers, m_headers.size(), kTableHeaders);
            return false;
        }
        std::string said;
        if (m_keyless > 0)
            said = std::to_string(m_keyless) + " of " + std::to_string(m_window.n) +
                   " rows have no cell in the key column (" +
                   (m_o.KEY.empty() ? std::string("the first") : "\"" + m_o.KEY + "\"") + ") and are not written";
        else if (!m_o.KEY.empty() && !isColumnNumber(m_o.KEY) &&
                 std::find(m_headers.begin(), m_headers.end(), m_o.KEY) == m_headers.end()) {
            const std::string names = keyNamesText(m_o.KEY, m_headers, m_headers.size(), kTableHeaders);
            // The notice gets its full stop when it is said.
            said = "the key \"" + m_o.KEY + "\" names no header, so the first column names the rows." +
                   names.substr(0, names.size() - 1);
        }
        if (m_notice) addNotice(*m_notice, said);
        return true;
    }

    std::string keyText(const std::vector<std::string>& cells) const {
        return m_key < cells.size() ? encoded(cells[m_key]) : std::string();
    }

    // The table and structure shapes: each row named by its key, a table's
    // row by any key a statement carries, a structure by a field name. A
    // row without a key cell is counted.
    bool writeKeyed() {
        TableKeys keys;
        for (long long r = m_window.first; r < m_window.end; ++r) {
            if (ended()) return false;
            const std::vector<std::string> cells = cellTexts(m_rows[r]);
            if (m_key >= cells.size()) {
                ++m_keyless;
                continue;
            }
            const std::string& key = cells[m_key];
            if (m_o.TGT_MODE == 0) {
                if (keys.appendRowPath(m_answer, m_o.TABLE, key)) m_answer += "={{" + fields(cells) + "};};";
            } else if (fontis::isPoolFieldName(key)) {
                m_answer += key + "={" + fields(cells) + "};\r\r\n";
            }
        }
        if (m_notice) addNotice(*m_notice, keys.notice("row"));
        return true;
    }

    bool writeArray() {
        return writeFeedArray(
            m_o, m_window, m_answer, [this] { return ended(); },
            [this](long long r, std::string& out) { out += fields(cellTexts(m_rows[r])); });
    }

    bool writeFieldArray() {
        return writeDataFieldArray(
            m_o, m_window, m_answer, [this] { return ended(); },
            [this](long long r, std::string& out) { fontis::appendQuotedValue(out, keyText(cellTexts(m_rows[r]))); });
    }

    bool writeValues() {
        return writeSharedMemory(
            m_o, m_window, m_answer, [this] { return ended(); },
            [this](long long r, std::string& out) { out += keyText(cellTexts(m_rows[r])); });
    }

    const ReaderOptions& m_o;
    std::string& m_answer;
    std::string& m_error;
    const ReadEnd& m_readEnd;
    std::string* m_notice;
    std::vector<const xmlNode*> m_rows;
    RowWindow m_window;
    std::vector<std::string> m_headers;
    std::size_t m_key = 0;    // the key column
    long long m_keyless = 0;  // rows without a cell in it
};

}  // namespace

bool writeHtmlAnswer(xmlDoc* doc, const ReaderOptions& o, std::string& answer, std::string& error,
                     const ReadEnd& readEnd, std::string* notice) {
    return HtmlAnswer(o, answer, error, readEnd, notice).write(doc);
}

bool HTMLHandler::read(const ReaderOptions& o, std::string& answer, std::string& error) {
    TransferLimits limits = m_limits;
    const OwnDeadline deadline(limits);
    const std::string& name = o.FILENAME;
    const bool http = name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
    const bool ftp = name.rfind("ftp://", 0) == 0;
    std::string text, reason;
    bool loaded;
    if (ftp) {
        // Credentials only from the URL: the page source takes no others.
        FtpTarget target;
        target.url = name;
        loaded = ftpGet(target, text, reason, limits);
    } else if (http) {
        HttpTarget target;
        loaded = splitUrl(name, target.host, target.path, target.lastSegment);
        if (!loaded) reason = "Invalid URL";
        target.secure = name.rfind("https://", 0) == 0;
        if (loaded) loaded = httpGet(target, ProxySettings{}, text, reason, limits);
    } else {
        loaded = readFile(name, text, reason, limits);
    }
    XmlDocument doc;
    if (loaded) doc = parseHtml(text, reason, limits.end());
    if (!doc) {
        // The message as the instance shows it, then why (a status, a time-out).
        error += "HTML: Failed to open URL \"" + redactSecrets(name) + "\"\n" + reason;
        return false;
    }
    return writeHtmlAnswer(doc.get(), o, answer, error, limits.end(), &m_notice);
}

}  // namespace feedreader
