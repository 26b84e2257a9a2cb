#pragma once
// The XML source: loads a document from a file, over HTTP(S) or FTP, converts a
// fetched payload document to plain XML when asked, selects rows with XPath
// (prefixes from the NAMESPACES list) and writes them in the output mode asked
// for. Names from the document go into pool text only when they are field
// names; values go through the pool-text writer. The transfer, the parse and
// the writing of the rows end at the read's deadline (ReadWatchdog.h) with the
// transfer bound's reason; an XPath evaluation, which cannot be asked, ends
// with the reader's helper process (ReadHelper.h).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/ReaderHandler.h"
#include "markup/XmlDocument.h"
#include "transport/Transport.h"

namespace feedreader {

using SkippedXmlName = std::function<void(std::string_view)>;

// The answer for a loaded document and the options (the steps after the load).
// False with a reason for an unusable NAMESPACES list, XPath or KEY, a negative
// FROM_ROW or bad target names; false with nothing written when FROM_ROW is not
// below the number of selected nodes. `selected` takes that number. The read's
// end (`end`), reached by the time an XPath evaluation returns or between two
// rows, fails the answer with the end's reason. In the shapes that name rows
// by KEY, a KEY that selects nothing in every row fails the read with the
// rows' members listed, and one that selects nothing in some rows is told in
// `notice`.
bool writeXmlAnswer(xmlDoc* doc, const ReaderOptions& options, std::string& answer, std::string& error,
                    const SkippedXmlName& skipped = {}, std::size_t* selected = nullptr, const ReadEnd& end = {},
                    std::string* notice = nullptr);

// The field name of a row's child: a text child takes its parent's name; a
// namespace prefix is dropped.
std::string xmlFieldName(const xmlNode* node);

class XMLHandler : public ReaderHandler {
public:
    explicit XMLHandler(ReaderLogger& log, TransferLimits limits = {}) : ReaderHandler(log), m_limits(limits) {}
    bool read(const ReaderOptions& options, std::string& answer, std::string& error) override;

    // The process-wide counter appended as "?q=N" when AVOID_CACHE is set.
    static std::atomic<std::uint32_t>& requestCounter();

private:
    bool fetch(const ReaderOptions& options, const TransferLimits& limits, const std::string& url, std::string& text,
               std::string& reason);
    bool fetchFtp(const ReaderOptions& options, const TransferLimits& limits, const std::string& url, std::string& text,
                  std::string& reason);
    TransferLimits m_limits;
};

}  // namespace feedreader
