#pragma once
// The bounds on attributes kept by every markup parse of the reader: XML and
// HTML documents (XmlDocument.h) and the parts of an xlsx workbook
// (XlsxPackage.h). libxml2's parser and tree builder spend time in the square
// of the attributes of one element (each new one is checked against, and
// appended after, all before it), so every parse feeds the parser its text
// piece by piece and gives it no more once it has gathered more attributes
// for one start tag than any real element holds; and as a document of many
// elements each just within that bound still costs the square for each, the
// pairs of attributes one document's elements hold in all are bounded too.

#include <libxml/parser.h>

#include <cstddef>
#include <string>

namespace feedreader {

// More attributes than this in one element (a DTD's defaults included), or
// declared for one element, refuse the document.
inline constexpr std::size_t kMaxAttributesPerElement = 4096;

// The pairs of attributes within one element, summed over a document's
// elements, past which the document is refused: a few dozen elements at the
// per-element bound (about a second of the parser's work), and far more than
// a document of real elements holds within the reader's 64 MiB (an element of
// 20 attributes holds 190 pairs).
inline constexpr std::size_t kMaxAttributePairsPerDocument = std::size_t{1} << 28;

// What a parse cost: the bytes handed to the parser (an entity's text
// counted again when it is parsed on its own), the most attributes the
// parser handed over for one element and the pairs of attributes within
// each element, summed. Tests read it to see the work stay bounded.
struct MarkupWork {
    std::size_t bytesRead = 0;
    std::size_t mostAttributes = 0;
    std::size_t attributePairs = 0;
};

// "an element holds more than 4096 attributes"
std::string tooManyAttributes();

// Why admitAttributes refused: tooManyAttributes(), or, once the document's
// elements passed kMaxAttributePairsPerDocument, "its elements hold more than
// 268435456 pairs of attributes in all".
std::string attributeRefusal(const MarkupWork& work);

// True once the start tag the parser is reading has gathered more attributes
// than the bound: the parser is then to be given no more text.
bool gatheredPastBound(const xmlParserCtxt* ctxt);

// Notes an element's attributes in the work; false past either bound.
bool admitAttributes(std::size_t attributes, MarkupWork& work);

// Notes the attributes a DTD's list has declared so far for one element name
// (the elements of that name then carry the defaults, which admitAttributes
// counts); false past the bound of one element.
bool admitDeclaredAttributes(std::size_t declared, MarkupWork& work);

}  // namespace feedreader
