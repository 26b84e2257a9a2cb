// The calling context through nested dispatch, the dispatcher, parameter
// writes through the host.
#include <cstring>

#include "host_test_support.h"
#include "kestra/host_api.h"

using namespace host_test;

namespace {

class ContextTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        s = h->create_scene("Show/Ctx");
        a = h->add_container(s, "A");
        c = h->add_container(s, "C");
        fa = h->add_function(a, "HostProbe");
        fc = h->add_function(c, "HostProbe");
        h->clear_logs();
    }
    Id s = 0, a = 0, c = 0, fa = 0, fc = 0;
};

TEST_F(ContextTest, OutsideAnyCallTheContextIsNone) {
    EXPECT_EQ(_api__get_local_container(), KESTRA_NO_ID);
    EXPECT_EQ(_api__get_sceneid_local(), KESTRA_NO_ID);
    EXPECT_EQ(_api__plugin_instance_local(), KESTRA_NO_ID);
    {
        auto ctx = h->enter(fc);
        EXPECT_EQ(_api__get_local_container(), c);
        EXPECT_EQ(_api__get_sceneid_local(), s);
        EXPECT_EQ(_api__plugin_instance_local(), fc);
        EXPECT_EQ(_api__get_objectid_from_current_object(), c);
    }
    EXPECT_EQ(_api__get_local_container(), KESTRA_NO_ID);
}

// A dispatcher call into another instance answers for the called instance and
// restores the caller's context on return.
TEST_F(ContextTest, NestedDispatchPushesAndPopsTheContext) {
    uint64_t reply = h->dispatch(fa, KESTRA_CODE('N', 'E', 'S', 'T'), fc);
    EXPECT_EQ(reply, 0xEC40u);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           probe_line("HostProbe", "DISPATCHER", fa, a, s, "code=NEST"),
                           probe_line("HostProbe", "DISPATCHER", fc, c, s, "code=ECHO"),
                           probe_line("HostProbe", "NESTED", fa, a, s, "reply=0xec40"),
                       }));
    ASSERT_EQ(h->dispatches().size(), 2u);
    const auto& outer = h->dispatches()[0];
    const auto& inner = h->dispatches()[1];
    EXPECT_EQ(outer.caller, KESTRA_NO_ID);
    EXPECT_EQ(outer.target, fa);
    EXPECT_EQ(outer.code, KESTRA_CODE('N', 'E', 'S', 'T'));
    EXPECT_EQ(outer.data, uint64_t(fc));
    EXPECT_EQ(outer.reply, 0xEC40u);
    EXPECT_TRUE(outer.delivered);
    EXPECT_EQ(inner.caller, fa);
    EXPECT_EQ(inner.target, fc);
    EXPECT_FALSE(inner.geometry);
}

TEST_F(ContextTest, UdatReplyIsTheBlockTheHostHandsOut) {
    void* block = nullptr;
    ASSERT_EQ(_api__get_function_dataptr(fa, &block), 1);
    EXPECT_EQ(h->dispatch(fa, KESTRA_CODE('U', 'D', 'A', 'T')), reinterpret_cast<uint64_t>(block));
    EXPECT_EQ(block, h->block(fa));
    EXPECT_EQ(_api__get_function_dataptr(12345, &block), 0);
}

// Built-in geometries leave the reply untouched; a geometry plug-in answers
// in its own context.
TEST_F(ContextTest, GeometryDispatcher) {
    Id text = h->set_geometry(a, "TEXT");
    uint64_t reply = 5;
    EXPECT_EQ(_api__geom_dispatcher(text, KESTRA_CODE('U', 'D', 'A', 'T'), 0, &reply), 0);
    EXPECT_EQ(reply, 5u);
    EXPECT_STREQ(_api__get_geom_type(text), "TEXT");

    Id g = h->set_geometry(c, "HostProbeGeom");
    Id ginst = h->geometry(g)->instance;
    h->clear_console();
    reply = 0;
    EXPECT_EQ(_api__geom_dispatcher(g, KESTRA_CODE('U', 'D', 'A', 'T'), 0, &reply), 1);
    EXPECT_EQ(reply, reinterpret_cast<uint64_t>(h->block(ginst)));
    EXPECT_EQ(lines(), (std::vector<std::string>{probe_line("HostProbeGeom", "DISPATCHER", ginst, c, s, "code=UDAT")}));
    EXPECT_STREQ(_api__get_geom_type(g), "HostProbeGeom");
    int32_t flag = 0;
    EXPECT_EQ(_api__plugin_instance_is_geometry(ginst, &flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(_api__plugin_instance_is_function(fa, &flag), 1);
    EXPECT_EQ(flag, 1);
}

// A plug-in's writes to its own parameters never raise its change callback;
// a write into another instance does.
TEST_F(ContextTest, OwnWritesRaiseNoChangedCallback) {
    h->dispatch(fa, KESTRA_CODE('S', 'E', 'L', 'F'), 42);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           probe_line("HostProbe", "DISPATCHER", fa, a, s, "code=SELF"),
                           probe_line("HostProbe", "SELFSET", fa, a, s, "result=1 count=42"),
                       }));
    h->clear_console();
    {
        auto ctx = h->enter(fc);
        int32_t v = 9;
        EXPECT_EQ(_api__set_function_params_2(fa, 2, "HostProbe", 0, &v, 0, 0, 0, 0), 1);
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{probe_line("HostProbe", "CHANGED", fa, a, s, "n=1")}));
    EXPECT_EQ(h->param(fa, "Count"), "9");
}

// Reads through the host copy at most the size reported for the parameter.
TEST_F(ContextTest, ParameterReadsByOffset) {
    ASSERT_TRUE(h->set_param(fa, "Label", std::string(40, 'L')));
    char buffer[600];
    std::memset(buffer, '#', sizeof buffer);
    char* value = buffer;
    EXPECT_EQ(_api__get_function_params(fa, 8, "HostProbe", 8, &value), 1);
    EXPECT_EQ(std::string(buffer), std::string(40, 'L'));
    float ratio = 0;
    EXPECT_EQ(_api__get_function_params(fa, 1, "HostProbe", 16, &ratio), 1);
    EXPECT_EQ(ratio, 0.5f);
    int32_t n = 0;
    EXPECT_EQ(_api__get_function_params(fa, 2, "HostProbe", 3, &n), 0);      // no parameter there
    EXPECT_EQ(_api__get_function_params(fa, 8, "HostProbe", 0, &value), 0);  // a number read as a text
    const char* text = "written";
    EXPECT_EQ(_api__set_function_params_2(fa, 8, "HostProbe", 8, &text, 100, 0, 0, 0), 1);
    EXPECT_EQ(h->param(fa, "Label"), "written");
    // A binding of another class (whose text there may be longer than the
    // caller's buffer) neither reads nor writes.
    EXPECT_EQ(_api__get_function_params(fa, 8, "HostProbeB", 8, &value), 0);
    EXPECT_EQ(_api__set_function_params_2(fa, 8, "HostProbeB", 8, &text, 100, 0, 0, 0), 0);
    EXPECT_EQ(_api__get_function_params(fa, 8, nullptr, 8, &value), 0);
    EXPECT_EQ(std::string(buffer), std::string(40, 'L'));
}

}  // namespace
