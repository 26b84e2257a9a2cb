#include "helper/FileSizeWatch.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<bool> g_passed{false};

void notePassed(int) { g_passed = true; }

}  // namespace

namespace feedreader::helper {

void watchFileSizes() {
    g_passed = false;
    struct sigaction action {};
    action.sa_handler = notePassed;
    // The refused write returns its failure; no call is cut short.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

bool fileSizePassed() { return g_passed.load(); }

}  // namespace feedreader::helper
