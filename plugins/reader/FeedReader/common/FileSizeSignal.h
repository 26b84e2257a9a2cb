#pragma once
// A write that may pass the process's file-size limit (a shell's `ulimit -f`,
// a service's `LimitFSIZE=`): the system refuses it (EFBIG) and sends the
// writing thread the signal of the limit (SIGXFSZ), which ends a process that
// does not handle it. The host's own writes (the reader's log, the answer
// memory file) are made with the signal held back in their thread, so that a
// refused one is a failed write and the host goes on.

#include <functional>

namespace feedreader {

// Runs `write` with SIGXFSZ held back in this thread; the signal a refused
// write left pending is taken. What `write` returns, errno as it left it.
bool withoutFileSizeSignal(const std::function<bool()>& write);

}  // namespace feedreader
