// A host command received over UDP goes out even when no pool can be found
// for the call (one pool per scene, called outside any scene).
#include <dlfcn.h>

#include <fstream>

#include "fontis/IDataHandlerImpl.h"
#include "kestra/plugin_abi.h"
#include "pool_test_support.h"

using namespace pool_test;

TEST(PoolWithoutPool, HostCommandStillGoesOut) {
    std::ofstream("Fontis.ini") << "MultiFontis=1\n";
    IDataHandlerImpl::init();
    ASSERT_EQ(IDataHandlerImpl::IsMultiFontis(), 1);
    StandIn& h = host();
    const Id fontis = h.add_function(h.create_scene("Show/Alone"), "Fontis");
    const int port = freeUdpPort(7501);
    for (auto [name, value] : {std::pair{"UDPHost", std::string("127.0.0.1")},
                               std::pair{"UDPPort", std::to_string(port)}, std::pair{"EnableUDP", std::string("1")}}) {
        std::string error;
        ASSERT_TRUE(h.set_param(fontis, name, value, &error)) << error;
    }
    // Called by hand outside any scene, so the instance's scene stays unknown
    // and there is no pool for it.
    void* module = dlopen((std::string(FONTIS_PLUGIN_DIR) + "/Fontis.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto perFrame = reinterpret_cast<kestra_plugin_block_fn>(dlsym(module, "PLUGIN_EXEC_PER_FIELD"));
    ASSERT_NE(perFrame, nullptr);
    ASSERT_EQ(IDataHandlerImpl::getFontis(-1, false), nullptr);
    h.clear_logs();
    sendDatagram(port, "0 MAIN*ONAIR GET_INFO");
    perFrame(h.block(fontis));
    bool logged = false;
    for (const auto& c : h.commands()) logged = logged || c.text == "0 MAIN*ONAIR GET_INFO";
    EXPECT_TRUE(logged);
    sendDatagram(port, "lost=1");
    perFrame(h.block(fontis));  // no pool: nothing to do, nothing breaks
    dlclose(module);
}
