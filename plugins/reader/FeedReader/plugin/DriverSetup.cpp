#include "plugin/DriverSetup.h"

#include <stdlib.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/ReaderText.h"

// unixODBC's set-up library: where the driver manager finds the system's
// set-up (ODBCSYSINI and ODBCINSTINI when set, else its configured folder).
extern "C" {
char* odbcinst_system_file_path(char* buffer);
char* odbcinst_system_file_name(char* buffer);
}

namespace feedreader {

namespace {

// The items that turn a log or a trace on, or say where it goes: the driver
// manager's trace ([ODBC] in odbcinst.ini), the PostgreSQL driver's
// communication and debug logs and their folder, the SQLite driver's trace.
constexpr std::array<std::string_view, 7> kLogItems = {"Trace",   "TraceFile", "TraceLibrary", "TraceOptions",
                                                       "CommLog", "Debug",     "Logdir"};

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isLogItem(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = trimmed(line.substr(0, eq));
    for (std::string_view item : kLogItems)
        if (equalNoCase(name, item)) return true;
    return false;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder the temporary folder of the process names.
std::filesystem::path temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::path("/tmp");
}

// Writes the file for its owner only; false when it could not be written whole.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    return out.good() && !ec;
}

}  // namespace

std::string withoutLogSettings(std::string_view ini, const std::string& logFolder) {
    std::string out;
    while (!ini.empty()) {
        const std::size_t end = ini.find('\n');
        const std::string_view line = ini.substr(0, end);
        ini = end == std::string_view::npos ? std::string_view() : ini.substr(end + 1);
        const std::string_view item = trimmed(line);
        if (isLogItem(item)) continue;
        out.append(line);
        out += '\n';
        if (!logFolder.empty() && item.size() > 2 && item.front() == '[' && item.back() == ']' &&
            !equalNoCase(item, "[ODBC]"))
            out += "Logdir=" + logFolder + "\n";
    }
    return out;
}

DriverSetup::DriverSetup(const std::string& logFolder) {
    namespace fs = std::filesystem;
    // Each answers from a copy of its own once it has answered: its return
    // value is the answer, not always the buffer.
    char pathBuffer[8192] = {}, nameBuffer[8192] = {};
    const char* path = odbcinst_system_file_path(pathBuffer);
    const char* name = odbcinst_system_file_name(nameBuffer);
    if (!path || !name) return;
    const fs::path system(path);
    std::error_code ec;
    fs::path logPath = fs::absolute(logFolder, ec).lexically_normal();
    if (logPath.has_parent_path() && logPath.filename().empty()) logPath = logPath.parent_path();
    const std::string logs = logPath.string();
    std::string pattern = (temporaryFolder() / "FeedReader-odbc-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    m_folder = pattern;
    const bool written =
        writeFile(fs::path(m_folder) / "odbcinst.ini", withoutLogSettings(fileText(system / name), ec ? "" : logs)) &&
        writeFile(fs::path(m_folder) / "odbc.ini", withoutLogSettings(fileText(system / "odbc.ini")));
    if (!written) return;
    m_environment = {"ODBCSYSINI=" + m_folder, "ODBCINSTINI=odbcinst.ini"};
}

DriverSetup::~DriverSetup() {
    if (m_folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

}  // namespace feedreader
