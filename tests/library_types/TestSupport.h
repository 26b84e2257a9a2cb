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

// Records every notice as text: "name:change(changed,from,to)" or "name:type(T)".
class RecordingHandler : public DataHandler {
public:
    RecordingHandler(const char* name, std::vector<std::string>* log) : DataHandler(name), m_log(log) {}
    void onChange(DataField& f, bool changed) override {
        m_log->push_back(std::string(getName()) + ":" + f.getName() + (changed ? "+" : "-"));
    }
    void onChange(DataField& f, bool changed, int from, int to) override {
        m_log->push_back(std::string(getName()) + ":" + f.getName() + (changed ? "+" : "-") + "[" +
                         std::to_string(from) + "-" + std::to_string(to) + "]");
    }
    void onTypeChange(DataField& f, const char* type) override {
        m_log->push_back(std::string(getName()) + ":" + f.getName() + " type " + (type ? type : "(null)"));
    }

private:
    std::vector<std::string>* m_log;
};

inline std::string dumpOf(DataField* f) {
    std::ostringstream out;
    if (f) f->dump(out, -1, -1, 1);
    return out.str();
}

}  // namespace test_support
