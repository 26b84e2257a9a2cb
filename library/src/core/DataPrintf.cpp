/*
 * Routes the library's output through print functions that the host installs, each held in an
 * atomic pointer; with none installed, printing writes nothing and returns 0. Formatting goes only
 * through the v-variants: DataPrintf and DataWPrintf hand their arguments to the installed vprintf
 * and vwprintf functions. The plain printf and wprintf pointers are only stored and handed back.
 */
#include "fontis/DataPrintf.h"

#include <atomic>
#include <cstdio>

namespace {
// Written at plug-in registration and around pool dumps; read by any thread that prints.
std::atomic<DataPrintfFunction> g_printf{nullptr};
std::atomic<DataWPrintfFunction> g_wprintf{nullptr};
std::atomic<DataVPrintfFunction> g_vprintf{nullptr};
std::atomic<DataVWPrintfFunction> g_vwprintf{nullptr};
}  // namespace

void DataSetPrintfFunction(DataPrintfFunction f) { g_printf = f; }
void DataSetWPrintfFunction(DataWPrintfFunction f) { g_wprintf = f; }
void DataSetVPrintfFunction(DataVPrintfFunction f) { g_vprintf = f; }
void DataSetVWPrintfFunction(DataVWPrintfFunction f) { g_vwprintf = f; }

DataPrintfFunction DataGetPrintfFunction() { return g_printf; }
DataWPrintfFunction DataGetWPrintfFunction() { return g_wprintf; }
DataVPrintfFunction DataGetVPrintfFunction() { return g_vprintf; }
DataVWPrintfFunction DataGetVWPrintfFunction() { return g_vwprintf; }

int DataVPrintf(const char* format, va_list args) {
    DataVPrintfFunction f = g_vprintf;
    return f ? f(format, args) : 0;
}

int DataPrintf(const char* format, ...) {
    // Loaded once, so a function swapped by another thread between the check and the call cannot
    // turn into a null call.
    DataVPrintfFunction f = g_vprintf;
    if (!f) return 0;
    va_list args;
    va_start(args, format);
    int result = f(format, args);
    va_end(args);
    return result;
}

int DataVWPrintf(const wchar_t* format, va_list args) {
    DataVWPrintfFunction f = g_vwprintf;
    if (f) f(format, args);
    return 0;
}

int DataWPrintf(const wchar_t* format, ...) {
    DataVWPrintfFunction f = g_vwprintf;
    if (!f) return 0;
    va_list args;
    va_start(args, format);
    int result = f(format, args);
    va_end(args);
    return result;
}

void DataDebug(int /*level*/) {}

void FontisGetVersion(char* buffer, std::size_t size) {
    // Writes nothing for a null or empty buffer; snprintf cuts the text to fit size, terminator
    // included.
    if (!buffer || size == 0) return;
    std::snprintf(buffer, size, "%d.%d.%d.%d %s", 2, 13, 6, 1473, "");
}
