/*
 * Parses XML and HTML text into libxml2 documents under a markup bound and a read end, and gives
 * node texts, markup and names for the readers. BoundedParse owns one parse: its read callback
 * feeds the text piece by piece, and its SAX handlers ask the MarkupBound before handing each
 * element, declared attribute list or entity on to libxml2's default SAX2 handlers. A refusal or
 * the read's end stops the parser, and the parse then gives no document, with the bound's reason.
 * payloadToXml rebuilds a payload document of field and value elements as plain named elements
 * under a new "payload" root.
 */
#include "markup/XmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "fontisbase/SecretPolicy.h"

namespace feedreader {

namespace {

// Deleter for the parser context, so the context is freed on every return from parseXml and
// parseHtml; the document the read returns is owned by XmlDocument and outlives it.
struct ParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// One parse of a text, handed to the parser piece by piece as it asks, within
// the bounds of MarkupBound.h and until the read ends. A declared entity's
// text gets a parse of its own inside it (over the same work), whose refusal
// refuses the document.
class BoundedParse {
public:
    BoundedParse(std::string_view text, MarkupWork& work, const ReadEnd& end)
        : m_text(text), m_work(work), m_bound(work), m_end(end) {}

    // Swaps in the bounded SAX handlers for element starts and ends, attribute-list and entity
    // declarations; all other handlers stay libxml2's defaults.
    XmlDocument parseXml(int options) {
        std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(xmlNewParserCtxt());
        if (!ctxt) return nullptr;
        xmlSAXHandler* sax = ctxt->sax;
        sax->startElementNs = startElementNs;
        sax->endElementNs = endElementNs;
        sax->attributeDecl = attributeDecl;
        sax->entityDecl = entityDecl;
        return run(ctxt.get(),
                   [&] { return xmlCtxtReadIO(ctxt.get(), read, nullptr, this, nullptr, nullptr, options); });
    }

    // The HTML parser reports start tags through the SAX1 startElement handler, so only that
    // handler is bounded; the text is decoded as UTF-8 whatever the page declares.
    XmlDocument parseHtml(int options) {
        std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(htmlNewParserCtxt());
        if (!ctxt) return nullptr;
        ctxt->sax->startElement = startElement;
        return run(ctxt.get(),
                   [&] { return htmlCtxtReadIO(ctxt.get(), read, nullptr, this, nullptr, "UTF-8", options); });
    }

    bool refused() const { return m_bound.refused(); }

    // The parser's reason for a failed parse ("line 3: ..."), or the bound's.
    std::string reason(const char* fallback) const {
        // The bound's reason comes before the parser's message, since a stopped parser also leaves
        // an error of its own.
        if (refused()) return m_bound.reason();
        if (m_message.empty()) return fallback;
        return "line " + std::to_string(m_line) + ": " + m_message;
    }

private:
    template <typename Parse>
    XmlDocument run(xmlParserCtxt* ctxt, Parse parse) {
        m_ctxt = ctxt;
        // Every context of this parse, one an entity's reference makes included, carries it here.
        ctxt->_private = this;
        XmlDocument doc(parse());
        // Kept even when a document comes back, but reason() is used only when the parse gives
        // none; trailing line breaks are cut so the text fits after "line N: ".
        if (ctxt->lastError.message) {
            m_message = ctxt->lastError.message;
            while (!m_message.empty() && (m_message.back() == '\n' || m_message.back() == '\r')) m_message.pop_back();
            m_line = ctxt->lastError.line;
        }
        // A refused parse gives no document even where libxml2 built part of one, so the caller
        // reads the bound's reason.
        if (refused()) doc.reset();
        return doc;
    }

    // Recovers the parse from the context's _private, which run sets; the SAX callbacks get only
    // the context.
    static BoundedParse& of(void* ctx) {
        return *static_cast<BoundedParse*>(static_cast<xmlParserCtxt*>(ctx)->_private);
    }

    // Stops the parser that called back once the bound has refused.
    static bool heed(void* ctx, bool admitted) {
        if (!admitted) xmlStopParser(static_cast<xmlParserCtxt*>(ctx));
        return admitted;
    }

    // The parser asks for more text, a few kilobytes at a time. A start tag
    // that has gathered past the bound gets none, and nor does a parse whose
    // read has ended: the parser stops where it is.
    static int read(void* self, char* buffer, int length) {
        // Here `self` is the BoundedParse passed to the read call, not a context; m_ctxt gives the
        // bound the context it judges.
        BoundedParse& p = *static_cast<BoundedParse*>(self);
        if (p.m_end.reached()) p.m_bound.refuse(p.m_end.reason());
        if (!p.m_bound.mayFeed(p.m_ctxt)) return 0;
        // A negative length is taken as 0; at the text's end n is 0, which the parser takes as the
        // end of input. E.g. 10000 bytes with 4096 asked each time: 4096, 4096, 1808, then 0.
        const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), p.m_text.size() - p.m_at);
        std::memcpy(buffer, p.m_text.data() + p.m_at, n);
        p.m_at += n;
        p.m_bound.fed(n);
        return static_cast<int>(n);
    }

    static void startElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                               int namespaces, const xmlChar** namespaceList, int attributes, int defaulted,
                               const xmlChar** attributeList) {
        const auto* ctxt = static_cast<const xmlParserCtxt*>(ctx);
        // When refused, the default handler is not called, so the element is never built.
        if (!heed(ctx, of(ctx).m_bound.admitElement(ctxt, namespaces, attributes, attributeList))) return;
        xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaces, namespaceList, attributes, defaulted,
                              attributeList);
    }

    static void endElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
        of(ctx).m_bound.endElement();
        xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    }

    static void startElement(void* ctx, const xmlChar* name, const xmlChar** attributeList) {
        std::size_t attributes = 0;
        // The list alternates names and values and ends at a null name, so stepping by two counts
        // pairs: {"id","x","class","y",null} gives 2.
        if (attributeList)
            while (attributeList[2 * attributes]) ++attributes;
        if (!heed(ctx, of(ctx).m_bound.admitElement(attributes))) return;
        xmlSAX2StartElement(ctx, name, attributeList);
    }

    // A DTD's attribute list: its defaults join every element of that name.
    static void attributeDecl(void* ctx, const xmlChar* element, const xmlChar* name, int type, int def,
                              const xmlChar* defaultValue, xmlEnumeration* tree) {
        BoundedParse& p = of(ctx);
        // The first declaration for an element name creates its count at 0, so the first call
        // passes 1; counts grow per element name over the whole DTD.
        std::size_t& declared = p.m_declared[reinterpret_cast<const char*>(element)];
        if (!heed(ctx, p.m_bound.admitDeclaredAttributes(++declared))) {
            // The enumeration is not handed on to the default handler, so it is freed here.
            xmlFreeEnumeration(tree);
            return;
        }
        xmlSAX2AttributeDecl(ctx, element, name, type, def, defaultValue, tree);
    }

    // An internal entity's text is parsed as markup where it is referenced,
    // by a parser this one cannot feed: it is parsed here first, bounded.
    static void entityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                           xmlChar* content) {
        // The entity is declared first, so it exists whether or not its text is parsed below.
        xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
        // Only a text holding '<' can hold a start tag.
        if (type != XML_INTERNAL_GENERAL_ENTITY || !content ||
            !std::strchr(reinterpret_cast<const char*>(content), '<'))
            return;
        BoundedParse& p = of(ctx);
        // Wrapping the text in one element lets content with several top-level parts, or text
        // beside elements, parse as a single document.
        const std::string element = "<e>" + std::string(reinterpret_cast<const char*>(content)) + "</e>";
        BoundedParse entity(element, p.m_work, p.m_end);
        // Recovery lets a malformed entity text still be walked as far as it goes; its document is
        // dropped at once, and only a refusal counts.
        entity.parseXml(XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_RECOVER);
        if (entity.refused()) heed(ctx, p.m_bound.refuse(entity.m_bound.reason()));
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    MarkupWork& m_work;
    MarkupBound m_bound;
    const ReadEnd m_end;
    xmlParserCtxt* m_ctxt = nullptr;
    std::unordered_map<std::string, std::size_t> m_declared;
    std::string m_message;
    int m_line = 0;
};

bool tooLarge(std::string_view text, std::string& reason) {
    // Texts longer than INT_MAX bytes fail before any parse is set up.
    if (text.size() <= static_cast<std::size_t>(INT_MAX)) return false;
    reason = "the document is too large";
    return true;
}

}  // namespace

XmlDocument parseXml(std::string_view text, std::string& reason, const ReadEnd& end) {
    if (tooLarge(text, reason)) return nullptr;
    if (text.empty()) {
        reason = "the document is empty";
        return nullptr;
    }
    MarkupWork work;
    BoundedParse parse(text, work, end);
    // Without recovery, malformed XML gives no document and reason() reports the parser's message.
    XmlDocument doc = parse.parseXml(XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) reason = parse.reason("the document is no XML");
    return doc;
}

XmlDocument parseHtml(std::string_view text, std::string& reason, const ReadEnd& end) {
    if (tooLarge(text, reason)) return nullptr;
    if (text.empty()) {
        reason = "the page is empty";
        return nullptr;
    }
    MarkupWork work;
    BoundedParse parse(text, work, end);
    XmlDocument doc = parse.parseHtml(HTML_PARSE_NONET | HTML_PARSE_NOBLANKS | HTML_PARSE_NOERROR |
                                      HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER);
    if (!doc) reason = parse.reason("the page cannot be parsed");
    return doc;
}

// Namespace nodes and the text-like nodes give their own text, cut to `limit`; an entity reference
// gives nothing; any other node gives the text and CDATA of all its descendants in document order.
std::string nodeText(const xmlNode* node, std::size_t limit) {
    std::string out;
    if (isNamespaceNode(node)) {
        const auto* ns = reinterpret_cast<const xmlNs*>(node);
        if (ns->href) out = reinterpret_cast<const char*>(ns->href);
        return out.substr(0, limit);
    }
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_COMMENT_NODE ||
        node->type == XML_PI_NODE) {
        if (node->content) out = reinterpret_cast<const char*>(node->content);
        return out.substr(0, limit);
    }
    if (node->type == XML_ENTITY_REF_NODE) return out;
    // An iterative walk: pages may nest deeper than the stack should go.
    const xmlNode* n = node->children;
    while (n) {
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content) {
            out += reinterpret_cast<const char*>(n->content);
            // The limit is checked after each piece is added, so a piece is cut: pieces "ab" and
            // "cdef" with limit 5 give "abcde".
            if (out.size() >= limit) return out.substr(0, limit);
        }
        // Only elements are descended into, so text held under other node types is not gathered.
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        while (!n->next) {
            n = n->parent;
            // Climbing stops at `node` itself, so the walk never leaves its subtree.
            if (!n || n == node) return out;
        }
        n = n->next;
    }
    return out;
}

// The markup of a node, dumped with no indentation; a document node gives its children one after
// another; an empty string when no buffer can be made.
std::string nodeMarkup(xmlDoc* doc, xmlNode* node) {
    if (isNamespaceNode(node)) return nodeText(node);
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
    if (!buffer) return {};
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE) {
        for (xmlNode* child = node->children; child; child = child->next) xmlNodeDump(buffer.get(), doc, child, 0, 0);
    } else {
        xmlNodeDump(buffer.get(), doc, node, 0, 0);
    }
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

// Namespace nodes, document nodes and nameless nodes have no name and give an empty view.
std::string_view nodeName(const xmlNode* node) {
    if (isNamespaceNode(node) || !node->name || node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
        return {};
    return reinterpret_cast<const char*>(node->name);
}

namespace {

bool isNamed(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && !node->ns && nodeName(node) == name;
}

// An element's own (unprefixed) attribute as text, or nothing.
bool attributeText(const xmlNode* element, const char* name, std::string& out) {
    for (const xmlAttr* a = element->properties; a; a = a->next)
        if (!a->ns && a->name && std::string_view(reinterpret_cast<const char*>(a->name)) == name) {
            out = nodeText(reinterpret_cast<const xmlNode*>(a));
            return true;
        }
    return false;
}

// Walks a payload tree into `target`: payload elements pass their children on to the same target,
// field elements add a child element named by their name attribute, and any other element is
// passed over with all it holds. A value element clears the target, so a field before a value in
// the same element is lost, while one after it is kept beside the text.
bool convertPayloadElement(xmlDoc* doc, const xmlNode* source, xmlNode* target, std::string& error) {
    if (isNamed(source, "value")) {
        // The text replaces whatever the target held, elements included.
        xmlNode* old = target->children;
        while (old) {
            xmlNode* next = old->next;
            xmlUnlinkNode(old);
            xmlFreeNode(old);
            old = next;
        }
        const std::string text = nodeText(source);
        xmlAddChild(target, xmlNewDocTextLen(doc, reinterpret_cast<const xmlChar*>(text.data()),
                                             static_cast<int>(text.size())));
        return true;
    }
    xmlNode* into = target;
    if (isNamed(source, "field")) {
        std::string name;
        if (!attributeText(source, "name", name)) {
            error += "Error\nA payload field has no name.\n";
            return false;
        }
        // A name that fails libxml2's name check, such as one beginning with a digit, fails the
        // whole conversion.
        if (xmlValidateName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) != 0 ||
            name.find('\0') != std::string::npos) {
            error += "Error\nThe payload field name \"" + fontis::hiddenFirst(name, 80) + "\" is no element name.\n";
            return false;
        }
        into = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
        xmlAddChild(target, into);
    } else if (!isNamed(source, "payload")) {
        return true;
    }
    for (const xmlNode* child = source->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && !convertPayloadElement(doc, child, into, error)) return false;
    return true;
}

}  // namespace

// A source with no root element gives an empty payload document; a failure anywhere gives null
// with the reason added to `error`.
XmlDocument payloadToXml(const xmlDoc* source, std::string& error) {
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root =
        doc ? xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("payload"), nullptr) : nullptr;
    if (!root) {
        error += "ERROR: QDXToXml(): Failed to create the XML Document.\n";
        return nullptr;
    }
    xmlDocSetRootElement(doc.get(), root);
    const xmlNode* sourceRoot = xmlDocGetRootElement(source);
    // The source root goes through the same walk, so a root that is neither payload, field nor
    // value leaves the payload root empty.
    if (sourceRoot && !convertPayloadElement(doc.get(), sourceRoot, root, error)) return nullptr;
    return doc;
}

}  // namespace feedreader
