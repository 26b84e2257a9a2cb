#pragma once
// The zip side of an xlsx workbook: the archive opened from a file or from
// memory, part names resolved the way relationship targets name them, and a
// streaming XML reader over one part that inflates it piece by piece and fails
// once the part grows past its cap, whatever size the archive claims.

#include <libxml/xmlreader.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace feedreader {

// A node-by-node reader over one XML part. Every failure (the XML's own, a
// read error, the size cap, a DTD) ends the walk with a reason in error().
class XlsxPartReader {
public:
    XlsxPartReader() = default;
    ~XlsxPartReader();
    XlsxPartReader(const XlsxPartReader&) = delete;
    XlsxPartReader& operator=(const XlsxPartReader&) = delete;

    // Moves to the next node in document order; false at the end or on failure.
    bool next();
    // Moves past the current element's subtree to what follows it.
    bool skip();
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    // Fails the walk with a reason about the content ("cell B3: ..."); false.
    bool fail(const std::string& reason);

    bool isStart() const;  // an element's start (or an empty element)
    bool isEnd() const;
    bool isEmptyElement() const;
    int depth() const;
    std::string_view localName() const;
    // An attribute without a namespace; empty when absent.
    bool attribute(const char* name, std::string& value) const;
    // An attribute with the local name in any namespace (r:id).
    bool namespacedAttribute(const char* name, std::string& value) const;
    // The text content of the current element up to its end (text, CDATA and
    // white space), leaving the reader at the element's end.
    bool readText(std::string& out);

private:
    friend class XlsxPackage;
    static int readChunk(void* context, char* buffer, int length);
    bool advance(int rc);

    std::string m_part;
    zip_file* m_file = nullptr;
    xmlTextReaderPtr m_reader = nullptr;
    std::uint64_t m_cap = 0;
    std::uint64_t m_read = 0;
    std::string m_ioError;   // from reading the archive, takes precedence
    std::string m_xmlError;  // the first message of the XML parser
    int m_xmlLine = 0;
    std::string m_error;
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
    // Opens a part (a name inside the archive, no leading "/") for reading.
    bool openPart(const std::string& part, std::uint64_t maxBytes, XlsxPartReader& reader, std::string& error);

private:
    long long locate(const std::string& part) const;
    zip* m_archive = nullptr;
};

// The part a relationship target names: relative to the folder of the part
// that holds the relationship, or absolute from "/". Empty when the target
// climbs above the archive's root or is empty.
std::string resolvePartName(std::string_view sourcePart, std::string_view target);

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string relationshipsPartOf(std::string_view part);

}  // namespace feedreader
