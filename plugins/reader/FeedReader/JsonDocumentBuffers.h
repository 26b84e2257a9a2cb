#pragma once
// What a document keeps besides its values: the text (padded, as the parsers
// read it) and the parsers, whose string buffers hold the unescaped texts.

#include <simdjson.h>

#include "JsonDocument.h"

namespace feedreader {

struct JsonDocument::Buffers {
    simdjson::padded_string text;
    simdjson::dom::parser dom;
    simdjson::ondemand::parser onDemand;
};

}  // namespace feedreader
