#pragma once
// What a document keeps besides its values: the text (padded, as the parsers
// read it) and the parsers, whose string buffers hold the unescaped texts.
// All of it is kept for the next parse: fresh memory for a large document
// costs more than the parse.

#include <simdjson.h>

#include <string>

#include "json/JsonDocument.h"

namespace feedreader {

struct JsonDocument::Buffers {
    std::string text;  // the document, then SIMDJSON_PADDING bytes
    simdjson::dom::parser dom;
    simdjson::ondemand::parser onDemand;
};

}  // namespace feedreader
