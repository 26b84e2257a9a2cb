/*
 * Keeps one CommandThread per thread, set up before first use by constinit.
 */
#include "budget/CommandThread.h"

namespace fontis_cmd {

detail::CommandThread& detail::commandThread() {
    static constinit thread_local CommandThread thread;
    return thread;
}

}  // namespace fontis_cmd
