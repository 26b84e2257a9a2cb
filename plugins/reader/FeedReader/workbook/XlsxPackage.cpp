/*
 * Opens an xlsx package, a zip archive, from a file or from bytes in memory, finds its parts by
 * name (exact first, then case-blind), and streams one part at a time through a libxml2 SAX parser
 * into an XlsxPartHandler. A part is never built into a tree. Its text is inflated only as fast as
 * the parser asks for it, under a byte cap, the markup bound kept in the package's m_work, and the
 * read's end. XlsxElement hands the handler the attributes of one start tag. The part-name helpers
 * resolve relationship targets and name a part's relationships part. Call openFile or openMemory
 * before locate, has or walkPart.
 */
#include "workbook/XlsxPackage.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace feedreader {

namespace {

// If libzip gives no text for the error, a fixed wording is used instead.
std::string zipReason(zip_error_t* e) {
    const char* text = zip_error_strerror(e);
    return text ? text : "unknown archive error";
}

// The archive's own verdict, worded for someone who picked the wrong file.
std::string openFailure(zip_error_t* e) {
    // These two codes mean the file is not a workbook at all, so the message speaks to that and
    // not to the archive.
    if (zip_error_code_zip(e) == ZIP_ER_NOZIP) return "the file is no xlsx workbook (not a zip archive)";
    if (zip_error_code_zip(e) == ZIP_ER_INCONS) return "the file is no xlsx workbook (a damaged zip archive)";
    return "cannot open the workbook: " + zipReason(e);
}

// An attribute value as the parser hands it over: it writes an ampersand as
// "&#38;" (and every other reference as its character), so each "&#38;" is
// one ampersand.
std::string attributeValue(const unsigned char* begin, const unsigned char* end) {
    // One pass, left to right: "a&#38;b" becomes "a&b", and "&#38;#38;" becomes "&#38;", because
    // the text after a replaced reference is copied as it stands.
    const std::string_view raw(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    std::string value;
    value.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        if (raw.compare(at, 5, "&#38;") == 0) {
            value += '&';
            at += 5;
        } else {
            value += raw[at++];
        }
    }
    return value;
}

// Deleter that lets unique_ptr free the parser context on every return path of run().
struct ParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// One walk over a part. The parser pulls the part's text through read(),
// which inflates it as asked; its callbacks go on to the handler. The first
// reason to stop (the archive, the size cap, the attribute bound, the XML,
// the handler, the read's end) stops the parser and is the walk's reason.
class PartWalk {
public:
    PartWalk(zip_file* file, std::uint64_t cap, XlsxPartHandler& handler, MarkupWork& work, const ReadEnd& end)
        : m_file(file), m_cap(cap), m_handler(handler), m_bound(work), m_end(end) {}

    // False with the reason (without the part's name).
    bool run(std::string& reason) {
        std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(xmlNewParserCtxt());
        if (!ctxt) {
            reason = "cannot start the XML parser";
            return false;
        }
        m_ctxt = ctxt.get();
        // The static callbacks receive only the context, so _private carries the walk back to them
        // through of().
        ctxt->_private = this;
        xmlSAXHandler* sax = ctxt->sax;
        sax->startElementNs = startElementNs;
        sax->endElementNs = endElementNs;
        sax->characters = characters;
        sax->cdataBlock = characters;
        sax->ignorableWhitespace = characters;
        sax->internalSubset = internalSubset;
        sax->serror = structuredError;
        // Nothing else is built or kept: no tree, no comments, no declarations.
        sax->externalSubset = nullptr;
        sax->reference = nullptr;
        sax->comment = nullptr;
        sax->processingInstruction = nullptr;
        sax->entityDecl = nullptr;
        sax->attributeDecl = nullptr;
        sax->elementDecl = nullptr;
        sax->notationDecl = nullptr;
        sax->unparsedEntityDecl = nullptr;
        // No network, no DTD loading, no entity substitution; libxml2's own
        // limits on names, text nodes and nesting stay on (no XML_PARSE_HUGE).
        const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
        // The read callback pulls the part's bytes through this walk. Only the callbacks matter
        // here, so whatever document the call returns is freed at once.
        xmlFreeDoc(xmlCtxtReadIO(ctxt.get(), read, nullptr, this, nullptr, nullptr, options));
        // A parse that fails with no reason from a callback (for example on errors below
        // XML_ERR_ERROR, which structuredError skips) still fails, with a generic reason.
        if (m_reason.empty() && !ctxt->wellFormed) m_reason = "malformed XML";
        reason = m_reason;
        return m_reason.empty();
    }

private:
    static PartWalk& of(void* ctx) { return *static_cast<PartWalk*>(static_cast<xmlParserCtxt*>(ctx)->_private); }

    // Only the first reason is kept. Later stops, such as the premature-end error that follows a
    // refused read, still halt the parser but do not overwrite it.
    void stop(const std::string& reason) {
        if (m_reason.empty()) m_reason = reason;
        xmlStopParser(m_ctxt);
    }

    // After each handler call: its failure stops the walk.
    void heed() {
        if (m_handler.failed()) stop(m_handler.failure());
    }

    // A return of 0 ends the input and -1 reports an error. The checks run in order: an earlier
    // stop, then the read's end, then the markup bound, then the inflate itself.
    static int read(void* self, char* buffer, int length) {
        PartWalk& w = *static_cast<PartWalk*>(self);
        if (!w.m_reason.empty() || length <= 0) return 0;
        if (w.m_end.reached()) {
            w.m_reason = w.m_end.reason();
            return 0;
        }
        // A start tag that has gathered past the bound gets no more text: the
        // parser stops where it is.
        if (!w.m_bound.mayFeed(w.m_ctxt)) {
            w.m_reason = w.m_bound.reason();
            return 0;
        }
        // Inflates up to length bytes of the part.
        const zip_int64_t n = zip_fread(w.m_file, buffer, static_cast<zip_uint64_t>(length));
        if (n < 0) {
            w.m_reason = "cannot inflate: " + zipReason(zip_file_get_error(w.m_file));
            return -1;
        }
        w.m_read += static_cast<std::uint64_t>(n);
        w.m_bound.fed(static_cast<std::size_t>(n));
        // The cap is checked as bytes arrive, so it holds even when the archive gave no size. With
        // a cap of 100, reads of 60 and 60 fail on the second one, at 120.
        if (w.m_read > w.m_cap) {
            w.m_reason = "larger than " + std::to_string(w.m_cap) + " bytes";
            return -1;
        }
        return static_cast<int>(n);
    }

    static void startElementNs(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*, int namespaces,
                               const xmlChar**, int attributes, int, const xmlChar** attributeList) {
        PartWalk& w = of(ctx);
        // The bound sees the tag before the handler does, so a refused element never reaches the
        // handler.
        if (!w.m_bound.admitElement(static_cast<const xmlParserCtxt*>(ctx), namespaces, attributes, attributeList)) {
            w.stop(w.m_bound.reason());
            return;
        }
        // The handler gets the element's depth before the increment, so the root is at depth 0.
        const XlsxElement element(reinterpret_cast<const char*>(localname), w.m_depth++, attributes, attributeList);
        w.m_handler.start(element);
        w.heed();
    }

    static void endElementNs(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        PartWalk& w = of(ctx);
        w.m_bound.endElement();
        // After the decrement, end() receives the same depth that start() got for this element.
        w.m_handler.end(--w.m_depth);
        w.heed();
    }

    // Also registered for CDATA and ignorable whitespace, so the handler sees all text of the part
    // as one kind.
    static void characters(void* ctx, const xmlChar* chars, int length) {
        PartWalk& w = of(ctx);
        w.m_handler.text(std::string_view(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length)));
        w.heed();
    }

    // Workbook parts never carry a DTD; one is refused before it declares anything.
    static void internalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        // Stopping here ends the parse before any declaration inside the DTD is handled.
        of(ctx).stop("line " + std::to_string(xmlSAX2GetLineNumber(ctx)) +
                     ": a document type declaration is not allowed");
    }

    static void structuredError(void* ctx, xmlErrorPtr e) {
        // Warnings pass. Trailing line breaks are cut so the reason stays on one line.
        if (!e || e->level < XML_ERR_ERROR) return;
        std::string text = e->message ? e->message : "malformed XML";
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        of(ctx).stop("line " + std::to_string(e->line) + ": " + text);
    }

    zip_file* m_file;
    std::uint64_t m_cap;
    XlsxPartHandler& m_handler;
    MarkupBound m_bound;
    // A copy of the read's end, held for the whole walk.
    const ReadEnd m_end;
    xmlParserCtxt* m_ctxt = nullptr;
    std::uint64_t m_read = 0;
    // Depth of the next element to start. Start and end keep it balanced.
    int m_depth = 0;
    std::string m_reason;
};

}  // namespace

// ---- XlsxElement -----------------------------------------------------------

bool XlsxElement::find(const char* name, bool namespaced, std::string& value) const {
    // Cleared first, so a missing attribute leaves value empty.
    value.clear();
    // Five entries an attribute: local name, prefix, namespace, value start and end.
    for (int i = 0; i < m_count; ++i) {
        // An attribute counts as namespaced when its namespace URI is present and non-empty, so
        // "r:id" matches only namespacedAttribute and a plain "id" only attribute.
        const unsigned char** a = m_attributes + 5 * i;
        const bool inNamespace = a[2] && *a[2];
        if (inNamespace != namespaced || std::strcmp(reinterpret_cast<const char*>(a[0]), name) != 0) continue;
        value = attributeValue(a[3], a[4]);
        return true;
    }
    return false;
}

bool XlsxElement::attribute(const char* name, std::string& value) const { return find(name, false, value); }

bool XlsxElement::namespacedAttribute(const char* name, std::string& value) const { return find(name, true, value); }

// ---- XlsxPackage -----------------------------------------------------------

XlsxPackage::~XlsxPackage() {
    // Closes the archive without writing anything back.
    if (m_archive) zip_discard(m_archive);
}

bool XlsxPackage::openFile(const std::string& path, std::string& error) {
    // The stat comes first, so a missing file or a folder is reported with the system's reason
    // before libzip sees it.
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
    // Offset 0 and length -1 take the whole file.
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &e);
    if (source) {
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &e);
        // A source that failed to open is still the caller's to free. On success the archive owns
        // it.
        if (!m_archive) zip_source_free(source);
    }
    if (!m_archive) error = openFailure(&e);
    zip_error_fini(&e);
    return m_archive != nullptr;
}

bool XlsxPackage::openMemory(std::string_view bytes, std::string& error) {
    zip_error_t e;
    zip_error_init(&e);
    // The buffer is used in place, so bytes must outlive the package.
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
    if (!m_archive || part.empty()) return -1;
    zip_int64_t index = zip_name_locate(m_archive, part.c_str(), 0);
    // Part names compare case-blind in the package format.
    if (index < 0) index = zip_name_locate(m_archive, part.c_str(), ZIP_FL_NOCASE);
    return index;
}

bool XlsxPackage::has(const std::string& part) const { return locate(part) >= 0; }

bool XlsxPackage::walkPart(const std::string& part, std::uint64_t maxBytes, XlsxPartHandler& handler,
                           std::string& error, const ReadEnd& end) {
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
    // The stored size is a first check where the archive gives one. The streamed count in read()
    // still enforces the cap.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maxBytes) {
        error = "malformed part " + part + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::unique_ptr<zip_file, decltype(&zip_fclose)> file(
        zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file) {
        error = "malformed part " + part + ": " + zipReason(zip_get_error(m_archive));
        return false;
    }
    // m_work is shared by every walk of this package.
    PartWalk walk(file.get(), maxBytes, handler, m_work, end);
    std::string reason;
    if (walk.run(reason)) return true;
    error = "malformed part " + part + ": " + reason;
    return false;
}

// ---- part names ------------------------------------------------------------

std::string resolvePartName(std::string_view sourcePart, std::string_view target) {
    // An absolute target drops its leading '/'. A relative one joins the source part's folder:
    // "worksheets/sheet1.xml" from "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml".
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
    // The "<=" lets the last segment through even without a trailing '/'. Empty and "." segments
    // vanish, and a ".." that would climb above the package root yields an empty name. For
    // example, "../media/a.png" from "xl/drawings/d.xml" becomes "xl/media/a.png".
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

// For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels". A part with no folder gives
// "_rels/<name>.rels".
std::string relationshipsPartOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(name) + ".rels";
}

}  // namespace feedreader
