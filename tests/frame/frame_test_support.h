// Shared helpers of the frame tests: the probe modules loaded into the
// stand-in host, scenes built in code and the probes' console records.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fontis/InstanceBlock.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/stand_in.h"
#include "test_support/stand_in_test.h"

namespace frame_test {

using kestra::host::Id;
using kestra::host::StandIn;

inline StandIn& host() {
    return test_support::loadModules(
        FRAME_PROBE_DIR, {"FrameProbe", "FrameProbeF0", "FrameProbeF1", "FrameProbeF2", "FrameProbeF4", "FrameProbeF5",
                          "FrameProbeF6", "FeedArray", "FeedStructure", "FrameProbeNone"});
}

// A file in the test's own folder (its working folder under ctest), also when
// the program is started elsewhere, say in the repository.
inline std::string ownFile(const std::string& name) { return std::string(FRAME_TEST_FOLDER) + "/" + name; }

inline InstanceBlock* blockOf(Id instance) { return static_cast<InstanceBlock*>(host().block(instance)); }
inline kestraDataHandler* handlerOf(Id instance) {
    InstanceBlock* b = blockOf(instance);
    return b ? b->handler : nullptr;
}

// One console record of a probe.
struct Record {
    std::string plugin, operation, container, current, details;
    int item = -1;
    std::string userData;
};

inline std::vector<Record> records(const std::string& operation = "") {
    std::vector<Record> out;
    for (std::string line : host().console()) {
        while (!line.empty() && line.back() == '\n') line.pop_back();
        Record r;
        std::size_t a = line.find(' ');
        if (a == std::string::npos) continue;
        r.plugin = line.substr(0, a);
        std::size_t b = line.find(' ', a + 1);
        if (b == std::string::npos) continue;
        r.operation = line.substr(a + 1, b - a - 1);
        auto field = [&](const char* key) -> std::string {
            std::size_t k = line.find(std::string(" ") + key + "=", b);
            if (k == std::string::npos) return "";
            k += std::strlen(key) + 2;
            return line.substr(k, line.find(' ', k) - k);
        };
        if (line.find(" cont=", b) == std::string::npos) continue;
        r.container = field("cont");
        r.current = field("cur");
        r.item = std::atoi(field("item").c_str());
        r.userData = field("ud");
        std::size_t d = line.find(' ', line.find(" ud=", b) + 1);
        r.details = d == std::string::npos ? "" : line.substr(d + 1);
        if (!operation.empty() && r.operation != operation) continue;
        out.push_back(r);
    }
    return out;
}

// Every test starts without scenes and with empty logs.
class FrameTest : public test_support::StandInTest {
protected:
    void SetUp() override {
        host();
        StandInTest::SetUp();
    }
    // A probe on a container with its FieldName set as the editor does.
    Id probe(Id container, const std::string& fieldName, const std::string& plugin = "FrameProbe") {
        Id f = h->add_function(container, plugin);
        if (!fieldName.empty()) {
            std::string error;
            EXPECT_TRUE(h->set_param(f, "FieldName", fieldName, &error)) << error;
        }
        return f;
    }
};

}  // namespace frame_test
