#pragma once
// The bounds on attributes kept by every markup parse of the reader: XML and
// HTML documents (XmlDocument.h) and the parts of an xlsx workbook
// (XlsxPackage.h). libxml2's parser and tree builder spend time in the square
// of the attributes of one element (each new one is checked against, and
// appended after, all before it), and a namespace declaration (`xmlns:p=`)
// is an attribute to this bound: the parser checks each against all the
// declarations before it in the tag. So every parse feeds the parser its text
// piece by piece and gives it no more once it has gathered more attributes
// for one start tag than any real element holds; and as a document of many
// elements each just within that bound still costs the square for each, the
// pairs of attributes one document's elements hold in all are bounded too.
//
// The parser also looks up the namespace of every element and of every
// prefixed attribute among the declarations in scope, one by one from the
// innermost: the declarations in scope at one element are bounded, and so are
// those lookups summed over a document.

#include <libxml/parser.h>

#include <cstddef>
#include <string>
#include <vector>

namespace feedreader {

// More attributes than this in one element (its namespace declarations and
// a DTD's defaults included), or declared for one element, refuse the document.
inline constexpr std::size_t kMaxAttributesPerElement = 4096;

// The pairs of attributes within one element, summed over a document's
// elements, past which the document is refused: a few dozen elements at the
// per-element bound (about a second of the parser's work), and far more than
// a document of real elements holds within the reader's 64 MiB (an element of
// 20 attributes holds 190 pairs).
inline constexpr std::size_t kMaxAttributePairsPerDocument = std::size_t{1} << 28;

// More namespace declarations than this in scope at one element (its own and
// its ancestors') refuse the document; real documents declare a few dozen.
inline constexpr std::size_t kMaxNamespacesInScope = 4096;

// The declarations in scope, counted once for each element and once more for
// each of its prefixed attributes, summed over a document, past which the
// document is refused: about as much of the parser's work as the pairs bound,
// and more than a document of the reader's 64 MiB costs with ten declarations
// at its root (at most some 170 million, in elements as short as "<e/>").
inline constexpr std::size_t kMaxNamespaceLookupsPerDocument = std::size_t{1} << 28;

// What the parses of one document have cost so far against its bounds: the
// pairs of attributes within each element and the namespace lookups, each
// summed. A declared entity's text parsed on its own, and every part of a
// workbook read for one sheet, add to the same sums.
struct MarkupWork {
    std::size_t attributePairs = 0;
    std::size_t namespaceLookups = 0;
};

// One step of a parse as a test sees it: text handed to the parser, an
// element handed over with its attributes (namespace declarations among
// them), the attributes a DTD's list declared for one element name, or the
// namespace declarations an element's names were looked up among.
struct MarkupStep {
    std::size_t bytesFed = 0;
    std::size_t attributes = 0;
    bool declared = false;
    std::size_t namespaceLookups = 0;
};
// Called for each step of every parse, when a test has installed one (none
// is, unless a test does) to see the parser's work stay bounded.
using MarkupStepHook = void (*)(const MarkupStep&);
void setMarkupStepHook(MarkupStepHook hook);

// "an element holds more than 4096 attributes"
std::string tooManyAttributes();

// The bounds kept on one parse (an entity's text parsed on its own is
// another parse over the same work). The parse reports here what its parser
// asks for and hands over; the first bound passed refuses it, and the parse
// is then to stop.
class MarkupBound {
public:
    explicit MarkupBound(MarkupWork& work);

    // The parser was handed `bytes` of text.
    void fed(std::size_t bytes) const;

    // The parser asks for more text. False (refused) once the start tag it is
    // reading has gathered more attributes or namespace declarations than the
    // bound, or once more declarations than theirs are in scope: the parser
    // is then given no more text and stops where it is, before it has
    // compared what it has gathered.
    bool mayFeed(const xmlParserCtxt* ctxt);

    // An element the XML parser hands over: its namespace declarations and
    // its attributes (five entries each, the second the prefix). False past a
    // bound. Every element admitted is ended by endElement.
    bool admitElement(const xmlParserCtxt* ctxt, int namespaces, int attributes, const xmlChar** attributeList);
    void endElement();

    // An element of the HTML parser, which knows no namespaces.
    bool admitElement(std::size_t attributes);

    // The attributes a DTD's list has declared so far for one element name
    // (the elements of that name then carry the defaults, which admitElement
    // counts); false past the bound of one element.
    bool admitDeclaredAttributes(std::size_t declared);

    // Refuses for a reason found elsewhere (a nested parse's).
    bool refuse(const std::string& reason);

    bool refused() const { return !m_reason.empty(); }
    // Which bound refused: tooManyAttributes(), "its elements hold more than
    // 268435456 pairs of attributes in all", "more than 4096 namespace
    // declarations are in scope at one element" or "its names are looked up
    // among more than 268435456 namespace declarations in all".
    const std::string& reason() const { return m_reason; }

private:
    bool admitOwn(std::size_t attributes);

    void told(const MarkupStep& step) const;

    MarkupWork& m_work;
    const MarkupStepHook m_hook;
    // The parser's count of namespace entries (two a declaration) where each
    // open element started: the last is what is in scope before a start tag.
    std::vector<int> m_scope;
    std::string m_reason;
};

}  // namespace feedreader
