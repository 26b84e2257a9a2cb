#include "DumpFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "fontis/DataPrintf.h"

namespace fontis_pool {

namespace {

const char* envText(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string dumpFolder() {
    if (const char* dir = envText("FONTIS_DUMP_DIR")) return dir;
    const char* xdg = envText("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tessaly/Kestra3";
    if (const char* home = envText("HOME")) return std::string(home) + "/.local/share/tessaly/Kestra3";
    return "";
}

bool writeDumpFile(const std::string& text) {
    const std::string folder = dumpFolder();
    if (folder.empty()) {
        DataPrintf("Fontis Plugin: no folder for %s (set FONTIS_DUMP_DIR or HOME)\n", kDumpFileName);
        return false;
    }
    std::error_code ec;
    if (std::filesystem::create_directories(folder, ec))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    const std::string path = folder + "/" + kDumpFileName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        DataPrintf("Fontis Plugin: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool ok = writeAll(fd, text.data(), text.size()) && writeAll(fd, "\n", 1);
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        DataPrintf("Fontis Plugin: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace fontis_pool
