#pragma once
// A test that this machine cannot run (no locale data, a receive queue too
// small, no multicast route) skips with its reason:
//     if (!able) MACHINE_SKIP() << "why";
// With the environment variable CI set (not empty), the same line fails the
// test instead: CI installs and sets up everything these tests need, so a skip
// there is a setup gone missing, not a pass.

#include <gtest/gtest.h>

#include <cstdlib>

namespace test_support {

inline bool underCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

inline ::testing::TestPartResult::Type machineSkipResult() {
    return underCi() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

}  // namespace test_support

#define MACHINE_SKIP()                                                                                               \
    return GTEST_MESSAGE_(::test_support::underCi() ? "this machine cannot run the test, and CI is set" : "Skipped", \
                          ::test_support::machineSkipResult())
