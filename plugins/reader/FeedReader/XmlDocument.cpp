/*
 * Parses XML and HTML text into libxml2 trees, reads text, markup and names back out of nodes, and
 * rebuilds a payload/field/value tree as a plain XML document. Both parsers refuse text over
 * INT_MAX bytes, empty text, or a tag with too many attributes before libxml sees it. On failure
 * the reason carries libxml's last error with its line. The last error is reset before each parse
 * so that the message comes from that parse. payloadToXml makes each field an element named by its
 * name attribute, and each value the text of the element it sits in.
 */
#include "XmlDocument.h"

#include <libxml/xmlerror.h>

#include <climits>

#include "MarkupScan.h"

namespace feedreader {

namespace {

// Gives "line N: message" with trailing line breaks cut, or the fallback when libxml recorded no
// error or one without a message.
std::string lastErrorText(const char* fallback) {
    const xmlError* e = xmlGetLastError();
    if (!e || !e->message) return fallback;
    std::string text = e->message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return "line " + std::to_string(e->line) + ": " + text;
}

// libxml takes the length as an int, so a longer text would not survive the casts in parseXml and
// parseHtml.
bool tooLarge(std::string_view text, std::string& reason) {
    if (text.size() <= static_cast<std::size_t>(INT_MAX)) return false;
    reason = "the document is too large";
    return true;
}

// The count runs over the raw text, so an oversized tag is refused before any tree is built.
bool tooManyAttributes(std::string_view text, bool html, std::string& reason) {
    if (mostAttributesInOneTag(text, html) <= kMaxAttributesPerElement) return false;
    reason = "an element holds more than " + std::to_string(kMaxAttributesPerElement) + " attributes";
    return true;
}

}  // namespace

XmlDocument parseXml(std::string_view text, std::string& reason) {
    if (tooLarge(text, reason)) return nullptr;
    if (text.empty()) {
        reason = "the document is empty";
        return nullptr;
    }
    if (tooManyAttributes(text, false, reason)) return nullptr;
    xmlResetLastError();
    // NONET keeps libxml off the network, and NOBLANKS drops ignorable whitespace-only text.
    // NOERROR and NOWARNING silence libxml's own output; the reason comes from lastErrorText
    // instead.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    XmlDocument doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, options));
    if (!doc) reason = lastErrorText("the document is no XML");
    return doc;
}

XmlDocument parseHtml(std::string_view text, std::string& reason) {
    if (tooLarge(text, reason)) return nullptr;
    if (text.empty()) {
        reason = "the page is empty";
        return nullptr;
    }
    if (tooManyAttributes(text, true, reason)) return nullptr;
    xmlResetLastError();
    // RECOVER lets the HTML parser build a tree from broken markup rather than fail, and the bytes
    // are read as UTF-8.
    const int options =
        HTML_PARSE_NONET | HTML_PARSE_NOBLANKS | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
    XmlDocument doc(htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
    if (!doc) reason = lastErrorText("the page cannot be parsed");
    return doc;
}

// A namespace node gives its href, and a text, CDATA, comment or PI node gives its content. An
// entity reference gives nothing. Any other node gives the text and CDATA of its subtree in
// document order, so <a>x<b>y</b>z</a> gives "xyz". Every result is cut to limit bytes.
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
            // The walk stops once limit is reached, so a huge subtree is never copied whole: with
            // limit 3, "ab" then "cd" gives "abcd", cut to "abc".
            if (out.size() >= limit) return out.substr(0, limit);
        }
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling. Reaching node itself ends the
        // walk, so it never leaves node's subtree.
        while (!n->next) {
            n = n->parent;
            if (!n || n == node) return out;
        }
        n = n->next;
    }
    return out;
}

std::string nodeMarkup(xmlDoc* doc, xmlNode* node) {
    if (isNamespaceNode(node)) return nodeText(node);
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
    if (!buffer) return {};
    // For a document node, each top-level child is dumped in turn into the same buffer.
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE) {
        for (xmlNode* child = node->children; child; child = child->next) xmlNodeDump(buffer.get(), doc, child, 0, 0);
    } else {
        xmlNodeDump(buffer.get(), doc, node, 0, 0);
    }
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

std::string_view nodeName(const xmlNode* node) {
    if (isNamespaceNode(node) || !node->name || node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
        return {};
    return reinterpret_cast<const char*>(node->name);
}

namespace {

bool isNamed(const xmlNode* node, const char* name) {
    // Only elements without a namespace match, so a prefixed value or field element is ignored.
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

// Recurses through the source: payload passes its children into the same target, field adds a
// named element, value sets text, and any other element is skipped with its subtree. The first
// false stops the whole conversion, with the reason appended to error.
bool convertPayloadElement(xmlDoc* doc, const xmlNode* source, xmlNode* target, std::string& error) {
    if (isNamed(source, "value")) {
        // The text replaces whatever the target held, elements included.
        xmlNode* old = target->children;
        // Each old child is unlinked before it is freed, so target's child list never points at a
        // freed node.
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
        // The name must pass xmlValidateName (0 means valid) and hold no NUL, since c_str() would
        // cut it there; "1st", for example, fails.
        if (xmlValidateName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) != 0 ||
            name.find('\0') != std::string::npos) {
            // The name in the message is cut to 80 bytes.
            error += "Error\nThe payload field name \"" + name.substr(0, 80) + "\" is no element name.\n";
            return false;
        }
        into = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
        xmlAddChild(target, into);
    } else if (!isNamed(source, "payload")) {
        return true;
    }
    // Only element children are converted; text between them in the source is dropped.
    for (const xmlNode* child = source->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && !convertPayloadElement(doc, child, into, error)) return false;
    return true;
}

}  // namespace

XmlDocument payloadToXml(const xmlDoc* source, std::string& error) {
    // The new document's root is always named payload, whatever the source root is called.
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root =
        doc ? xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("payload"), nullptr) : nullptr;
    if (!root) {
        error += "ERROR: QDXToXml(): Failed to create the XML Document.\n";
        return nullptr;
    }
    xmlDocSetRootElement(doc.get(), root);
    const xmlNode* sourceRoot = xmlDocGetRootElement(source);
    // A source without a root gives an empty payload root. A failed conversion drops the partly
    // built document.
    if (sourceRoot && !convertPayloadElement(doc.get(), sourceRoot, root, error)) return nullptr;
    return doc;
}

}  // namespace feedreader
