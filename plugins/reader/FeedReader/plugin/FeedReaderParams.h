/*
 * Builds FeedReaderParams from one X-macro list: each P entry gives the kind, the member name, the
 * label shown to the user, the default, and then values specific to that kind, and
 * KESTRA_PARAMETER_TABLE expands the whole list. The null-terminated string arrays are the choice
 * lists of the Radio entries. The position of an entry in the list is its place in registration
 * order, so moving or inserting an entry shifts every entry that follows it. Labels are kept
 * exactly as written, trailing spaces included.
 */
#pragma once
// FeedReader's own parameters, in registration order: 29 numbered ones, the
// Load button, then the proxy and header parameters that are known by name.

#include "kestra/frame/ParameterTable.h"

namespace feedreader {

// Every choice list ends with nullptr, which marks the end of its choices. The spaces padding an
// entry are part of its text. Order matters: a Radio's default number counts from zero in its
// list, so queryMode's 0 is " EXCEL " and logLevel's 2 is " WARNING ".
inline constexpr const char* kQueryModeEntries[] = {" EXCEL ", " SQL ", " XML ", " JSON ", nullptr};
// The order here must match OutputMode: entry 0 "FeedTable" is kTable, and so on through entry 4
// "Shared Memory", which is kSharedMemory. Reordering this list without the enum changes what each
// choice means.
inline constexpr const char* kModeEntries[] = {"FeedTable",        "FeedArray",     "FeedStructure",
                                               "Data Field Array", "Shared Memory", nullptr};
// The choices of shmtype, which takes its default 0, "Scene", when nothing else is set.
inline constexpr const char* kShmTypeEntries[] = {"Scene", "Global", " Distributed  ", nullptr};
inline constexpr const char* kInputFormatEntries[] = {" XML ", " Payload ", nullptr};
inline constexpr const char* kOutputFormatEntries[] = {" Text ", " XML ", nullptr};
inline constexpr const char* kLogLevelEntries[] = {" FATAL ", " ERROR ", " WARNING ", " INFO ", " DEBUG ", nullptr};
inline constexpr const char* kProxyModeEntries[] = {" Auto-Detect ", " System Settings ", " Manual Configuration ",
                                                    nullptr};

// Output modes of the "Field is a: " radio.
enum OutputMode : int { kTable = 0, kArray = 1, kStructure = 2, kFieldArray = 3, kSharedMemory = 4 };

// Bool entries give a default of 0 or 1; avoidCache alone starts on. The Float autoLoadInterval
// starts at 10 seconds and is given the bounds 0 and 6000. Each String gives its default text and
// then two numbers. The query, postAction and customHeaders entries take larger numbers than the
// rest.
#define FEEDREADER_PARAMETERS(P)                                                            \
    P(Radio, queryMode, "Query type: ", 0, kQueryModeEntries)                               \
    P(String, filename, "File Name", "", 80, 512)                                           \
    P(String, sheet, "Table/Sheet", "", 80, 512)                                            \
    P(String, connStr, "Connection String", "", 80, 512)                                    \
    P(Bool, useAuth, "Use Authentication", 0)                                               \
    P(String, userName, "User Name", "", 80, 512)                                           \
    P(String, password, "Password", "", 80, 512)                                            \
    P(Bool, avoidCache, "Avoid Cache", 1)                                                   \
    P(String, query, "SQL Query", "", 80, 4096)                                             \
    P(String, xpath, "XPath", "", 80, 512)                                                  \
    P(String, namespaces, "Namespaces", "", 80, 512)                                        \
    P(String, key, "Key", "", 80, 80)                                                       \
    P(String, fromRow, "From row", "", 80, 80)                                              \
    P(String, numRows, "Number of rows", "", 80, 80)                                        \
    P(String, range, "Fields to read", "", 80, 80)                                          \
    P(String, table, "FT Field Name", "Table", 80, 80)                                      \
    P(Radio, mode, "Field is a: ", 0, kModeEntries)                                         \
    P(String, postAction, "Post Update Action", "", 80, 2048)                               \
    P(Radio, shmtype, "Shared Memory Type ", 0, kShmTypeEntries)                            \
    P(String, shmvar, "Shared Memory Variable ", "VAR", 80, 80)                             \
    P(String, delimiter, "Fields Delimiter ", "|", 80, 80)                                  \
    P(String, rowsDelimiter, "Rows Delimiter ", "", 80, 80)                                 \
    P(Radio, inputFormat, "Input Format ", 0, kInputFormatEntries)                          \
    P(Radio, outputFormat, "Output Format ", 0, kOutputFormatEntries)                       \
    P(Bool, show_data, "Show Data", 0)                                                      \
    P(String, varsPrefix, "Return Variables Prefix ", "", 80, 80)                           \
    P(Radio, logLevel, "Log Level", 2, kLogLevelEntries)                                    \
    P(Bool, autoLoad, "Load Automatically ", 0)                                             \
    P(Float, autoLoadInterval, "Automatic load period (in seconds) ", 10.0f, 0.0f, 6000.0f) \
    P(Button, load, "Load", 0)                                                              \
    P(Bool, enableProxy, "Proxy on/off", 0)                                                 \
    P(Radio, proxyMode, "Proxy Mode", 1, kProxyModeEntries)                                 \
    P(String, proxyUrl, "Proxy URL", "", 80, 80)                                            \
    P(String, proxyUser, "Proxy User Name", "", 80, 80)                                     \
    P(String, proxyPwd, "Proxy Password", "", 80, 80)                                       \
    P(Bool, useCustomHeaders, "Use Custom Headers", 0)                                      \
    P(Text, customHeaders, "", 800, 300)
// The expansion produces the FeedReaderParams type that FeedReader uses as its TypedHandler
// parameter type.
KESTRA_PARAMETER_TABLE(FeedReaderParams, FEEDREADER_PARAMETERS)

}  // namespace feedreader
