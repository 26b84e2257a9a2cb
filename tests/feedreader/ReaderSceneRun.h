// A scene with readers run by kestra-host until their answers are shown.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "test_support/host_process.h"

namespace reader_scene {

// Runs `sceneFile` in `folder` until the output holds every text of
// `shown` (each within a bound generous for a loaded machine; the reader's
// worker answers in its own time), then reads a little more and ends the
// program. Returns the output; `pid`, when given, is the program's.
inline std::string runUntilShown(const std::string& folder, const std::string& sceneFile,
                                 const std::vector<std::string>& shown,
                                 const std::vector<std::string>& environment = {}, pid_t* pid = nullptr) {
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", sceneFile, "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        folder, environment);
    if (pid) *pid = host.pid();
    for (const std::string& text : shown) EXPECT_TRUE(host.waitFor(text, 120)) << text << "\n" << host.output;
    host.readFor(200);
    return host.output;
}

}  // namespace reader_scene
