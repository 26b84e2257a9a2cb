#pragma once
// The HTML source: reads one table of a page (from a file, over HTTP(S) or FTP,
// always to the end), chosen by element id, by exact class attribute, by a
// text near it, or else the page's first table. Row 0 names the fields.
// Header names go into pool text only when they are field names; cells go
// through the pool-text writer. The whole read ends at the read's deadline
// (ReadWatchdog.h) with the transfer bound's reason.

#include <string>
#include <string_view>
#include <vector>

#include "common/ReaderHandler.h"
#include "markup/XmlDocument.h"
#include "transport/Transport.h"

namespace feedreader {

// The element's text with every run of white space made one blank, trimmed.
// Stops after about `limit` bytes.
std::string innerText(const xmlNode* node, std::size_t limit = std::string::npos);

// The key column: 0 for an empty KEY, a column number, or the first header
// equal to KEY (0 when none is).
std::size_t columnIndex(std::string_view key, const std::vector<std::string>& headers);

// The table that SHEET chooses; null with the message when there is none,
// or with the end's reason once `end` is reached while it is looked for.
xmlNode* chooseTable(xmlDoc* doc, const std::string& sheet, std::string& error, const ReadEnd& end = {});

// The answer for a parsed page and the options; false with the end's reason
// once `end` is reached. In the shapes that name rows by KEY, a key column past
// the cells of every row fails the read with the headers listed; rows without
// it, and a KEY that names no header (the first column names the rows then),
// are told in `notice`.
bool writeHtmlAnswer(xmlDoc* doc, const ReaderOptions& options, std::string& answer, std::string& error,
                     const ReadEnd& end = {}, std::string* notice = nullptr);

class HTMLHandler : public ReaderHandler {
public:
    explicit HTMLHandler(ReaderLogger& log, TransferLimits limits = {}) : ReaderHandler(log), m_limits(limits) {}
    bool read(const ReaderOptions& options, std::string& answer, std::string& error) override;

private:
    TransferLimits m_limits;
};

}  // namespace feedreader
