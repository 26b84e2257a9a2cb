// Unloading the FeedReader module while its worker is in the middle of a
// stalled download: the worker is stopped and joined, the transfer cancelled,
// and the unload returns.
#include <gtest/gtest.h>

#include <string>

#include "LoopbackHttp.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"

using kestra::host::Id;
using kestra::host::StandIn;

TEST(FeedReaderUnload, UnloadDuringAStalledReadEnds) {
    test_http::LoopbackHttp stalled([](const std::string&) { return test_http::Reply{200, "[]", {}, 120000}; });
    StandIn& h = StandIn::get();
    std::string error;
    ASSERT_TRUE(h.load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/FeedReader.so", &error)) << error;
    Id scene = h.create_scene("Show/Unload");
    Id c = h.add_container(scene, "C");
    Id f = h.add_function(c, "FeedReader");
    ASSERT_TRUE(h.set_param(f, "queryMode", "3"));
    ASSERT_TRUE(h.set_param(f, "filename", stalled.url("/stalled.json")));
    ASSERT_TRUE(h.set_param(f, "logLevel", "0"));
    h.run_frames(1);
    ASSERT_TRUE(h.press_button(f, "load"));
    ASSERT_TRUE(stalled.waitForRequests(1));
    // The instance goes first, then the module and with it the worker.
    EXPECT_TRUE(h.unload_plugin("FeedReader"));
    EXPECT_EQ(h.plugin("FeedReader"), nullptr);
    h.unload_scene(scene);
}
