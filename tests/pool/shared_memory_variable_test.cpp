// SharedMemoryVariable against the stand-in host's shared memory.
#include "fontis_shared/SharedMemoryVariable.h"
#include "kestra/host_api.h"
#include "kestra/stand_in.h"

#include <gtest/gtest.h>

using fontis::SharedMemoryVariable;
using kestra::host::Id;
using kestra::host::StandIn;

namespace {

// StandIn::get returns one host shared by all tests. SetUp unloads every scene, so each test sees
// exactly one scene with its Probe instance.
class SharedMemoryVariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Id s : h.scenes()) h.unload_scene(s);
        scene = h.create_scene("Show/Shm");
        instance = h.add_function(scene, "Probe");  // an inert placeholder gives a calling context
    }
    StandIn& h = StandIn::get();
    Id scene = kestra::host::kNone;
    Id instance = kestra::host::kNone;
};

}  // namespace

TEST_F(SharedMemoryVariableTest, ScopesBindTheirMaps) {
    // The returned context makes instance the caller until it goes out of scope. Scene scope
    // resolves to the map of that instance's scene.
    auto context = h.enter(instance);
    SharedMemoryVariable v;
    EXPECT_EQ(v.bindScope(SharedMemoryVariable::kSceneScope), static_cast<int>(h.shared_memory(scene)));
    EXPECT_EQ(v.bindScope(SharedMemoryVariable::kGlobalScope), static_cast<int>(h.global_shared_memory()));
    // An unknown scope returns kNoMap and leaves the earlier global binding in place.
    EXPECT_EQ(v.bindScope(3), SharedMemoryVariable::kNoMap);
    EXPECT_EQ(v.mapId(), h.global_shared_memory()) << "an unknown scope keeps the map";
    EXPECT_EQ(v.bindScope(SharedMemoryVariable::kDistributedScope), static_cast<int>(h.distributed_shared_memory()));
}

TEST_F(SharedMemoryVariableTest, KeysAndFailureCodes) {
    auto context = h.enter(instance);
    SharedMemoryVariable v;
    // Without a map, kNoMap is reported before any check of the key.
    EXPECT_EQ(v.setValue("x"), SharedMemoryVariable::kNoMap);
    EXPECT_EQ(v.getValue(), nullptr);
    v.bindScope(SharedMemoryVariable::kSceneScope);
    EXPECT_EQ(v.setValue("x"), SharedMemoryVariable::kNoKey);
    EXPECT_EQ(v.registerChangedCallback(), SharedMemoryVariable::kNoKey);
    // setKey creates a key that the bound map lacks.
    EXPECT_EQ(v.setKey("made"), 0);
    EXPECT_TRUE(h.shared_memory_text(h.shared_memory(scene), "made").has_value()) << "a missing key is created";
    // An empty or null key is refused with kNoKey, and the earlier key stays bound.
    EXPECT_EQ(v.setKey(""), SharedMemoryVariable::kNoKey);
    EXPECT_EQ(v.setKey(nullptr), SharedMemoryVariable::kNoKey);
    EXPECT_EQ(v.key(), "made") << "the old key stays";
    h.write_shared_memory(h.shared_memory(scene), "gone", "1");
    SharedMemoryVariable w;
    w.bindScope(SharedMemoryVariable::kSceneScope);
    EXPECT_EQ(w.setKey("gone"), 0);
    // Deleting the key behind w's back makes register and unregister report kMissingKey and
    // getValue return null.
    _api__shared_script_memory_delete_key(w.mapId(), "gone");
    EXPECT_EQ(w.registerChangedCallback(), SharedMemoryVariable::kMissingKey);
    EXPECT_EQ(w.unregisterChangedCallback(), SharedMemoryVariable::kMissingKey);
    EXPECT_EQ(w.getValue(), nullptr);
}

TEST_F(SharedMemoryVariableTest, TextsRoundTripExactly) {
    auto context = h.enter(instance);
    SharedMemoryVariable v;
    v.bindScope(SharedMemoryVariable::kGlobalScope);
    v.setKey("text");
    // Empty text, separators, doubled quotes, line ends and a prefix that looks like a type tag
    // must all come back byte for byte, both through v and straight from the host map.
    for (const char* text : {"", "a=1;b=2;", "\"\"quoted\"\" 'x'", "line\nfeed\r\n", "s:looks like a variant"}) {
        EXPECT_EQ(v.setValue(text), 0);
        const char* read = v.getValue();
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read, text);
        EXPECT_EQ(h.shared_memory_text(v.mapId(), "text").value_or("(missing)"), text);
    }
}

// Registration and unregistration happen inside the instance's context. The host's registration
// list is read outside it and records that instance and key.
TEST_F(SharedMemoryVariableTest, ChangeNoticesForTheRegisteringInstance) {
    SharedMemoryVariable v;
    {
        auto context = h.enter(instance);
        v.bindScope(SharedMemoryVariable::kSceneScope);
        v.setKey("watched");
        EXPECT_EQ(v.registerChangedCallback(), 0);
    }
    const auto regs = h.shared_memory_registrations();
    ASSERT_EQ(regs.size(), 1u);
    EXPECT_EQ(regs[0].instance, instance);
    EXPECT_EQ(regs[0].key, "watched");
    {
        auto context = h.enter(instance);
        EXPECT_EQ(v.unregisterChangedCallback(), 0);
    }
    EXPECT_TRUE(h.shared_memory_registrations().empty());
}
