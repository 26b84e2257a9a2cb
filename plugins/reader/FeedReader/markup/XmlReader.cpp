#include "markup/XmlReader.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_set>
#include <vector>

#include "common/AnswerTarget.h"
#include "common/CacheCounter.h"
#include "common/ReaderLog.h"
#include "common/ReaderText.h"
#include "common/TableKeys.h"
#include "fontis_shared/PoolText.h"
#include "fontisbase/SecretPolicy.h"
#include "watchdog/ReadWatchdog.h"

namespace feedreader {

namespace {

// Bounds the work of one XPath evaluation (set before it starts, on its own thread).
constexpr unsigned long kXPathOpLimit = 10'000'000;

// An XPath evaluation inside libxml2 cannot ask whether the read goes on,
// and nothing may change its context from another thread while it runs: one
// that passes the read's deadline ends with the reader's helper process
// (ReadHelper.h). The rows' writing after it asks between rows.

struct ContextFree {
    void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct ObjectFree {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};
struct CompFree {
    void operator()(xmlXPathCompExpr* c) const { xmlXPathFreeCompExpr(c); }
};
using XPathContext = std::unique_ptr<xmlXPathContext, ContextFree>;
using XPathObject = std::unique_ptr<xmlXPathObject, ObjectFree>;
using XPathExpr = std::unique_ptr<xmlXPathCompExpr, CompFree>;

const xmlChar* xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// XPath errors go to the context (and from there into the error text), never
// to the process's standard error.
void keepXPathError(void*, xmlErrorPtr) {}

std::string xpathReason(const xmlXPathContext* ctx, const char* fallback) {
    std::string text = ctx->lastError.message ? ctx->lastError.message : fallback;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// One item of the NAMESPACES list: a prefix (empty for "xmlns='uri'") and its URI.
struct NamespaceItem {
    std::string prefix, uri;
};

// Reads the "xmlns:p='uri'" (or double-quoted) items of the list; false for
// anything else.
bool readNamespaces(std::string_view list, std::vector<NamespaceItem>& items) {
    std::size_t i = 0;
    while (true) {
        while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i]))) ++i;
        if (i == list.size()) return true;
        if (list.substr(i, 5) != "xmlns") return false;
        i += 5;
        NamespaceItem item;
        if (i < list.size() && list[i] == ':') {
            const std::size_t eq = list.find('=', i);
            if (eq == std::string_view::npos) return false;
            item.prefix = std::string(list.substr(i + 1, eq - i - 1));
            if (xmlValidateNCName(xml(item.prefix), 0) != 0) return false;
            i = eq;
        }
        if (i >= list.size() || list[i] != '=' || i + 1 >= list.size()) return false;
        const char quote = list[i + 1];
        if (quote != '\'' && quote != '"') return false;
        const std::size_t close = list.find(quote, i + 2);
        if (close == std::string_view::npos) return false;
        item.uri = std::string(list.substr(i + 2, close - i - 2));
        i = close + 1;
        items.push_back(std::move(item));
    }
}

// "xmlns:p='uri'" ("xmlns='uri'" without a prefix), double-quoted when the URI holds a "'".
std::string declaration(const std::string& prefix, const std::string& uri) {
    const char quote = uri.find('\'') == std::string::npos ? '\'' : '"';
    return "xmlns" + (prefix.empty() ? "" : ":" + prefix) + "=" + quote + uri + quote;
}

// The XPath with `prefix` before each name of a path of plain names
// ("/a//b/@c" gives "/p:a//p:b/@c", an attribute being in no namespace);
// empty for any other expression.
std::string prefixedPath(std::string_view xpath, const std::string& prefix) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t slash = std::min(xpath.find('/', at), xpath.size());
        const std::string step(xpath.substr(at, slash - at));
        if (step.empty() || step == "." || step == ".." || step == "*" || step[0] == '@')
            out += step;
        else if (xmlValidateNCName(xml(step), 0) == 0)
            out += prefix + ":" + step;
        else
            return {};
        if (slash == xpath.size()) return out;
        out += '/';
        at = slash + 1;
    }
}

// How an XPath selects elements of a namespace without a prefix: "bind a
// prefix to it in Namespaces (xmlns:d='uri') and put the prefix before each name in the
// XPath (/d:a/d:b)". The prefix is one the list binds to the URI already,
// else one it does not use.
std::string prefixAdvice(const std::string& uri, const std::vector<NamespaceItem>& items, const std::string& xpath,
                         const xmlNode* root) {
    std::string prefix;
    for (const NamespaceItem& item : items)
        if (prefix.empty() && !item.prefix.empty() && item.uri == uri) prefix = item.prefix;
    for (int n = 1; prefix.empty(); ++n) {
        const std::string candidate = n == 1 ? "d" : "d" + std::to_string(n);
        if (std::none_of(items.begin(), items.end(), [&](const NamespaceItem& i) { return i.prefix == candidate; }))
            prefix = candidate;
    }
    std::string path = prefixedPath(xpath, prefix);
    if (path.empty() || path == xpath)
        path = "/" + prefix + ":" + (root ? std::string(nodeName(root)) : std::string("root")) + "/...";
    return "bind a prefix to it in Namespaces (" + declaration(prefix, uri) +
           ") and put the prefix before each name in the XPath (" + path + ")";
}

// The namespace of the root element when it is a default one (declared
// without a prefix): names without a prefix select none of its elements.
const xmlNs* defaultNamespaceOfRoot(xmlDoc* doc) {
    const xmlNode* root = xmlDocGetRootElement(doc);
    return root && root->ns && !root->ns->prefix && root->ns->href ? root->ns : nullptr;
}

// An element's name as the document writes it, its prefix included.
std::string qualifiedName(const xmlNode* node) {
    std::string name;
    if (node->type == XML_ELEMENT_NODE && node->ns && node->ns->prefix)
        name = std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":";
    return name += nodeName(node);
}

// What an XPath that selects nothing is told of the document's root element,
// where the mistake most often lies: ", whose root element is <rss>", and for
// a root in a default namespace, which no name without a prefix selects,
// that namespace and the way to select in it.
std::string rootElementText(xmlDoc* doc, const ReaderOptions& o) {
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) return {};
    // Outside names and URIs, shown as far as real ones reach; a URI is cut
    // before its secrets are hidden, a secret the cut ends too.
    const std::string element = "<" + qualifiedName(root).substr(0, 200) + ">";
    const xmlNs* ns = defaultNamespaceOfRoot(doc);
    if (!ns) return ", whose root element is " + element;
    const std::string uri = fontis::hiddenFirst(reinterpret_cast<const char*>(ns->href), 512);
    std::vector<NamespaceItem> items;
    readNamespaces(o.NAMESPACES, items);
    return ", whose root element " + element + " is in the namespace " + uri +
           ", and a name without a prefix selects no element in a namespace; " +
           prefixAdvice(uri, items, o.XPATH, root);
}

// Registers the items of the NAMESPACES list for the XPath. An item without a
// prefix binds nothing an XPath 1.0 name could use, so it is refused with the
// way that works.
bool registerNamespaces(xmlXPathContext* ctx, const ReaderOptions& o, xmlDoc* doc, std::string& error) {
    const std::string_view list = o.NAMESPACES;
    const std::string shown = "Invalid NAMESPACES list \"" + fontis::hiddenFirst(list, 200) + "\"";
    std::vector<NamespaceItem> items;
    if (!readNamespaces(list, items)) {
        error += shown + ".\n";
        return false;
    }
    for (const NamespaceItem& item : items)
        if (item.prefix.empty()) {
            error += shown + ": an XPath cannot use a namespace without a prefix (" + declaration("", item.uri) +
                     "); " + prefixAdvice(item.uri, items, o.XPATH, xmlDocGetRootElement(doc)) + ".\n";
            return false;
        }
    for (const NamespaceItem& item : items)
        if (xmlXPathRegisterNs(ctx, xml(item.prefix), xml(item.uri)) != 0) {
            error += shown + ".\n";
            return false;
        }
    return true;
}

bool isSkippedChild(const xmlNode* n) {
    return n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE || n->type == XML_DTD_NODE;
}

// A row's or field's value (its text or markup) in the answer's encoding.
std::string valueOf(xmlDoc* doc, xmlNode* node, const ReaderOptions& o) {
    return utf8ToReaderText(o.TGT_OUTFORMAT == 0 ? nodeText(node) : nodeMarkup(doc, node), o.ENCODING);
}

bool usableName(std::string_view name, const SkippedXmlName& skipped) {
    if (fontis::isPoolFieldName(name)) return true;
    if (skipped) skipped(name);
    return false;
}

// A payload text goes in bare when it is a plain word, as the payload form
// writes it; anything else is quoted so that it cannot end the statement.
void appendPayloadText(std::string& out, const std::string& text) {
    if (!text.empty() && fontis::isPoolFieldName(text))
        out += text;
    else
        fontis::appendQuotedValue(out, text);
}

void writePayloadNode(const xmlNode* node, std::string& out, bool top, const SkippedXmlName& skipped) {
    std::vector<const xmlNode*> elements;
    if (!isNamespaceNode(node))
        for (const xmlNode* c = node->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) elements.push_back(c);
    const std::string name = qualifiedName(node);
    if (elements.empty()) {
        if (!usableName(name, skipped)) return;
        out += name + "=";
        appendPayloadText(out, nodeText(node));
        out += ';';
        return;
    }
    if (!top) {
        if (!usableName(name, skipped)) return;
        out += name + "={";
    }
    for (const xmlNode* c : elements) writePayloadNode(c, out, false, skipped);
    if (!top) out += "};";
}

void writeFields(xmlDoc* doc, xmlNode* row, const ReaderOptions& o, std::string& out, const SkippedXmlName& skipped) {
    if (o.SRC_INFORMAT == 1) {
        writePayloadNode(row, out, true, skipped);
        return;
    }
    if (isNamespaceNode(row)) return;
    for (xmlNode* c = row->children; c; c = c->next) {
        if (isSkippedChild(c)) continue;
        const std::string name = xmlFieldName(c);
        if (!usableName(name, skipped)) continue;
        out += name + "=";
        fontis::appendQuotedValue(out, valueOf(doc, c, o));
        out += ';';
    }
}

// The names a KEY may select in rows from..end, in the order first met: their
// child elements and, as "@name", their attributes; the first `listed` of them,
// and how many there are.
std::size_t rowMembers(const xmlNodeSet* rows, long long from, long long end, std::vector<std::string>& listed) {
    std::unordered_set<std::string> seen;
    const auto add = [&](std::string name) {
        if (seen.insert(name).second && listed.size() < kListedNames) listed.push_back(std::move(name));
    };
    for (long long i = from; i < end; ++i) {
        const xmlNode* row = rows->nodeTab[i];
        if (row->type != XML_ELEMENT_NODE) continue;
        for (const xmlAttr* a = row->properties; a; a = a->next)
            if (a->name) add("@" + std::string(reinterpret_cast<const char*>(a->name)));
        for (const xmlNode* c = row->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) add(std::string(nodeName(c)));
    }
    return seen.size();
}

// Writes the rows an XPath selects in the shape of TGT_MODE, a row at a
// time while the read goes on.
class XmlAnswer {
public:
    XmlAnswer(xmlDoc* doc, const ReaderOptions& o, std::string& answer, std::string& error,
              const SkippedXmlName& skipped, const ReadEnd& readEnd, std::string* notice)
        : m_doc(doc),
          m_o(o),
          m_answer(answer),
          m_error(error),
          m_skipped(skipped),
          m_readEnd(readEnd),
          m_notice(notice) {}

    bool write(std::size_t* selected) {
        if (!answerTargetUsable(m_o, m_error) || !fromRowUsable(m_o, m_error)) return false;
        if (!newContext() || !selectRows(selected)) return false;
        if ((m_o.TGT_MODE == 0 || (m_o.TGT_MODE == 2 && m_o.TABLE.empty())) && !compileKey()) return false;
        // A read that ends after the last row fails all the same: a key
        // evaluation its end stopped selected nothing.
        switch (m_o.TGT_MODE) {
            case 0:
            case 2:
                return writeKeyed() && keyedEnd();
            case 1:
                return writeArray() && !ended();
            case 3:
                return writeFieldArray() && !ended();
            case 4:
                return writeValues() && !ended();
            default:
                return !ended();
        }
    }

private:
    // The read ends the XPath evaluations and the writing of the rows.
    bool ended() {
        if (!m_readEnd.reached()) return false;
        m_error += m_readEnd.reason() + "\n";
        return true;
    }

    bool newContext() {
        m_ctx.reset(xmlXPathNewContext(m_doc));
        if (!m_ctx) {
            m_error += "Error\nNo XPath context.\n";
            return false;
        }
        m_ctx->opLimit = kXPathOpLimit;
        m_ctx->error = keepXPathError;
        return registerNamespaces(m_ctx.get(), m_o, m_doc, m_error);
    }

    // Evaluates XPATH: the rows FROM_ROW and NUM_ROWS take of those it selects.
    bool selectRows(std::size_t* selected) {
        m_rows.reset(xmlXPathEvalExpression(xml(m_o.XPATH), m_ctx.get()));
        if (ended()) return false;
        if (!m_rows || m_rows->type != XPATH_NODESET) {
            const std::string reason =
                m_rows ? "the expression gives no node set" : xpathReason(m_ctx.get(), "invalid expression");
            m_error += "No node set is fetched: " + reason + "\n";
            return false;
        }
        const long long count = m_rows->nodesetval ? m_rows->nodesetval->nodeNr : 0;
        if (selected) *selected = static_cast<std::size_t>(count);
        const std::optional<RowWindow> window = rowWindow(m_o, count);
        if (!window) return false;
        m_window = *window;
        return true;
    }

    xmlNode* row(long long i) const { return m_rows->nodesetval->nodeTab[i]; }

    // The key of a row: the text of the first node KEY selects from it.
    bool compileKey() {
        xmlResetError(&m_ctx->lastError);
        m_key.reset(xmlXPathCtxtCompile(m_ctx.get(), xml(m_o.KEY)));
        if (m_key) return true;
        m_error += "Error\nInvalid KEY expression \"" + fontis::hiddenFirst(m_o.KEY, 200) +
                   "\": " + xpathReason(m_ctx.get(), "invalid expression") + "\n";
        return false;
    }

    bool keyOf(xmlNode* r, std::string& out) {
        if (isNamespaceNode(r)) return false;
        m_ctx->node = r;
        XPathObject found(xmlXPathCompiledEval(m_key.get(), m_ctx.get()));
        if (!found || found->type != XPATH_NODESET || !found->nodesetval || found->nodesetval->nodeNr == 0) {
            ++m_keyless;
            return false;
        }
        out = utf8ToReaderText(nodeText(found->nodesetval->nodeTab[0]), m_o.ENCODING);
        return true;
    }

    // Rows whose KEY selects nothing: none of them fails the read (nothing
    // would be written), some is a notice.
    bool keyedEnd() {
        // A key evaluation the read's end stopped selected nothing.
        if (m_readEnd.reached()) return !ended();
        if (m_keyless == 0) return true;
        const long long n = m_window.n;
        if (m_keyless == n) {
            std::vector<std::string> names;
            const std::size_t total = rowMembers(m_rows->nodesetval, m_window.first, m_window.end, names);
            m_error += keyNotFoundText(m_o.KEY, names, total, kRecordMembers);
            return false;
        }
        if (m_notice)
            addNotice(*m_notice, std::to_string(m_keyless) + " of " + std::to_string(n) + " rows give no key (\"" +
                                     m_o.KEY + "\" selects nothing in them) and are not written");
        return true;
    }

    // The table and structure shapes: a table row is named by its key, a
    // structure by TABLE or, without one, by its key.
    bool writeKeyed() {
        const bool table = m_o.TGT_MODE == 0;
        TableKeys keys(m_skipped);
        for (long long i = m_window.first; i < m_window.end; ++i) {
            if (ended()) return false;
            std::string name = table ? std::string() : m_o.TABLE;
            const bool keyed = name.empty();
            if (keyed && !keyOf(row(i), name)) continue;
            if (table) {
                if (!keys.appendRowPath(m_answer, m_o.TABLE, name)) continue;
                m_answer += "={{";
            } else {
                // A structure named by its key takes a field name.
                if (keyed && !usableName(name, m_skipped)) continue;
                m_answer += name + "={";
            }
            writeFields(m_doc, row(i), m_o, m_answer, m_skipped);
            m_answer += table ? "};};" : "};";
        }
        if (m_notice) addNotice(*m_notice, keys.notice("row"));
        return true;
    }

    bool writeArray() {
        return writeFeedArray(
            m_o, m_window, m_answer, [this] { return ended(); },
            [this](long long i, std::string& out) { writeFields(m_doc, row(i), m_o, out, m_skipped); });
    }

    bool writeFieldArray() {
        return writeDataFieldArray(
            m_o, m_window, m_answer, [this] { return ended(); },
            [this](long long i, std::string& out) { fontis::appendQuotedValue(out, valueOf(m_doc, row(i), m_o)); });
    }

    bool writeValues() {
        return writeSharedMemory(
            m_o, m_window, m_answer, [this] { return ended(); },
            [this](long long i, std::string& out) { out += valueOf(m_doc, row(i), m_o); });
    }

    xmlDoc* m_doc;
    const ReaderOptions& m_o;
    std::string& m_answer;
    std::string& m_error;
    const SkippedXmlName& m_skipped;
    const ReadEnd& m_readEnd;
    std::string* m_notice;
    XPathContext m_ctx;
    XPathObject m_rows;
    XPathExpr m_key;
    RowWindow m_window;
    long long m_keyless = 0;  // rows whose KEY selects nothing
};

}  // namespace

std::string xmlFieldName(const xmlNode* node) {
    std::string_view name;
    if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->parent)
        name = nodeName(node->parent);
    else
        name = nodeName(node);
    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return std::string(name);
}

bool writeXmlAnswer(xmlDoc* doc, const ReaderOptions& o, std::string& answer, std::string& error,
                    const SkippedXmlName& skipped, std::size_t* selected, const ReadEnd& readEnd, std::string* notice) {
    return XmlAnswer(doc, o, answer, error, skipped, readEnd, notice).write(selected);
}

std::atomic<std::uint32_t>& XMLHandler::requestCounter() {
    static std::atomic<std::uint32_t> counter{0};
    return counter;
}

bool XMLHandler::fetch(const ReaderOptions& o, const TransferLimits& limits, const std::string& url, std::string& text,
                       std::string& reason) {
    HttpTarget target;
    if (!splitUrl(url, target.host, target.path, target.lastSegment)) {
        reason = "Invalid URL";
        return false;
    }
    target.secure = url.rfind("https://", 0) == 0;
    if (!target.secure && url.rfind("http://", 0) != 0) {
        reason = "Only http and https URLs are fetched";
        return false;
    }
    if (o.USE_AUTH) {
        target.userName = o.USERNAME;
        target.password = o.PASSWORD;
    }
    if (o.AVOID_CACHE)
        target.fixedHeaders = {"Cache-Control: no-cache", "Pragma: no-cache",
                               "If-Modified-Since: Sat, 1 Jan 2000 00:00:00 GMT"};
    if (o.USE_CUSTOM_HEADERS != 0) target.customHeaders = o.CUSTOM_HEADERS;
    target.headerLeftOut = headerLeftOutLog();
    return httpGet(target, ProxySettings{}, text, reason, limits);
}

bool XMLHandler::fetchFtp(const ReaderOptions& o, const TransferLimits& limits, const std::string& url,
                          std::string& text, std::string& reason) {
    FtpTarget target;
    target.url = url;
    if (o.USE_AUTH) {
        target.userName = o.USERNAME;
        target.password = o.PASSWORD;
    }
    return ftpGet(target, text, reason, limits);
}

bool XMLHandler::read(const ReaderOptions& o, std::string& answer, std::string& error) {
    TransferLimits limits = m_limits;
    const OwnDeadline deadline(limits);
    const std::string shownName = redactSecrets(o.FILENAME);
    m_log.log(kDebug, "XML: " + shownName + "\n");
    const bool http =
        o.FILENAME.find("http://") != std::string::npos || o.FILENAME.find("https://") != std::string::npos;
    const bool ftp = !http && o.FILENAME.find("ftp://") != std::string::npos;

    m_log.log(kDebug, "Before CreateInstance\n");
    std::string text, reason;
    std::string url = o.FILENAME;
    if (http && o.AVOID_CACHE && url.find('?') == std::string::npos) url += cacheCounterQuery(requestCounter()++);
    bool loaded;
    if (http || ftp) {
        m_log.log(kDebug, "Before open\n");
        loaded = http ? fetch(o, limits, url, text, reason) : fetchFtp(o, limits, url, text, reason);
    } else {
        m_log.log(kDebug, "Before load\n");
        loaded = readFile(o.FILENAME, text, reason, limits);
    }
    XmlDocument doc;
    if (loaded) doc = parseXml(text, reason, limits.end());
    if (!doc) {
        // The HTTP status, the transport's or the parser's reason; the URL as
        // it was asked for, with the reader's own cache counter.
        const std::string shownUrl = fontis::hideSecrets(url, cacheCounterOf(o.FILENAME));
        error += "Failed to load DOM from " + (http ? shownUrl : shownName) + ".\n" + reason + "\n";
        m_log.log(kDebug, "Cleanup success=0\n");
        return false;
    }
    if ((http || ftp) && o.SRC_INFORMAT == 1) {
        doc = payloadToXml(doc.get(), error);
        if (!doc) {
            m_log.log(kDebug, "Cleanup success=0\n");
            return false;
        }
    }
    m_log.log(kDebug, "Before selectNodes()\n");
    static const char* const kBefore[] = {"Before FEEDTABLE\n", "Before FEEDARRAY\n", "Before FEEDSTRUCTURE\n",
                                          "Before DATAFIELDARRAY\n", "Before SHAREDMEM\n"};
    if (o.TGT_MODE >= 0 && o.TGT_MODE <= 4) m_log.log(kDebug, kBefore[o.TGT_MODE]);
    std::size_t selected = 1;  // stays so when the XPath is not evaluated
    const bool ok =
        writeXmlAnswer(doc.get(), o, answer, error, skippedNameLog("XML"), &selected, limits.end(), &m_notice);
    if (selected == 0) {
        noticeNothingSelected(o);
        m_notice += rootElementText(doc.get(), o);
    }
    m_log.log(kDebug, ok ? "Cleanup success=1\n" : "Cleanup success=0\n");
    return ok;
}

}  // namespace feedreader
