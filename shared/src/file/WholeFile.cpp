/*
 * Replaces a file whole. The text goes into a uniquely named sibling from mkostemp, which gets the
 * requested mode, is closed, and is then renamed over the path. On any failure the sibling is
 * removed, and the errno text goes to the reason.
 */
#include "fontis_shared/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fontis {

namespace {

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

bool fail(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

}  // namespace

bool replaceFileWhole(const std::string& path, std::string_view text, unsigned mode, std::string* reason) {
    struct stat st {};
    // Only a link at the path itself is refused. When lstat fails, for example because no file
    // exists yet, the file is simply created.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return fail(reason, "it is a symbolic link");
    // The new file sits in the same folder, so that the rename stays on one
    // file system and replaces the old file in one step.
    std::vector<char> temp(path.begin(), path.end());
    // mkostemp replaces the six X's, so "pool.txt" becomes something like "pool.txt.a1B2c3".
    for (char c : std::string_view(".XXXXXX")) temp.push_back(c);
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(reason, std::strerror(errno));
    // fchmod on the descriptor sets exactly the given mode, unaffected by umask.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, text.data(), text.size());
    // errno is saved before close can overwrite it.
    int error = errno;
    // A failing close counts as a failure, since it can report a deferred write error. Its errno
    // is kept only when every earlier step succeeded.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.data(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.data());
        return fail(reason, std::strerror(error));
    }
    return true;
}

}  // namespace fontis
