#pragma once
// The zip side of an xlsx workbook: the archive opened from a file or from
// memory, part names resolved the way relationship targets name them, and a
// walk over one part's XML that inflates it piece by piece as the parser asks
// for more and fails once the part grows past its cap, whatever size the
// archive claims. The parser pulls its text (no push parse, which holds an
// unfinished start tag back until its end arrives and reads it all at once),
// so the attribute bound of MarkupBound.h holds while a start tag is read, as
// it does for XML and HTML documents.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/MarkupBound.h"
#include "common/ReadEnd.h"

struct zip;

namespace feedreader {

// The start of an element in a part, with its attributes as the parser hands
// them over.
class XlsxElement {
public:
    XlsxElement(std::string_view localName, int depth, int attributeCount, const unsigned char** attributes)
        : localName(localName), depth(depth), m_count(attributeCount), m_attributes(attributes) {}

    std::string_view localName;
    int depth;  // the root element is at 0

    // An attribute without a namespace; false (and `value` empty) when absent.
    bool attribute(const char* name, std::string& value) const;
    // An attribute with the local name in any namespace (r:id).
    bool namespacedAttribute(const char* name, std::string& value) const;

private:
    bool find(const char* name, bool namespaced, std::string& value) const;
    int m_count;
    const unsigned char** m_attributes;
};

// What a walk over one part hands its reading: every element's start and end
// and the text (text, CDATA and white space) in between, in document order.
class XlsxPartHandler {
public:
    virtual ~XlsxPartHandler() = default;
    virtual void start(const XlsxElement& element) = 0;
    virtual void end(int /*depth*/) {}
    virtual void text(std::string_view /*chars*/) {}

    // Ends the walk with a reason about the content ("cell B3: ..."); the
    // first reason stays.
    void fail(const std::string& reason) {
        if (m_failure.empty()) m_failure = reason;
    }
    bool failed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

private:
    std::string m_failure;
};

class XlsxPackage {
public:
    XlsxPackage() = default;
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage&) = delete;
    XlsxPackage& operator=(const XlsxPackage&) = delete;

    bool openFile(const std::string& path, std::string& error);
    // The bytes must outlive the package.
    bool openMemory(std::string_view bytes, std::string& error);

    bool has(const std::string& part) const;
    // Walks a part (a name inside the archive, no leading "/") through the
    // handler. False with the reason in `error` ("malformed part P: ...") for
    // a missing part, a part past `maxBytes`, XML the parser refuses, a
    // document type declaration, a start tag past the attribute bound, the
    // handler's own failure, or the end of the read (`end`) while it walks;
    // the first of them that happens is the reason. The parts walked through
    // one package are one document to the markup bounds.
    bool walkPart(const std::string& part, std::uint64_t maxBytes, XlsxPartHandler& handler, std::string& error,
                  const ReadEnd& end = {});

private:
    long long locate(const std::string& part) const;
    zip* m_archive = nullptr;
    MarkupWork m_work;
};

// The part a relationship target names: relative to the folder of the part
// that holds the relationship, or absolute from "/". Empty when the target
// climbs above the archive's root or is empty.
std::string resolvePartName(std::string_view sourcePart, std::string_view target);

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string relationshipsPartOf(std::string_view part);

}  // namespace feedreader
