// The real FeedReader module in the stand-in host: loaded once per test
// program, scenes whose pools are read back, reader instances with their
// parameters, frames run until an answer arrives, and the reader's log.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ReaderScene.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "test_support/stand_in_test.h"

namespace reader_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using test_support::Params;

// The stand-in with FeedReader loaded, after the pool library read
// ./Fontis.ini (a test that wants one pool per scene writes MultiFontis=1).
// Logs of earlier runs in the working folder go first, so that what a test
// reads back is this run's.
inline StandIn& readerHost() {
    static const bool poolsReady = [] {
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
            if (e.path().extension() == ".log") std::filesystem::remove(e.path());
        IDataHandlerImpl::init();
        return true;
    }();
    (void)poolsReady;
    return test_support::loadPlugins({"FeedReader"});
}

// What the reader logged into the working folder, every log file together.
inline std::string workingFolderLogs() { return reader_scene::folderLogs(std::filesystem::current_path()); }

// A test on FeedReader in the stand-in: no scenes and empty logs before and after.
class ReaderHostTest : public test_support::StandInTest {
protected:
    void SetUp() override {
        readerHost();
        StandInTest::SetUp();
    }

    Fontis* pool(Id s) {
        auto context = h->enter(kNone, s);
        return IDataHandlerImpl::getFontis(static_cast<int>(s), false);
    }
    // A pool value as text; "<none>" when the field is missing.
    std::string value(Id s, const std::string& path) {
        std::string out;
        Fontis* p = pool(s);
        if (!p || !p->getFieldData(path.c_str(), &out)) return "<none>";
        return out;
    }
    // A FeedReader instance on a container of its own in scene `s`.
    Id addReader(Id s, const Params& params) {
        const Id c = h->add_container(s, "C" + std::to_string(++containers));
        const Id f = h->add_function(c, "FeedReader");
        setParams(f, params);
        return f;
    }
    // Runs frames until the condition holds (bounded by wall-clock time).
    template <typename F>
    bool framesUntil(F done, int seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            h->run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    int containers = 0;
};

}  // namespace reader_test
