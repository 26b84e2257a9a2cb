#pragma once
// The bound on the attributes of one start tag, kept by every markup parse of
// the reader: XML and HTML documents (XmlDocument.h) and the parts of an xlsx
// workbook (XlsxPackage.h). libxml2's parser and tree builder spend time in
// the square of the attributes of one element (each new one is checked
// against, and appended after, all before it), so every parse feeds the
// parser its text piece by piece and gives it no more once it has gathered
// more attributes for one start tag than any real element holds.

#include <libxml/parser.h>

#include <cstddef>
#include <string>

namespace feedreader {

// More attributes than this in one element (a DTD's defaults included), or
// declared for one element, refuse the document.
inline constexpr std::size_t kMaxAttributesPerElement = 4096;

// What a parse cost: the bytes handed to the parser (an entity's text
// counted again when it is parsed on its own) and the most attributes the
// parser handed over for one element. Tests read it to see the work stay
// bounded.
struct MarkupWork {
    std::size_t bytesRead = 0;
    std::size_t mostAttributes = 0;
};

// "an element holds more than 4096 attributes"
std::string tooManyAttributes();

// True once the start tag the parser is reading has gathered more attributes
// than the bound: the parser is then to be given no more text.
bool gatheredPastBound(const xmlParserCtxt* ctxt);

// Notes an element's attributes in the work; false past the bound.
bool admitAttributes(std::size_t attributes, MarkupWork& work);

}  // namespace feedreader
