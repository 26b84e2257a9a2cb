// Helpers shared by the object-type, command and dump tests.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/DataHandler.h"
#include "fontis/DataPrintf.h"
#include "fontis/FeedObject.h"
#include "test_support/recording_handler.h"
#include "test_support/types_file.h"

namespace test_support {

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Everything the library prints through DataPrintf while installed.
inline std::string& printed() {
    static std::string log;
    return log;
}

inline int capturePrintf(const char* format, va_list args) {
    char buffer[8192];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    printed() += buffer;
    return n;
}

inline void capturePrints() {
    printed().clear();
    DataSetVPrintfFunction(capturePrintf);
}

// The object types read from `text`, written to the types file `path`, with
// the library's prints captured from then on.
inline void readTypes(const std::string& path, const std::string& text) {
    writeTypesFile(path, text);
    capturePrints();
    FeedObject::init();
}

// Captures std::cout for its lifetime.
class CoutCapture {
public:
    CoutCapture() : m_old(std::cout.rdbuf(m_text.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(m_old); }
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_old;
};

// Records every notice as text: "name:field+", "name:field-[from-to]" or "name:field type T".
using ::RecordingHandler;

inline std::string dumpOf(DataField* f) {
    std::ostringstream out;
    if (f) f->dump(out, -1, -1, 1);
    return out.str();
}

}  // namespace test_support
