// FeedSHM and FeedSHMTracker loaded into the stand-in host with its shared
// memory maps and change notices.
#include <string>

#include "param_host.h"

using namespace param_test;

// The review's case: Global scope with the entry filter.
TEST_F(ParamHost, ShmWritesTrimmedValueToGlobalKey) {
    Id f = add(c, "FeedSHM",
               {{"FieldName", "v"},
                {"ShmType", "Global"},
                {"ShmName", "K"},
                {"TrimOptions", "1"},
                {"ChooseEntry", "1"},
                {"Number", "2"}});
    start();
    const Id global = h->global_shared_memory();
    set("v", "a::b::c");
    EXPECT_EQ(h->shared_memory_text(global, "K"), "b");
    // A sub-option change sends the current value again at once.
    setParam(f, "Number", "3");
    EXPECT_EQ(h->shared_memory_text(global, "K"), "c");
    // Without TrimOptions the value goes as it came.
    setParam(f, "TrimOptions", "0");
    EXPECT_EQ(h->shared_memory_text(global, "K"), "a::b::c");
}

// Scene and distributed scopes; a changed key is made in its map.
TEST_F(ParamHost, ShmScopes) {
    Id f = add(c, "FeedSHM", {{"FieldName", "v"}, {"ShmName", "S"}});
    start();
    EXPECT_TRUE(h->shared_memory_text(h->shared_memory(scene), "S").has_value());
    set("v", "scene value");
    EXPECT_EQ(h->shared_memory_text(h->shared_memory(scene), "S"), "scene value");
    setParam(f, "ShmType", " Distributed  ");
    set("v", "far");
    EXPECT_EQ(h->shared_memory_text(h->distributed_shared_memory(), "S"), "far");
    EXPECT_EQ(h->shared_memory_text(h->shared_memory(scene), "S"), "scene value");
}

// Expression mode filters only when TrimOptions is on.
TEST_F(ParamHost, ShmExpressionFiltersOnlyWithTrimOptions) {
    Id f = add(c, "FeedSHM",
               {{"FieldName", "v"},
                {"ShmType", "Global"},
                {"ShmName", "E"},
                {"ExprType", "FT Expression"},
                {"Expression", "x::y"},
                {"TrimOptions", "1"},
                {"ChooseEntry", "1"},
                {"Number", "2"}});
    start();
    const Id global = h->global_shared_memory();
    set("v", "1");
    EXPECT_EQ(h->shared_memory_text(global, "E"), "y");
    setParam(f, "TrimOptions", "0");
    EXPECT_EQ(h->shared_memory_text(global, "E"), "x::y");
}

// An expression that refers to the own field writes its text on every change.
TEST_F(ParamHost, ShmExpressionFollowsTheField) {
    add(c, "FeedSHM",
        {{"FieldName", "v"},
         {"ShmType", "Global"},
         {"ShmName", "X"},
         {"ExprType", "FT Expression"},
         {"Expression", "value $(v) now"}});
    start();
    const Id global = h->global_shared_memory();
    set("v", "7");
    EXPECT_EQ(h->shared_memory_text(global, "X"), "value 7 now");
    set("v", "8");
    EXPECT_EQ(h->shared_memory_text(global, "X"), "value 8 now");
}

// The tracker follows its key; after a rename the old key is ignored, one
// registration is kept at a time, and none after deletion.
TEST_F(ParamHost, ShmTrackerFollowsRenamedKeyAndStopsWhenDeleted) {
    Id tracker = add(c, "FeedSHMTracker", {{"FieldName", "t"}, {"ShmType", "Global"}, {"ShmName", "A"}});
    start();
    const Id global = h->global_shared_memory();
    EXPECT_EQ(h->shared_memory_registrations(), (std::vector<StandIn::SharedMemoryNotice>{{tracker, global, "A"}}));
    h->write_shared_memory(global, "A", "x");
    h->run_frames(1);
    EXPECT_EQ(h->shared_memory_notices().size(), 1u);
    EXPECT_EQ(value("t"), "x");

    setParam(tracker, "ShmName", "B");
    EXPECT_EQ(h->shared_memory_registrations(), (std::vector<StandIn::SharedMemoryNotice>{{tracker, global, "B"}}));
    h->write_shared_memory(global, "A", "y");
    h->run_frames(1);
    EXPECT_EQ(value("t"), "x");
    h->write_shared_memory(global, "B", "z");
    h->run_frames(1);
    EXPECT_EQ(value("t"), "z");

    // The field goes with its only handler; no notice reaches the instance.
    h->delete_function(tracker);
    EXPECT_TRUE(h->shared_memory_registrations().empty());
    h->clear_shared_memory_notices();
    h->write_shared_memory(global, "B", "after");
    h->run_frames(1);
    EXPECT_TRUE(h->shared_memory_notices().empty());
}

// A FeedSHM write reaches a tracker on the same key in the next frame.
TEST_F(ParamHost, ShmWriterFeedsTracker) {
    add(c, "FeedSHM", {{"FieldName", "in"}, {"ShmName", "LINK"}});
    Id d = h->add_container(scene, "D");
    add(d, "FeedSHMTracker", {{"FieldName", "mirror"}, {"ShmName", "LINK"}});
    start();
    set("in", "through; the \"map\"");
    h->run_frames(1);
    EXPECT_EQ(value("mirror"), "through; the \"map\"");
}
