// Shared helpers of the stand-in host tests: the probe modules, the console.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestra/stand_in.h"
#include "test_support/stand_in_test.h"

namespace host_test {

using kestra::host::Id;
using kestra::host::StandIn;

inline const std::vector<std::string>& probe_names() {
    static const std::vector<std::string> names = {"HostProbe", "HostProbeB", "HostProbeScene", "HostProbeGeom"};
    return names;
}

// The host with the probe modules loaded (once per process).
inline StandIn& host() { return test_support::loadProbes(probe_names()); }

// Console lines that start with the prefix, without the line end.
inline std::vector<std::string> lines(const std::string& prefix = "") {
    std::vector<std::string> out;
    for (const auto& l : StandIn::get().console())
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l.substr(0, l.find_last_not_of('\n') + 1));
    return out;
}

// "Probe ENTRY inst=.. cont=.. scene=.." lines reduced to "Probe ENTRY inst".
inline std::vector<std::string> calls(const std::string& entry_filter = "") {
    std::vector<std::string> out;
    for (const auto& l : lines()) {
        if (!entry_filter.empty() && l.find(" " + entry_filter + " ") == std::string::npos) continue;
        out.push_back(l);
    }
    return out;
}

inline std::string probe_line(const std::string& plugin, const std::string& entry, Id inst, Id cont, Id scene,
                              const std::string& extra = "") {
    return plugin + " " + entry + " inst=" + std::to_string(int32_t(inst)) + " cont=" + std::to_string(int32_t(cont)) +
           " scene=" + std::to_string(int32_t(scene)) + (extra.empty() ? "" : " " + extra);
}

// Every test starts without scenes and with empty logs.
class HostTest : public test_support::StandInTest {
protected:
    void SetUp() override {
        host();
        StandInTest::SetUp();
    }
};

}  // namespace host_test
