/*
 * Opens an xlsx archive with libzip, from a path or from a byte buffer, and streams one part at a
 * time through libxml2's text reader. XlsxPackage::openPart finds the part by name, trying an
 * exact match and then a case-blind one, and checks the size the archive records against the cap.
 * It then opens the entry and hands XlsxPartReader::readChunk to xmlReaderForIO, so the parser
 * pulls inflated bytes on demand. Failures come from the zip read, the parser's structured
 * handler, or content checks through fail, and advance merges them into one message in which a
 * read failure comes first. resolvePartName and relationshipsPartOf turn relationship targets and
 * part names into archive entry names.
 */
#include "XlsxPackage.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace feedreader {

namespace {

// Falls back to a fixed text when libzip has no message for the error.
std::string zipReason(zip_error_t* e) {
    const char* text = zip_error_strerror(e);
    return text ? text : "unknown archive error";
}

// The archive's own verdict, worded for someone who picked the wrong file.
std::string openFailure(zip_error_t* e) {
    if (zip_error_code_zip(e) == ZIP_ER_NOZIP) return "the file is no xlsx workbook (not a zip archive)";
    if (zip_error_code_zip(e) == ZIP_ER_INCONS) return "the file is no xlsx workbook (a damaged zip archive)";
    return "cannot open the workbook: " + zipReason(e);
}

void structuredError(void* context, xmlErrorPtr e) {
    auto* reader = static_cast<XlsxPartReader*>(context);
    if (!e || e->level < XML_ERR_ERROR) return;
    std::string text = e->message ? e->message : "malformed XML";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    reader->fail("line " + std::to_string(e->line) + ": " + text);
}

}  // namespace

// ---- XlsxPartReader --------------------------------------------------------

XlsxPartReader::~XlsxPartReader() {
    // Freed in the reverse of the order openPart creates them: the XML reader, which pulls from
    // m_file through readChunk, goes before the entry.
    if (m_reader) xmlFreeTextReader(m_reader);
    if (m_file) zip_fclose(m_file);
}

// Input callback of xmlReaderForIO. It fills up to length bytes from the inflated entry and
// returns the count, 0 at the entry's end and -1 to stop the parser. Once an I/O error is
// recorded, every later call fails at once. The cap is checked on the bytes actually inflated,
// whatever size was recorded. With m_cap 1000, reads of 600 and then 500 bring m_read to 1100, so
// the second call returns -1.
int XlsxPartReader::readChunk(void* context, char* buffer, int length) {
    auto* self = static_cast<XlsxPartReader*>(context);
    if (!self->m_ioError.empty() || length <= 0) return -1;
    const zip_int64_t n = zip_fread(self->m_file, buffer, static_cast<zip_uint64_t>(length));
    if (n < 0) {
        self->m_ioError = "cannot inflate: " + zipReason(zip_file_get_error(self->m_file));
        return -1;
    }
    self->m_read += static_cast<std::uint64_t>(n);
    if (self->m_read > self->m_cap) {
        self->m_ioError = "larger than " + std::to_string(self->m_cap) + " bytes";
        return -1;
    }
    return static_cast<int>(n);
}

// Builds m_error only once. When a read error was recorded, that error explains the failure
// instead of the parser's reaction to it.
bool XlsxPartReader::fail(const std::string& reason) {
    // The first reason is the one that explains; later ones follow from it.
    if (m_xmlError.empty()) m_xmlError = reason;
    if (m_error.empty()) m_error = "malformed part " + m_part + ": " + (m_ioError.empty() ? reason : m_ioError);
    return false;
}

// Turns the result of xmlTextReaderRead or xmlTextReaderNext into a yes or no step: 1 is a node, 0
// is the end and a negative value is an error. An earlier failure keeps the walk stopped, and a
// read error beats the parse error it caused. A negative code with no reason from the handler
// still fails, with a generic one.
bool XlsxPartReader::advance(int rc) {
    if (!m_error.empty()) return false;
    if (!m_ioError.empty()) {
        m_error = "malformed part " + m_part + ": " + m_ioError;
        return false;
    }
    if (rc < 0) {
        fail(m_xmlError.empty() ? "malformed XML" : m_xmlError);
        return false;
    }
    // The document's end is not a failure, so m_error stays empty and failed() stays false.
    if (rc == 0) return false;
    // Workbook parts never carry a DTD; one is refused before it declares anything.
    if (xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_DOCUMENT_TYPE ||
        xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_ENTITY_REFERENCE) {
        fail("line " + std::to_string(xmlTextReaderGetParserLineNumber(m_reader)) +
             ": a document type declaration is not allowed");
        return false;
    }
    return true;
}

// Both give false when there is no parser, as for a reader that openPart never set up.
bool XlsxPartReader::next() { return m_reader && advance(xmlTextReaderRead(m_reader)); }

bool XlsxPartReader::skip() { return m_reader && advance(xmlTextReaderNext(m_reader)); }

bool XlsxPartReader::isStart() const { return xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_ELEMENT; }

bool XlsxPartReader::isEnd() const { return xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_END_ELEMENT; }

bool XlsxPartReader::isEmptyElement() const { return xmlTextReaderIsEmptyElement(m_reader) == 1; }

int XlsxPartReader::depth() const { return xmlTextReaderDepth(m_reader); }

// An empty view when the node has no name.
std::string_view XlsxPartReader::localName() const {
    const xmlChar* name = xmlTextReaderConstLocalName(m_reader);
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

// A null namespace asks for an attribute without one, so a prefixed r:id is not found here.
// libxml2 returns an allocated copy, which is freed once value holds its text.
bool XlsxPartReader::attribute(const char* name, std::string& value) const {
    xmlChar* v = xmlTextReaderGetAttributeNs(m_reader, reinterpret_cast<const xmlChar*>(name), nullptr);
    if (!v) {
        value.clear();
        return false;
    }
    value = reinterpret_cast<const char*>(v);
    xmlFree(v);
    return true;
}

// Walks the current element's attributes and takes the first one whose local name matches and
// whose namespace URI is non-empty, skipping xmlns declarations. Moving back to the element
// afterwards is needed so that depth, localName and next act on the element again and not on an
// attribute node.
bool XlsxPartReader::namespacedAttribute(const char* name, std::string& value) const {
    value.clear();
    bool found = false;
    if (xmlTextReaderMoveToFirstAttribute(m_reader) != 1) return false;
    do {
        const xmlChar* local = xmlTextReaderConstLocalName(m_reader);
        const xmlChar* ns = xmlTextReaderConstNamespaceUri(m_reader);
        if (local && ns && *ns && std::strcmp(reinterpret_cast<const char*>(local), name) == 0 &&
            xmlTextReaderIsNamespaceDecl(m_reader) != 1) {
            const xmlChar* v = xmlTextReaderConstValue(m_reader);
            value = v ? reinterpret_cast<const char*>(v) : "";
            found = true;
            break;
        }
    } while (xmlTextReaderMoveToNextAttribute(m_reader) == 1);
    xmlTextReaderMoveToElement(m_reader);
    return found;
}

// Joins every text, CDATA and white-space node below the element, including those inside nested
// elements, until the end tag at the starting depth. An empty element gives an empty text at once.
// Running out of nodes before that end tag fails the walk, with a reason added unless one is
// already set.
bool XlsxPartReader::readText(std::string& out) {
    out.clear();
    if (isEmptyElement()) return true;
    const int start = depth();
    while (next()) {
        const int type = xmlTextReaderNodeType(m_reader);
        if (type == XML_READER_TYPE_END_ELEMENT && depth() == start) return true;
        if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
            type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE) {
            if (const xmlChar* v = xmlTextReaderConstValue(m_reader)) out += reinterpret_cast<const char*>(v);
        }
    }
    if (!failed()) fail("an element ends with the document");
    return false;
}

// ---- XlsxPackage -----------------------------------------------------------

XlsxPackage::~XlsxPackage() {
    if (m_archive) zip_discard(m_archive);
}

// stat comes first so that a missing path reports the system's reason, and a directory or device
// is refused before libzip sees it.
bool XlsxPackage::openFile(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = std::string("cannot open the workbook: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "cannot open the workbook: not a regular file";
        return false;
    }
    zip_error_t e;
    zip_error_init(&e);
    // Start 0 and length -1 take the whole file.
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &e);
    if (source) {
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &e);
        // On success the archive owns the source; only a failed open leaves it to be freed here.
        if (!m_archive) zip_source_free(source);
    }
    if (!m_archive) error = openFailure(&e);
    zip_error_fini(&e);
    return m_archive != nullptr;
}

bool XlsxPackage::openMemory(std::string_view bytes, std::string& error) {
    zip_error_t e;
    zip_error_init(&e);
    // The last argument 0 tells libzip not to free the buffer, so the caller keeps owning the
    // bytes.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
    if (source) {
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &e);
        if (!m_archive) zip_source_free(source);
    }
    if (!m_archive) error = openFailure(&e);
    zip_error_fini(&e);
    return m_archive != nullptr;
}

long long XlsxPackage::locate(const std::string& part) const {
    // An unopened archive or an empty name gives -1, the same as a missing part, so has and
    // openPart treat all three alike.
    if (!m_archive || part.empty()) return -1;
    zip_int64_t index = zip_name_locate(m_archive, part.c_str(), 0);
    // Part names compare case-blind in the package format.
    if (index < 0) index = zip_name_locate(m_archive, part.c_str(), ZIP_FL_NOCASE);
    return index;
}

bool XlsxPackage::has(const std::string& part) const { return locate(part) >= 0; }

bool XlsxPackage::openPart(const std::string& part, std::uint64_t maxBytes, XlsxPartReader& reader,
                           std::string& error) {
    // When the archive records a size, it is checked before anything is inflated, and readChunk
    // enforces the same cap on the bytes actually produced. The reader's own address becomes the
    // callback context, so it must stay where it is while the parser lives.
    const long long index = locate(part);
    if (index < 0) {
        error = "the workbook has no part " + part;
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        error = "malformed part " + part + ": " + zipReason(zip_get_error(m_archive));
        return false;
    }
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maxBytes) {
        error = "malformed part " + part + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    reader.m_file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!reader.m_file) {
        error = "malformed part " + part + ": " + zipReason(zip_get_error(m_archive));
        return false;
    }
    reader.m_part = part;
    reader.m_cap = maxBytes;
    // No network, no DTD loading, no entity substitution; libxml2's own
    // limits on names, text nodes and nesting stay on (no XML_PARSE_HUGE).
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    reader.m_reader = xmlReaderForIO(XlsxPartReader::readChunk, nullptr, &reader, nullptr, nullptr, options);
    if (!reader.m_reader) {
        error = "malformed part " + part + ": cannot start the XML parser";
        return false;
    }
    // Only from here on do parser errors reach fail with their line number.
    xmlTextReaderSetStructuredErrorHandler(reader.m_reader, structuredError, &reader);
    return true;
}

// ---- part names ------------------------------------------------------------

std::string resolvePartName(std::string_view sourcePart, std::string_view target) {
    // A leading '/' makes the target absolute; otherwise it is joined to the source part's folder.
    // Empty and "." segments are dropped, and ".." removes the last segment. For source
    // "xl/workbook.xml", target "../customXml/item1.xml" gives "customXml/item1.xml", while
    // "../../a.xml" climbs past the root and gives an empty name.
    if (target.empty()) return {};
    std::string joined;
    if (target.front() == '/') {
        joined = std::string(target.substr(1));
    } else {
        const std::size_t slash = sourcePart.rfind('/');
        joined = (slash == std::string_view::npos ? std::string() : std::string(sourcePart.substr(0, slash + 1))) +
                 std::string(target);
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The <= makes the segment after the final '/' count too; a trailing '/' yields one empty
    // segment, which is dropped.
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string segment = joined.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty()) return {};
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& s : segments) out += (out.empty() ? "" : "/") + s;
    return out;
}

std::string relationshipsPartOf(std::string_view part) {
    // The empty part, meaning the package itself, gives "_rels/.rels", the package's root
    // relationships.
    const std::size_t slash = part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(name) + ".rels";
}

}  // namespace feedreader
