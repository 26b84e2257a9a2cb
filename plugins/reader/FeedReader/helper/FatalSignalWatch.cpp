#include "helper/FatalSignalWatch.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace {

int g_pipe = -1;

// Safe in any state the fault left: one write, then the signal again, now at
// its default (SA_RESETHAND) and not held back (SA_NODEFER).
void tell(int signal) {
    const auto number = static_cast<unsigned char>(signal);
    (void)!::write(g_pipe, &number, 1);
    ::raise(signal);
}

}  // namespace

namespace feedreader::helper {

void tellFatalSignals(int pipe) {
    g_pipe = pipe;
    struct sigaction action {};
    action.sa_handler = tell;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        ::sigaction(signal, &action, nullptr);
}

}  // namespace feedreader::helper
