#pragma once
// The JSON source: loads a document from a file or over HTTP, picks nodes with
// the XPATH option and writes them as the answer in the output mode asked for
// (table, array, structure, field array or plain text for shared memory).
//
// Everything written into pool command text goes through the pool-text writer:
// strings are quoted so that no content can end the quoted stretch, and a
// member name or key that is no single field name is skipped with a log line.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/ReaderHandler.h"
#include "json/JsonBuilder.h"
#include "json/JsonPath.h"
#include "transport/Transport.h"

namespace feedreader {

// The JSON library named in the plug-in's information text.
inline constexpr const char* kJsonLibraryName = "simdjson";

using SkippedName = std::function<void(std::string_view)>;

// One value as pool command text under `defaultName` (used when the value has
// no name of its own); inArray writes it as an element of an enclosing list.
void dumpNode(const JsonDocument& doc, const JsonValue& node, std::string_view defaultName, std::string& out,
              bool inArray, const SkippedName& skipped = {});

// The answer text for a parsed document and the options (the steps after the
// load and parse). False with a reason for options that cannot give pool text,
// or once `end` is reached (its reason) while the values are selected and
// written. `selected` takes the number of values XPATH selects (none asked
// for when it is empty). In the shapes that name records by KEY, records that
// all lack it fail the read with their members listed, and some that lack it
// are told in `notice`.
bool writeAnswer(const JsonDocument& doc, const ReaderOptions& options, std::string& answer, std::string& error,
                 const SkippedName& skipped = {}, std::size_t* selected = nullptr, const ReadEnd& end = {},
                 std::string* notice = nullptr);

// Parses a document; false with "Error parsing JSON: " and the reason (also
// when `end` is reached while it parses).
bool parseDocument(std::string_view text, JsonDocument& out, std::string& error, const ReadEnd& end = {});

class JSONHandler : public ReaderHandler {
public:
    explicit JSONHandler(ReaderLogger& log, TransferLimits limits = {}) : ReaderHandler(log), m_limits(limits) {}
    bool read(const ReaderOptions& options, std::string& answer, std::string& error) override;

    // The process-wide counter appended as "?q=N" to URLs without a query.
    static std::atomic<std::uint64_t>& requestCounter();

private:
    bool load(const ReaderOptions& options, const TransferLimits& limits, std::string& text, std::string& reason);
    TransferLimits m_limits;
    // Kept from read to read with the parser's memory, which a large
    // document would otherwise take fresh each time.
    JsonDocument m_document;
};

}  // namespace feedreader
