#pragma once
// libxml2 documents as the XML and HTML readers use them. Parsing never
// substitutes entities, loads a DTD or touches the network; whitespace-only
// text between elements is dropped. Texts are gathered by our own walk, which
// leaves entity references out, so no declared entity can expand a document.
//
// The parse keeps the attribute bound of MarkupBound.h: the parser is given no
// more text once one start tag has gathered more attributes than the bound,
// nor once the read has ended (ReadEnd.h), whose reason it then gives;
// an element past the bound is never built; a DTD's attribute list past it
// stops the parse; and a declared entity's text, which the parser reads as
// markup where it is referenced, is parsed the same bounded way when it is
// declared.

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/MarkupBound.h"
#include "common/ReadEnd.h"

namespace feedreader {

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

// Parses XML text; null with the parser's reason ("line 3: ...") on failure,
// "an element holds more than 4096 attributes", or why the read ended.
XmlDocument parseXml(std::string_view text, std::string& reason, const ReadEnd& end = {});

// Parses an HTML page (read as UTF-8); never fails on markup errors, but
// refuses a page with too many attributes in one tag as parseXml does.
XmlDocument parseHtml(std::string_view text, std::string& reason, const ReadEnd& end = {});

// The text content of a node: its text and CDATA descendants in document
// order (an attribute's value, a namespace node's URI). Stops after `limit`
// bytes.
std::string nodeText(const xmlNode* node, std::size_t limit = std::string::npos);

// The node's markup as the document would write it.
std::string nodeMarkup(xmlDoc* doc, xmlNode* node);

// The node's name, empty for nodes without one (a document, a namespace).
std::string_view nodeName(const xmlNode* node);

// True for the nodes XPath may return that are no real xmlNode (namespaces).
inline bool isNamespaceNode(const xmlNode* node) { return node->type == XML_NAMESPACE_DECL; }

// Payload documents (fields named by a "name" attribute, texts in "value"
// elements) rewritten as plain XML under a "payload" root. Null with a
// reason when a field has no name or one that is no element name.
XmlDocument payloadToXml(const xmlDoc* source, std::string& error);

}  // namespace feedreader
