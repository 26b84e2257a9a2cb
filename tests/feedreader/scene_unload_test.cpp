// Unloading a scene in the stand-in host while a reader of it runs a read that
// nothing inside its process can stop (one XPath comparison of two node sets
// inside libxml2) or one that gives up only at the transfer bound (one call
// of a slow LIKE): the unload ends the worker, which kills the reader's helper
// process, so the unload returns within 2 s and no helper stays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HelperProcesses.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"

using kestra::host::Id;
using kestra::host::StandIn;
namespace fs = std::filesystem;

TEST(FeedReaderSceneUnload, TheUnloadIsNotHeldByARead) {
    std::ofstream doc(fs::current_path() / "compare.xml");
    doc << "<r>";
    for (int i = 0; i < 60000; ++i) doc << "<a>x</a>";
    for (int i = 0; i < 60000; ++i) doc << "<b>x</b>";
    doc << "</r>";
    doc.close();
    const std::vector<std::vector<std::pair<std::string, std::string>>> reads = {
        {{"queryMode", "2"}, {"filename", "compare.xml"}, {"xpath", "/r[//a != //b]"}},
        {{"queryMode", "1"},
         {"connStr", "Driver=SQLite3;Database=:memory:"},
         {"query", "SELECT printf('%.*c', 30000000, 'a') LIKE '%' || printf('%.*c', 40000, 'a') || 'b' AS a"}},
    };
    StandIn& h = StandIn::get();
    std::string error;
    ASSERT_TRUE(h.load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/FeedReader.so", &error)) << error;
    for (const auto& params : reads) {
        SCOPED_TRACE(params[0].second);
        Id scene = h.create_scene("Show/Unload");
        Id f = h.add_function(h.add_container(scene, "C"), "FeedReader");
        for (const auto& [name, value] : params) ASSERT_TRUE(h.set_param(f, name, value));
        ASSERT_TRUE(h.set_param(f, "table", "T"));
        ASSERT_TRUE(h.set_param(f, "mode", "4"));
        ASSERT_TRUE(h.set_param(f, "logLevel", "0"));
        h.run_frames(1);
        ASSERT_TRUE(h.press_button(f, "load"));
        // The read is under way once the helper's CPU time grows.
        const pid_t helper = reader_scene::workingHelper(::getpid());
        ASSERT_GT(helper, 0) << "no helper ran the read";
        const auto unload = std::chrono::steady_clock::now();
        h.unload_scene(scene);
        EXPECT_LT(reader_scene::secondsSince(unload), 2.0);
        EXPECT_TRUE(reader_scene::noneRuns({helper}));
    }
}
