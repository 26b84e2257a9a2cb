#pragma once
// The signals that end the helper process told to the worker before they do.
// A host that ignores SIGCHLD has the system reap the helper as it ends, and
// the worker cannot learn then how it ended but from the helper: a signal
// that ends it by a fault or an abort (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTRAP, SIGSYS) writes its number into the pipe beside the
// socket (run/ReadChannel.h) and then ends the helper as it would have. The
// worker takes the alarm only where the system's own account is missing.

namespace feedreader::helper {

// From now on, into `pipe`.
void tellFatalSignals(int pipe);

}  // namespace feedreader::helper
