#pragma once
// The ODBC set-up of the reader's helper process. The set-up a driver
// package installs may turn a driver's log on for every connection (the
// PostgreSQL driver's odbcinst.ini entry turns its communication log on,
// which no connection string item turns off again: each PostgreSQL read
// would leave a world-readable log in /tmp), and the driver manager's own
// trace writes every call with its connection string. So the helper reads
// a set-up of its own, derived from the system's when the worker starts:
// the same drivers and data sources, without the settings that turn a log or
// a trace on or say where it goes, and with the reader's log folder as the
// folder of a driver log that something still turns on. The files live in a
// private folder of their own (mode 0700, under the temporary folder) that
// goes with the worker; the helper finds them through ODBCSYSINI and
// ODBCINSTINI.

#include <string>
#include <string_view>
#include <vector>

namespace feedreader {

// The text of an ODBC set-up file (odbcinst.ini, odbc.ini) without the items
// that turn a log or a trace on or name its file or folder; with
// `logFolder`, every section but [ODBC] gains a Logdir item naming it.
std::string withoutLogSettings(std::string_view ini, const std::string& logFolder = {});

class DriverSetup {
public:
    // Writes the set-up; `logFolder` is the reader's log folder.
    explicit DriverSetup(const std::string& logFolder);
    ~DriverSetup();
    DriverSetup(const DriverSetup&) = delete;
    DriverSetup& operator=(const DriverSetup&) = delete;

    // "ODBCSYSINI=..." and "ODBCINSTINI=..." for the helper's environment;
    // empty when the set-up could not be written (the helper then reads the
    // system's).
    const std::vector<std::string>& environment() const { return m_environment; }

private:
    std::string m_folder;
    std::vector<std::string> m_environment;
};

}  // namespace feedreader
