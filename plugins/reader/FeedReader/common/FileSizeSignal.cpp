/*
 * Holds SIGXFSZ back in the calling thread around `write`, takes any pending one after an EFBIG
 * failure without waiting, then restores the old mask and errno.
 */
#include "common/FileSizeSignal.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>

namespace feedreader {

bool withoutFileSizeSignal(const std::function<bool()>& write) {
    sigset_t fileSize, before;
    sigemptyset(&fileSize);
    sigaddset(&fileSize, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &fileSize, &before);
    const bool written = write();
    // Saved at once, so the later signal calls cannot change the errno the caller sees.
    const int error = errno;
    if (!written && error == EFBIG) {
        const timespec now{0, 0};
        while (::sigtimedwait(&fileSize, nullptr, &now) == SIGXFSZ) {}
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return written;
}

}  // namespace feedreader
