// A scene with readers run by kestra-host until their answers are shown.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "AnswerCount.h"
#include "test_support/host_process.h"

namespace reader_scene {

// Runs `sceneFile` in `folder` until the output holds every text of
// `shown`, each to the end of its line (each within a bound generous for a
// loaded machine; the reader's worker answers in its own time), and, when
// `moreAnswers` is given, until the scene's counter "Answers" (answerCounter)
// shows that many answers more; then ends the program. Returns the output;
// `pid`, when given, is the program's.
inline std::string runUntilShown(const std::string& folder, const std::string& sceneFile,
                                 const std::vector<std::string>& shown,
                                 const std::vector<std::string>& environment = {}, pid_t* pid = nullptr,
                                 long moreAnswers = 0) {
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", sceneFile, "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        folder, environment);
    if (pid) *pid = host.pid();
    for (const std::string& text : shown) {
        EXPECT_TRUE(host.waitFor(text, 120)) << text << "\n" << host.output;
        const std::size_t at = host.output.find(text);
        if (at != std::string::npos) {
            EXPECT_TRUE(host.waitFor("\n", 120, at)) << text << "\n" << host.output;
        }
    }
    if (moreAnswers > 0) {
        EXPECT_TRUE(waitForMoreAnswers(host, moreAnswers)) << host.output;
    }
    return host.output;
}

}  // namespace reader_scene
