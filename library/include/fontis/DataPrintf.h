// Printing hooks of the library and its version text.
//
// The library has no console of its own: DataPrintf and its siblings print through
// function pointers that the plug-in frame installs with the host's printf family;
// until then (or after a null is installed) they print nothing and return 0.
// Outside text must only ever be an argument ("%s"), never the format.
#pragma once

#include <cstdarg>
#include <cstddef>

using DataPrintfFunction = int (*)(const char* format, ...);
using DataWPrintfFunction = int (*)(const wchar_t* format, ...);
using DataVPrintfFunction = int (*)(const char* format, va_list args);
using DataVWPrintfFunction = int (*)(const wchar_t* format, va_list args);

// Store a hook (null allowed: silences that kind of printing).
void DataSetPrintfFunction(DataPrintfFunction f);
void DataSetWPrintfFunction(DataWPrintfFunction f);
void DataSetVPrintfFunction(DataVPrintfFunction f);
void DataSetVWPrintfFunction(DataVWPrintfFunction f);

// The installed hooks (null when none); the pool plug-in swaps the narrow one for a
// dump-file writer and restores it afterwards.
DataPrintfFunction DataGetPrintfFunction();
DataWPrintfFunction DataGetWPrintfFunction();
DataVPrintfFunction DataGetVPrintfFunction();
DataVWPrintfFunction DataGetVWPrintfFunction();

// Through the vprintf-style hook; its result, or 0 without hook.
int DataPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int DataVPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// Through the wide vprintf-style hook. DataWPrintf returns the hook's result (0 without
// hook); DataVWPrintf always returns 0.
int DataWPrintf(const wchar_t* format, ...);
int DataVWPrintf(const wchar_t* format, va_list args);

// Accepts a debug level from the frame; nothing depends on it.
void DataDebug(int level);

// Writes the version text "2.13.6.1473 " (numbers and one trailing blank) into buffer,
// cut to size - 1 characters; nothing when buffer is null or size is 0.
inline constexpr std::size_t kFontisVersionSize = 13;
void FontisGetVersion(char* buffer, std::size_t size);
