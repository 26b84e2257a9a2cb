// Shared-memory maps, keys and variant texts, change notices delivered to
// the registering instances at the start of a frame, the editor calls and
// the run-time bound host functions.
#include <algorithm>

#include "host_test_support.h"
#include "kestra/wrappers/wrappers.h"

using namespace host_test;
using Notice = StandIn::SharedMemoryNotice;

namespace {

// Each test starts with the ShmProbe plugin loaded, three sibling containers under one scene, and
// no pending notices.
class SharedMemoryTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_NE(test_support::loadProbes({"ShmProbe"}).plugin("ShmProbe"), nullptr);
        s = h->create_scene("Show/Shm");
        a = h->add_container(s, "A");
        b = h->add_container(s, "B");
        c = h->add_container(s, "C");
        h->clear_shared_memory_notices();
    }
    // An instance of the probe bound to (scope, key), as a loaded scene has it.
    Id probe(Id container, int scope, const std::string& key = "FT_COMMAND") {
        Id f = h->add_function(container, "ShmProbe");
        h->set_param(f, "Scope", std::to_string(scope));
        h->set_param(f, "Key", key);
        return f;
    }
    // Returns only the console lines that start with "ShmProbe " followed by the given word, for
    // example CHANGED or FRAME.
    std::vector<std::string> console_lines(const std::string& what) const {
        std::vector<std::string> out;
        for (const auto& l : lines("ShmProbe " + what)) out.push_back(l);
        return out;
    }
    // Builds the exact console line the probe prints for a notice, with the value in brackets so
    // that empty values and blanks stay visible.
    std::string changed(Id inst, Id map, const std::string& key, const std::string& value) const {
        return "ShmProbe CHANGED inst=" + std::to_string(inst) + " map=" + std::to_string(map) + " key=" + key +
               " value=[" + value + "]";
    }
    Id s = 0, a = 0, b = 0, c = 0;
};

TEST_F(SharedMemoryTest, MapsPerSceneGlobalAndDistributed) {
    Id s2 = h->create_scene("Show/Other");
    std::vector<Id> maps = {h->shared_memory(s), h->shared_memory(s2), h->global_shared_memory(),
                            h->distributed_shared_memory()};
    for (Id m : maps) {
        EXPECT_NE(m, 0u);
        EXPECT_NE(m, kestra::host::kNone);
        EXPECT_TRUE(SharedMemory(m).is_shared_memory());
        EXPECT_TRUE(SharedMemory(m).valid());
    }
    // Sorting and then unique must remove nothing, which proves the four map ids are all
    // different.
    std::vector<Id> sorted = maps;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(h->shared_memory(s), maps[0]);  // the same map every time
    // The raw API call must hand out the same map as the helper.
    EXPECT_EQ(int32_t(_api__scene_get_shared_script_memory(s)), int32_t(maps[0]));
    // kNone has no scene, so no map comes back for it.
    EXPECT_EQ(h->shared_memory(kestra::host::kNone), kestra::host::kNone);
    EXPECT_FALSE(SharedMemory(a).is_shared_memory());
    h->unload_scene(s2);
    // Unloading the scene invalidates its map.
    EXPECT_FALSE(SharedMemory(maps[1]).valid());
}

TEST_F(SharedMemoryTest, KeysAndValues) {
    SharedMemory shm(h->shared_memory(s));
    EXPECT_FALSE(shm.has_key("k"));
    EXPECT_EQ(shm.create_key("k"), 1);
    EXPECT_TRUE(shm.has_key("k"));
    ARRAY<char> out("old");
    // out starts as "old", so an empty result shows that find overwrote it.
    EXPECT_TRUE(shm.find("k", out));  // a new key holds the empty variant
    EXPECT_STREQ(out.text(), "");
    EXPECT_EQ(shm.set_value("k", VARIANT_VARIABLE(int32_t(12))), 1);
    EXPECT_EQ(shm.set_value("b", VARIANT_VARIABLE("x")), 1);  // made on write
    ARRAY<ARRAY<char>> keys;
    EXPECT_TRUE(shm.get_all_keys(keys));
    ASSERT_EQ(keys.size(), 2u);
    // Keys come back sorted: "b" comes first although "k" was created first.
    EXPECT_STREQ(keys[0].text(), "b");
    EXPECT_STREQ(keys[1].text(), "k");
    EXPECT_EQ(shm.delete_key("k"), 1);
    EXPECT_EQ(shm.delete_key("k"), 0);
    out = "left";
    // A failed find still empties the output text.
    EXPECT_FALSE(shm.find("k", out));
    EXPECT_EQ(out.size(), 0u);
    EXPECT_STREQ(out.text(), "");
    // Keys of one map are not in another.
    EXPECT_FALSE(SharedMemory(h->global_shared_memory()).has_key("b"));
}

TEST_F(SharedMemoryTest, AwkwardTextRoundTripsExactly) {
    // The cases cover empty text, separators, quotes, line ends, braces, backslashes, a leading
    // "s:", outer blanks and multibyte UTF-8; each must survive unchanged.
    const std::string texts[] = {"",
                                 "score=3;",
                                 "a;b;c",
                                 "it's \"quoted\"",
                                 "line\nbreak\r\n",
                                 "{braces} \\ back",
                                 "s:looks like a kind",
                                 "  blanks  ",
                                 "\xc3\xbc\xe2\x82\xac utf-8"};
    SharedMemory shm(h->shared_memory(s));
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        // Through the wrappers.
        EXPECT_EQ(shm.set_value("T", VARIANT_VARIABLE(t.c_str())), 1);
        VARIANT_VARIABLE v;
        ASSERT_TRUE(shm.find("T", v));
        ARRAY<char> back;
        EXPECT_TRUE(v.get_string(back));
        EXPECT_EQ(std::string(back.text()), t);
        EXPECT_EQ(h->shared_memory_text(shm.id(), "T"), t);
        // From outside, read by the wrappers.
        EXPECT_TRUE(h->write_shared_memory(shm.id(), "O", t));
        ASSERT_TRUE(shm.find("O", v));
        v.get_string(back);
        EXPECT_EQ(std::string(back.text()), t);
    }
}

TEST_F(SharedMemoryTest, VariantKindsReadBack) {
    bool flag = false;
    EXPECT_EQ(VARIANT_VARIABLE(true).get_bool(flag), 1);
    EXPECT_TRUE(flag);
    int32_t i = 0;
    EXPECT_EQ(VARIANT_VARIABLE(int32_t(-42)).get_int(i), 1);
    EXPECT_EQ(i, -42);
    double d = 0;
    EXPECT_EQ(VARIANT_VARIABLE(0.1).get_double(d), 1);
    // The exact comparison requires the double to round-trip with no loss.
    EXPECT_EQ(d, 0.1);
    VERTEX vx;
    EXPECT_EQ(VARIANT_VARIABLE(VERTEX(1, 2.5f, -3)).get_vertex(vx), 1);
    EXPECT_EQ(vx.x(), 1);
    EXPECT_EQ(vx.y(), 2.5f);
    EXPECT_EQ(vx.z(), -3);
    VARIANT_VARIABLE m;
    float in[16], out[16] = {};
    // Multiples of 1/4 are exact in float, so the matrix is compared exactly.
    for (int k = 0; k < 16; ++k) in[k] = float(k) / 4;
    m.set_matrix(in);
    EXPECT_EQ(m.get_matrix(out), 1);
    EXPECT_EQ(std::vector<float>(out, out + 16), std::vector<float>(in, in + 16));
    VARIANT_VARIABLE col;
    col.set_color(0x80FF0010u);
    uint32_t cv = 0;
    EXPECT_EQ(col.get_color(cv), 1);
    EXPECT_EQ(cv, 0x80FF0010u);
    // A text that is no number: the by-reference integer read stores 0.
    i = 5;
    EXPECT_EQ(VARIANT_VARIABLE("abc").get_int(i), 0);
    EXPECT_EQ(i, 0);
    // These raw variant texts carry numbers that are out of int32 range or not a number; the call
    // returns 0 and, unlike the read above, leaves i at 5.
    for (const char* outside : {"i:1e20", "i:-3e9", "i:nan"}) {
        i = 5;
        EXPECT_EQ(_api__variant_variable_get_int(outside, &i), 0) << outside;
        EXPECT_EQ(i, 5) << outside;
    }
    ARRAY<char> text;
    EXPECT_TRUE(VARIANT_VARIABLE(int32_t(7)).get_string(text));
    EXPECT_STREQ(text.text(), "7");
}

TEST_F(SharedMemoryTest, NoticesGoToTheRegisteredInstancesBeforeTheFrame) {
    Id p1 = probe(a, 0);
    Id p2 = probe(b, 0);
    Id pg = probe(c, 1);  // the global map
    // Loading the scene is what registers the probes, in instance order.
    h->load(s);
    Id map = h->shared_memory(s);
    EXPECT_EQ(h->shared_memory_registrations(),
              (std::vector<Notice>{
                  {p1, map, "FT_COMMAND"}, {p2, map, "FT_COMMAND"}, {pg, h->global_shared_memory(), "FT_COMMAND"}}));
    h->clear_console();
    h->write_shared_memory(map, "FT_COMMAND", "first");
    h->write_shared_memory(map, "FT_COMMAND", "score=3;");  // one notice per instance and frame
    h->write_shared_memory(map, "Other", "not registered");
    // Writes only queue notices; delivery waits for run_frames.
    EXPECT_TRUE(h->shared_memory_notices().empty());  // nothing before the frame
    h->run_frames(1);
    const std::string f = "ShmProbe FRAME inst=";
    // Both writes to FT_COMMAND collapse into one notice per instance that carries the latest
    // value. The CHANGED lines come before every FRAME line, and pg on the global map gets no
    // notice.
    EXPECT_EQ(lines("ShmProbe"),
              (std::vector<std::string>{changed(p1, map, "FT_COMMAND", "score=3;"),
                                        changed(p2, map, "FT_COMMAND", "score=3;"), f + std::to_string(p1),
                                        f + std::to_string(p2), f + std::to_string(pg)}));
    EXPECT_EQ(h->shared_memory_notices(), (std::vector<Notice>{{p1, map, "FT_COMMAND"}, {p2, map, "FT_COMMAND"}}));
    h->clear_console();
    h->run_frames(1);
    // A second frame with no new writes prints no CHANGED line.
    EXPECT_TRUE(console_lines("CHANGED").empty());  // delivered once

    h->write_shared_memory(h->global_shared_memory(), "FT_COMMAND", "global");
    h->run_frames(1);
    // A write to the global map reaches only pg, which is registered there.
    EXPECT_EQ(console_lines("CHANGED"),
              (std::vector<std::string>{changed(pg, h->global_shared_memory(), "FT_COMMAND", "global")}));
}

TEST_F(SharedMemoryTest, AWritersOwnWriteDoesNotCallItBack) {
    Id p1 = probe(a, 0);
    Id p2 = probe(b, 0);
    h->load(s);
    Id map = h->shared_memory(s);
    h->set_param(p1, "Value", "from p1");
    h->clear_console();
    // Pressing Write makes p1 write its Value parameter into the map, and the notices are then
    // delivered without running a frame.
    h->press_button(p1, "Write");
    h->deliver_shared_memory_notices();
    // Only p2 sees the change; the writer p1 is left out.
    EXPECT_EQ(console_lines("CHANGED"), (std::vector<std::string>{changed(p2, map, "FT_COMMAND", "from p1")}));
}

TEST_F(SharedMemoryTest, NoNoticeAfterCleanupOrUnregistering) {
    Id p1 = probe(a, 0);
    Id p2 = probe(b, 0);
    Id p3 = probe(c, 0);
    h->load(s);
    Id map = h->shared_memory(s);
    h->write_shared_memory(map, "FT_COMMAND", "pending");
    // p1 is deleted while its notice is still queued, and p3 drops its registration with the
    // Unregister button, so only p2 hears about "pending".
    h->delete_function(p1);  // queued notice dropped with the instance
    h->press_button(p3, "Unregister");
    h->clear_console();
    h->run_frames(1);
    EXPECT_EQ(console_lines("CHANGED"), (std::vector<std::string>{changed(p2, map, "FT_COMMAND", "pending")}));
    EXPECT_EQ(h->shared_memory_registrations(), (std::vector<Notice>{{p2, map, "FT_COMMAND"}}));
    // Deleting p2's container removes its registration, which leaves none at all.
    h->delete_container(b);
    EXPECT_TRUE(h->shared_memory_registrations().empty());
}

TEST_F(SharedMemoryTest, NoticesRaisedByACallbackWaitForTheNextFrame) {
    Id p1 = probe(a, 0);
    Id relay = probe(b, 0, "Relay");
    h->load(s);
    Id map = h->shared_memory(s);
    // p1 hears "relay" in the first frame.
    h->write_shared_memory(map, "FT_COMMAND", "relay");
    h->clear_console();
    h->run_frames(1);
    EXPECT_EQ(console_lines("CHANGED"), (std::vector<std::string>{changed(p1, map, "FT_COMMAND", "relay")}));
    h->clear_console();
    h->run_frames(1);
    // The value "relayed" under key Relay, written during the first frame's callbacks, is
    // delivered only in the second frame.
    EXPECT_EQ(console_lines("CHANGED"), (std::vector<std::string>{changed(relay, map, "Relay", "relayed")}));
}

TEST_F(SharedMemoryTest, RegistrationNeedsAnInstance) {
    Id map = h->shared_memory(s);
    // Without an entered instance there is no one to notify, so registration fails.
    EXPECT_EQ(_api__shared_memory_register_changed_callback(map, "k"), 0);  // outside any call
    Id p = probe(a, 0);
    auto ctx = h->enter(p);
    EXPECT_EQ(_api__shared_memory_register_changed_callback(map, nullptr), 0);
    // An id that is not a map fails too.
    EXPECT_EQ(_api__shared_memory_register_changed_callback(a, "k"), 0);  // not a map
    EXPECT_EQ(_api__shared_memory_register_changed_callback(map, "k"), 1);
}

TEST_F(SharedMemoryTest, EditorCallsAreRecorded) {
    Id p = probe(a, 0);
    {
        auto ctx = h->enter(p);
        CONTAINER ca(a);
        GUI::send_error_msg("bad value");
        GUI::send_info_msg("note");
        GUI::container_editor_update(ca);
        GUI::container_set_open(ca, 1);
        EXPECT_EQ(GUI::container_get_open(ca), 1);
        GUI::tree_editor_update();
    }
    std::vector<std::string> got;
    // Each editor record is printed as instance, call, name and value, so the whole sequence can
    // be compared at once.
    for (const auto& r : h->gui())
        got.push_back(std::to_string(r.instance) + " " + r.call + " " + r.name + " " + std::to_string(r.value));
    const std::string i = std::to_string(p) + " ";
    EXPECT_EQ(
        got, (std::vector<std::string>{i + "_api__gui_send_error_msg bad value 0", i + "_api__gui_send_info_msg note 0",
                                       i + "_api__gui_container_editor_update  " + std::to_string(a),
                                       i + "_api__gui_container_set_open " + std::to_string(a) + " 1",
                                       i + "_api__gui_tree_editor_update  0"}));
}

// ---- run-time bound functions ----

int g_lookups = 0;
// A resolver that counts lookups and never finds anything.
void* miss(const char*) {
    ++g_lookups;
    return nullptr;
}
// Clearing the resolver around resolve makes it use the default lookup instead of calling back
// into real without end; real is reinstalled afterwards.
void* real(const char* name) {
    ++g_lookups;
    soft_bound::set_resolver(nullptr);
    void* p = soft_bound::resolve(name);
    soft_bound::set_resolver(real);
    return p;
}

TEST_F(SharedMemoryTest, SoftBoundFunctionsRetryUntilFoundThenKeep) {
    Id f = h->add_function(a, "HostProbe");
    const char* entries[] = {"one", "two", nullptr};
    auto ctx = h->enter(f);
    // forget drops bindings cached by earlier tests, so the lookup counts start clean.
    soft_bound::forget();
    g_lookups = 0;
    soft_bound::set_resolver(miss);
    EXPECT_EQ(GUI::update_parameter_entries("Choice", entries), 0);
    EXPECT_EQ(GUI::update_parameter_entries("Choice", entries), 0);
    // Each call after a miss looks the function up again and returns 0, and no editor call is
    // recorded.
    EXPECT_EQ(g_lookups, 2);  // a miss is tried again
    EXPECT_TRUE(h->gui().empty());
    soft_bound::set_resolver(real);
    EXPECT_EQ(GUI::update_parameter_entries("Choice", entries), 1);
    EXPECT_EQ(GUI::update_parameter_entries("Choice", entries), 1);
    // Two misses plus one successful lookup make 3; the second successful call reuses the binding.
    EXPECT_EQ(g_lookups, 3);  // found once, kept
    ASSERT_EQ(h->gui().size(), 2u);
    EXPECT_EQ(h->gui()[0].entries, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(h->gui()[0].instance, f);
    // Resetting the resolver and the cache keeps later tests from inheriting this one's binding.
    soft_bound::set_resolver(nullptr);
    soft_bound::forget();
}

TEST_F(SharedMemoryTest, SoftBindingCanBeSwitchedOffInTheHost) {
    Id inner = h->add_container(a, "Inner");
    soft_bound::forget();
    h->set_soft_binding("_api__container_get_is_visible", false);
    bool visible = true;
    // With the binding switched off, the call returns 0 and does not write to visible.
    EXPECT_EQ(CONTAINER(inner).get_is_visible(false, false, &visible), 0);
    EXPECT_TRUE(visible);  // untouched
    h->set_soft_binding("_api__container_get_is_visible", true);
    EXPECT_EQ(CONTAINER(inner).get_is_visible(false, false, &visible), 1);
    EXPECT_TRUE(visible);
    // Turning off the parent A makes Inner invisible as well.
    _api__container_set_active(a, 0);
    EXPECT_EQ(CONTAINER(inner).get_is_visible(false, false, &visible), 1);
    EXPECT_FALSE(visible);  // a parent is off
    // A container with no id returns 0.
    EXPECT_EQ(CONTAINER(kestra::host::kNone).get_is_visible(false, false, &visible), 0);
}

TEST(SoftBoundLookup, FindsOnlyTheHostsFunctions) {
    soft_bound::set_resolver(nullptr);
    EXPECT_EQ(soft_bound::resolve("_api__container_get_is_visible"),
              reinterpret_cast<void*>(&_api__container_get_is_visible));
    // Lookup is limited to the host library, so malloc is not found even though the process has
    // it.
    EXPECT_EQ(soft_bound::resolve("malloc"), nullptr);  // not in the host library itself
    EXPECT_EQ(soft_bound::resolve("no_such_function"), nullptr);
}

}  // namespace
