// Parameter binding by (class, parameter), the value operations of a bound
// parameter, geometry parameters through the wrappers and the command
// interpreter, and per-character text properties.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "host_test_support.h"
#include "kestra/wrappers/wrappers.h"

using namespace host_test;
using kestra::host::GeometryParam;

namespace {

class ParametersTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The static local registers the ValueKinds class only once per process. Each SetUp then
        // asserts the stored result of that first call. The rows are name, type code and reported
        // size; "s" reports size 10.
        static bool added = StandIn::get().add_geometry_class(
            "ValueKinds", "VALUEKINDS",
            {{"f", 1, 4}, {"i", 2, 4}, {"c", 4, 4}, {"s", 8, 10}, {"p", 17, 8}, {"cp", 99, 4}});
        ASSERT_TRUE(added);
        s = h->create_scene("Show/Params");
        a = h->add_container(s, "A");
        g = h->set_geometry(a, "TEXT");
        b = h->add_container(s, "B");
        gb = h->set_geometry(b, "HostProbeGeom");
        fa = h->add_function(a, "HostProbe");
        h->clear_logs();
    }
    // Renders an id in the "#<id>" form used in command paths.
    std::string ref(Id id) const { return "#" + std::to_string(id); }
    GEOMETRY geometry_of(Id container) const { return GEOMETRY(CONTAINER(container)); }
    // Renders each logged call as name(args), so a test can search for one exact call.
    std::vector<std::string> host_calls() const {
        std::vector<std::string> out;
        for (const auto& r : h->calls()) out.push_back(r.name + "(" + r.args + ")");
        return out;
    }
    Id s = 0, a = 0, g = 0, b = 0, gb = 0, fa = 0;
};

// The value operations per type: assign a double, an integer, a text; read
// back; sum with an operand (the stored value unchanged).
TEST_F(ParametersTest, ValueOperationsByType) {
    // Type 17 keeps the pointer it is given, so the later check compares addresses, not text.
    static const char* kPointed = "pointed";
    struct Row {
        const char* name;
        int32_t type;
        double after_double;     // as_double after assigning 2.75
        bool text_after_number;  // a text is still there after a number
        const char* after_text;  // as_text after assigning "hello world!" to a fresh binding
        double sum_after_int;    // (assign 7) + 0.5
    };
    const Row rows[] = {
        {"f", 1, 2.75, false, nullptr, 7.5},  {"i", 2, 2.0, false, nullptr, 7.5},
        {"c", 4, 2.0, false, nullptr, 7.5},   {"s", 8, 0.0, false, "hello worl", 0.5},  // cut at the reported size 10
        {"p", 17, 0.0, false, kPointed, 0.5}, {"cp", 99, 0.0, false, nullptr, 0.5},
    };
    // Every step binds a fresh parameter, so one assignment never affects the next check.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PLUGIN_PARAMETER p("ValueKinds", r.name);
        ASSERT_TRUE(p.valid());
        EXPECT_EQ(p.get_type(), r.type);
        EXPECT_EQ(p.character_property() != nullptr, r.type == 99);

        PLUGIN_PARAMETER d("ValueKinds", r.name);
        // Assigning 2.75: the float row reads 2.75, the integer and colour rows truncate to 2, and
        // the string, pointer and character rows read 0.
        d = 2.75;
        EXPECT_DOUBLE_EQ(d.as_double(), r.after_double);
        EXPECT_EQ(d.as_int(), int32_t(r.after_double));
        EXPECT_EQ(d.as_bool(), r.after_double != 0);
        EXPECT_EQ(d.as_text() != nullptr, r.text_after_number);
        EXPECT_EQ(d.character_property(), nullptr);

        PLUGIN_PARAMETER n("ValueKinds", r.name);
        n = int32_t(7);
        // Rows whose sum is 7.5 store the 7. The others read 0, so n + 0.5 is 0.5, and the stored
        // value is not changed by the sum.
        EXPECT_EQ(n.as_int(), r.sum_after_int == 7.5 ? 7 : 0);
        EXPECT_DOUBLE_EQ(n + 0.5, r.sum_after_int);
        EXPECT_DOUBLE_EQ(n.as_double(), r.sum_after_int == 7.5 ? 7.0 : 0.0);

        PLUGIN_PARAMETER t("ValueKinds", r.name);
        // "hello world!" has 12 characters; the "s" row keeps only the 10 of its reported size.
        t = r.type == 17 ? kPointed : "hello world!";
        if (r.after_text == nullptr) {
            EXPECT_EQ(t.as_text(), nullptr);
            EXPECT_EQ(t.as_int(), 0);
        } else {
            ASSERT_NE(t.as_text(), nullptr);
            EXPECT_STREQ(t.as_text(), r.after_text);
        }
        if (r.type == 17) {
            EXPECT_EQ(t.as_text(), kPointed);
        }
        EXPECT_EQ(t.character_property() != nullptr, r.type == 99);
    }
}

// Numbers from outside may not fit: the conversions saturate, a NaN is 0.
TEST_F(ParametersTest, OutOfRangeNumbersSaturate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        double assigned;
        int32_t as_int;
    };
    const Row rows[] = {
        {"i", 1e20, INT32_MAX}, {"i", -1e20, INT32_MIN}, {"i", nan, 0},
        {"f", 1e30, INT32_MAX}, {"f", -1e30, INT32_MIN}, {"c", -1e30, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.assigned));
        PLUGIN_PARAMETER p("ValueKinds", r.name);
        p = r.assigned;
        EXPECT_EQ(p.as_int(), r.as_int);
    }
    PLUGIN_PARAMETER i("ValueKinds", "i");
    i = int32_t(INT32_MAX);
    // Adding to INT32_MAX saturates instead of wrapping.
    EXPECT_EQ(i + int32_t(1), INT32_MAX);
}

TEST_F(ParametersTest, ColourReadsAsBitsOrUnsigned) {
    PLUGIN_PARAMETER c("ValueKinds", "c");
    // The colour's bits read as a negative int but as an unsigned double. Adding 1 works on the
    // bits, giving 0xFF00FF01.
    c = uint32_t(0xFF00FF00u);
    EXPECT_EQ(c.as_int(), int32_t(0xFF00FF00u));
    EXPECT_DOUBLE_EQ(c.as_double(), 4278255360.0);
    EXPECT_EQ(c + int32_t(1), int32_t(0xFF00FF01u));
    // 4294967297 is 2^32 + 1; keeping the low 32 bits leaves 1.
    c = 4294967297.0;  // through 64 bits, the low 32 kept
    EXPECT_EQ(c.as_int(), 1);
}

TEST_F(ParametersTest, FloatNaNReadsTrue) {
    PLUGIN_PARAMETER f("ValueKinds", "f");
    EXPECT_FALSE(f.as_bool());
    f = std::nan("");
    // A NaN compares unequal to zero, so as_bool is true.
    EXPECT_TRUE(f.as_bool());
}

TEST_F(ParametersTest, BindingReportsTypeOffsetAndSize) {
    struct Case {
        const char* plugin;
        const char* param;
        int32_t type;
        int32_t size;
    };
    // The class names "Text" and "TEXT" both bind text. Under "Text", kerning still reports size
    // 65536, but under "TEXT" it reports 4.
    const Case cases[] = {
        {"Text", "text", 11, 65536},       {"TEXT", "text", 11, 65536},   // the geometry type names the same class
        {"Text", "kerning", 1, 65536},                                    // "Text" always gets 65536
        {"TEXT", "kerning", 1, 4},         {"HostProbe", "Count", 2, 4},  // at the block's start
        {"HostProbe", "Label", 8, 511},    {"HostProbe", "Ratio", 1, 4},   {"HostProbe", "Tint", 4, 4},
        {"HostProbe", "Notes", 11, 65535}, {"HostProbe", "Choice", 31, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + "/" + c.param);
        PLUGIN_PARAMETER p(c.plugin, c.param);
        EXPECT_EQ(p.get_host_result(), 1);
        EXPECT_TRUE(p.valid());
        EXPECT_NE(p.get_byte_offset(), 0);
        EXPECT_EQ(p.get_type(), c.type);
        EXPECT_EQ(p.get_size(), c.size);
        EXPECT_STREQ(p.get_plugin_name(), c.plugin);
        EXPECT_STREQ(p.get_parameter_name(), c.param);
    }
    // A push button binds without a place: its binder learns the type and
    // presses it; no value is read or written through the binding.
    PLUGIN_PARAMETER fire("HostProbe", "Fire");
    EXPECT_TRUE(fire.valid());
    EXPECT_EQ(fire.get_type(), 6);
    // A button reports an offset of -1 and a size of 0.
    EXPECT_EQ(fire.get_byte_offset(), -1);
    EXPECT_EQ(fire.get_size(), 0);
    // Not bindable: unknown names, user data, a null name (no call).
    const std::vector<std::pair<const char*, const char*>> unbindable = {
        {"Text", "Text"}, {"text", "text"}, {"HostProbe", "Scratch"}, {"Nobody", "text"}};
    for (auto [plugin, param] : unbindable) {
        PLUGIN_PARAMETER p(plugin, param);
        EXPECT_FALSE(p.valid()) << plugin << "/" << param;
    }
    // After clearing the log, a null class name must make no host call at all.
    h->clear_logs();
    PLUGIN_PARAMETER none(nullptr, "text");
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.get_plugin_name(), nullptr);
    EXPECT_TRUE(h->calls().empty());
}

TEST_F(ParametersTest, TextOfTheTextGeometryRoundTrips) {
    GEOMETRY geom = geometry_of(a);
    ASSERT_EQ(geom.id(), g);
    EXPECT_STREQ(geom.get_type(), "TEXT");
    PLUGIN_PARAMETER text("Text", "text");
    text = "hello";
    // set_params writes the value, and one rebuild is counted on the host.
    EXPECT_EQ(geom.set_params(text), 1);
    EXPECT_EQ(geom.rebuild(), 1);
    EXPECT_EQ(h->geometry_param(g, "text"), "hello");
    EXPECT_EQ(h->rebuilds(g), 1);

    // Read back through a binding by the geometry's own type name.
    PLUGIN_PARAMETER back(geom.get_type(), "text");
    EXPECT_EQ(geom.get_params(back), 1);
    EXPECT_STREQ(back.as_text(), "hello");

    PLUGIN_PARAMETER kerning("Text", "kerning");
    kerning = 1.25;
    EXPECT_EQ(geom.set_params(kerning), 1);
    PLUGIN_PARAMETER k2("Text", "kerning");
    EXPECT_EQ(geom.get_params(k2), 1);
    EXPECT_FLOAT_EQ(k2.as_float(), 1.25f);
}

TEST_F(ParametersTest, PointGeometriesBindTheirPoints) {
    struct Case {
        const char* type;
        const char* param;
    };
    // Point names carry indices. Graph accepts X0 and Y99 but not X100, and 2DPatch accepts
    // controlPointX_40 but not controlPointX_0.
    const Case cases[] = {
        {"Graph", "X0"},      {"Graph", "Y99"},    {"2DPatch", "controlPointX_40"}, {"2DRibbon", "controlPointW_301"},
        {"Arrow", "Point1X"}, {"Arrow", "Point2Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.param);
        Id container = h->add_container(s, c.type);
        Id geom = h->set_geometry(container, c.type);
        GEOMETRY g(CONTAINER{container});
        EXPECT_STREQ(g.get_type(), c.type);
        PLUGIN_PARAMETER p(c.type, c.param);
        ASSERT_TRUE(p.valid());
        EXPECT_EQ(p.get_type(), PP_FLOAT);
        p = 12.5;
        EXPECT_EQ(g.set_params(p), 1);
        // The host stores the float as the text "12.5".
        EXPECT_EQ(h->geometry_param(geom, c.param), "12.5");
        PLUGIN_PARAMETER back(c.type, c.param);
        EXPECT_EQ(g.get_params(back), 1);
        EXPECT_FLOAT_EQ(back.as_float(), 12.5f);
    }
    EXPECT_FALSE(PLUGIN_PARAMETER("Graph", "X100").valid());
    EXPECT_FALSE(PLUGIN_PARAMETER("2DPatch", "controlPointX_0").valid());
}

TEST_F(ParametersTest, CommandSetIsReadBackByTheBinding) {
    GEOMETRY geom = geometry_of(a);
    // The value contains a semicolon, quotes and a newline. SET takes the rest of the line
    // unchanged, whether it is addressed through the container or straight to the geometry.
    const std::string value = "score 3; \"quoted\"\nsecond line";
    for (Id target : {a, g}) {
        auto r = h->send_command("-1 " + ref(target) + "*GEOM*text SET " + value);
        EXPECT_EQ(r.result, 1);
        PLUGIN_PARAMETER text("Text", "text");
        EXPECT_EQ(geom.get_params(text), 1);
        EXPECT_EQ(std::string(text.as_text()), value);
    }
    EXPECT_EQ(h->send_command("-1 " + ref(a) + "*GEOM*kerning SET 2.5").result, 1);
    PLUGIN_PARAMETER k("Text", "kerning");
    geom.get_params(k);
    EXPECT_FLOAT_EQ(k.as_float(), 2.5f);
    // And the other way: a binding's write is what GET answers.
    PLUGIN_PARAMETER text("Text", "text");
    text = "from binding";
    geom.set_params(text);
    EXPECT_EQ(h->send_command("1 " + ref(a) + "*GEOM*text GET").answer, "from binding");
}

TEST_F(ParametersTest, ReadsCopyAtMostTheReportedSize) {
    // A 70000-character text reads back cut to the reported size of 65536.
    h->send_command("-1 " + ref(a) + "*GEOM*text SET " + std::string(70000, 'x'));
    PLUGIN_PARAMETER text("Text", "text");
    GEOMETRY geom = geometry_of(a);
    EXPECT_EQ(geom.get_params(text), 1);
    EXPECT_EQ(std::strlen(text.as_text()), 65536u);
    // A plug-in's string: the caller's buffer holds the host's size + 1.
    PLUGIN_PARAMETER label("HostProbe", "Label");
    ASSERT_EQ(label.get_size(), 511);
    // 600 characters are cut to the label's 511.
    label = std::string(600, 'y').c_str();
    EXPECT_EQ(std::strlen(label.as_text()), 511u);
}

TEST_F(ParametersTest, APlugInsOwnParametersByName) {
    FUNCTION f;
    f.set_id(fa);
    PLUGIN_PARAMETER label("HostProbe", "Label");
    label = "written";
    EXPECT_EQ(f.set_params(label), 1);
    EXPECT_EQ(h->param(fa, "Label"), "written");

    PLUGIN_PARAMETER count("HostProbe", "Count");  // at block offset 0
    count = int32_t(42);
    // The copy keeps the binding and the host result, so it writes to the same Count.
    PLUGIN_PARAMETER copy(count);
    EXPECT_TRUE(copy.valid());
    EXPECT_EQ(copy.get_host_result(), count.get_host_result());
    EXPECT_EQ(f.set_params(copy), 1);
    EXPECT_EQ(h->param(fa, "Count"), "42");

    h->set_param(fa, "Ratio", "0.25");
    PLUGIN_PARAMETER ratio("HostProbe", "Ratio");
    EXPECT_EQ(f.get_params(ratio), 1);
    EXPECT_FLOAT_EQ(ratio.as_float(), 0.25f);
    PLUGIN_PARAMETER notes("HostProbe", "Notes");
    EXPECT_EQ(f.get_params(notes), 1);
    EXPECT_STREQ(notes.as_text(), "hello");

    // Bound through the instance itself.
    PLUGIN_INSTANCE pi;
    pi.set_id(fa);
    // A binding made from the instance itself, with no class name.
    PLUGIN_PARAMETER step(pi, "Step");
    EXPECT_TRUE(step.valid());
    step = int32_t(-7);
    EXPECT_EQ(pi.set_params(step), 1);
    EXPECT_EQ(h->param(fa, "Step"), "-7");
}

TEST_F(ParametersTest, AGeometryPlugInsParameters) {
    GEOMETRY geom = geometry_of(b);
    EXPECT_STREQ(geom.get_type(), "HostProbeGeom");
    PLUGIN_PARAMETER count(geom.get_type(), "Count");
    count = int32_t(9);
    EXPECT_EQ(geom.set_params(count), 1);
    EXPECT_EQ(h->geometry_param(gb, "Count"), "9");
    // A binding of another class does not write into this geometry.
    PLUGIN_PARAMETER text("Text", "text");
    text = "nope";
    // A "Text" binding is refused by a HostProbeGeom geometry (0), and HostProbeGeom's Count is
    // refused by the TEXT geometry.
    EXPECT_EQ(geom.set_params(text), 0);
    EXPECT_EQ(geometry_of(a).set_params(count), 0);
}

TEST_F(ParametersTest, CopiesOwnTheirValues) {
    PLUGIN_PARAMETER text("Text", "text");
    text = "one";
    // The copy gets its own text buffer, so assigning "two" leaves the original "one".
    PLUGIN_PARAMETER copy(text);
    copy = "two";
    EXPECT_STREQ(text.as_text(), "one");
    EXPECT_STREQ(copy.as_text(), "two");
    EXPECT_EQ(copy.get_size(), text.get_size());
    PLUGIN_PARAMETER assigned;
    assigned = copy;
    EXPECT_STREQ(assigned.as_text(), "two");
    EXPECT_TRUE(assigned.valid());

    PLUGIN_PARAMETER cp("ValueKinds", "cp");
    CHARACTER_PROPERTY value;
    value.index = 4;
    cp = value;
    PLUGIN_PARAMETER cp_copy(cp);
    ASSERT_NE(cp_copy.character_property(), nullptr);
    // A copied character property is a separate object holding the same index.
    EXPECT_NE(cp_copy.character_property(), cp.character_property());
    EXPECT_EQ(cp_copy.character_property()->index, 4);
}

TEST_F(ParametersTest, InvalidParametersAskNothingAndReset) {
    PLUGIN_PARAMETER missing("Text", "colour");
    ASSERT_FALSE(missing.valid());
    GEOMETRY geom = geometry_of(a);
    h->clear_logs();
    // An invalid binding returns 0 without calling the host.
    EXPECT_EQ(geom.set_params(missing), 0);
    EXPECT_TRUE(h->calls().empty());

    PLUGIN_PARAMETER text("Text", "text");
    text = "kept";
    PLUGIN_PARAMETER unbound(text);
    // clear() unbinds only this copy; the original keeps its text.
    unbound.clear();
    EXPECT_FALSE(unbound.valid());
    EXPECT_EQ(geom.get_params(unbound), 0);
    EXPECT_STREQ(text.as_text(), "kept");
}

TEST_F(ParametersTest, ATextAssignedANumberWritesTheEmptyText) {
    GEOMETRY geom = geometry_of(a);
    h->send_command("-1 " + ref(a) + "*GEOM*text SET before");
    PLUGIN_PARAMETER text("Text", "text");
    // Assigning a number to a text binding drops its buffer. Later text assignments are lost, and
    // set_params writes the empty text.
    text = int32_t(5);
    EXPECT_EQ(text.as_text(), nullptr);
    text = "ignored";  // the buffer is gone until the parameter is bound again
    EXPECT_EQ(text.as_text(), nullptr);
    EXPECT_EQ(geom.set_params(text), 1);
    EXPECT_EQ(h->geometry_param(g, "text"), "");

    // The same through a function instance; the host itself refuses a null text.
    FUNCTION f;
    f.set_id(fa);
    h->set_param(fa, "Label", "before");
    PLUGIN_PARAMETER label("HostProbe", "Label");
    label = 3.5;
    EXPECT_EQ(f.set_params(label), 1);
    EXPECT_EQ(h->param(fa, "Label"), "");
    const char* null_text = nullptr;
    // Calling the host directly with a null text is refused, for a function and for a geometry
    // alike.
    EXPECT_EQ(_api__set_function_params_2(fa, 8, "HostProbe", label.get_byte_offset(), &null_text, 10, 0, 0, 0), 0);
    EXPECT_EQ(_api__set_geom_params_2(g, 11, "Text", text.get_byte_offset(), &null_text, 10, 0, 0, 0), 0);

    testing::internal::CaptureStdout();
    text.print();
    std::string out = testing::internal::GetCapturedStdout();
    // print() shows a missing text as "(null)" along with the type name TEXT.
    EXPECT_NE(out.find("value         = (null)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("data_type     = TEXT\n"), std::string::npos) << out;
}

TEST_F(ParametersTest, DebugPrint) {
    PLUGIN_PARAMETER c("ValueKinds", "c");
    c = uint32_t(0xABCDu);
    testing::internal::CaptureStdout();
    c.print();
    PLUGIN_PARAMETER unbound;
    unbound.print();
    std::string out = testing::internal::GetCapturedStdout();
    const std::string line(40, '=');
    // Output format: a line of 40 '=', padded fields, and colours in lowercase hex. An unbound
    // parameter prints null names and offset 0, with no value or data_type lines.
    std::string expected = line + "\nplugin_name   = ValueKinds\nfield_name    = c\nbyte_offset   = " +
                           std::to_string(c.get_byte_offset()) + "\nvalue         = 0xabcd\ndata_type     = COLOR\n" +
                           line + "\n\n" + line +
                           "\nplugin_name   = (null)\nfield_name    = (null)\nbyte_offset   = 0\n" + line + "\n\n";
    EXPECT_EQ(out, expected);
}

TEST_F(ParametersTest, CharacterPropertiesGoThroughTheTextAccessor) {
    CHARACTER_PROPERTY fresh;
    // A fresh property starts with mask 1023, percent 1, color[0] 1 and group4.v[2] 1; group1.v[0]
    // is 0.
    EXPECT_EQ(fresh.mask, 1023);
    EXPECT_FLOAT_EQ(fresh.percent, 1);
    EXPECT_FLOAT_EQ(fresh.color[0], 1);
    EXPECT_FLOAT_EQ(fresh.group4.v[2], 1);
    EXPECT_FLOAT_EQ(fresh.group1.v[0], 0);

    GEOMETRY geom = geometry_of(a);
    PLUGIN_PARAMETER p("ValueKinds", "cp");
    CHARACTER_PROPERTY cp;
    cp.index = 2;
    // Mask 64|32 selects the colour and the percent, which are set as separate calls. Red is in
    // the lowest byte and alpha is ff. The percent 0.5 goes out as 0x32 (50).
    cp.mask = 64 | 32;
    cp.color_apply = 1;
    cp.color[0] = 255;
    cp.color[1] = 128;
    cp.color[2] = 0;
    cp.percent_apply = 1;
    cp.percent = 0.5f;
    p = cp;
    h->clear_logs();
    EXPECT_EQ(geom.set_params(p), 1);
    auto calls = host_calls();
    const std::string id = std::to_string(g);
    // Components 0-255 are packed as they are (red lowest), alpha opaque.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "_api__set_geom_params_text(" + id + ",2,41,1,0xff0080ff)"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "_api__set_geom_params_text(" + id + ",2,43,1,0x00000032)"),
              calls.end());

    PLUGIN_PARAMETER back("ValueKinds", "cp");
    CHARACTER_PROPERTY query;
    query.index = 2;
    // Adding bit 8 asks for group8 as well. Its 3 is overwritten by the host's 0 because it was
    // never set.
    query.mask = 64 | 32 | 8;
    query.group8.v[0] = 3;
    back = query;
    EXPECT_EQ(geom.get_params(back), 1);
    const CHARACTER_PROPERTY* r = back.character_property();
    EXPECT_FLOAT_EQ(r->color[0], 255);
    EXPECT_FLOAT_EQ(r->color[1], 128);
    EXPECT_FLOAT_EQ(r->color[2], 0);
    EXPECT_FLOAT_EQ(r->percent, 0.5f);
    EXPECT_FLOAT_EQ(r->group8.v[0], 0);
}

TEST_F(ParametersTest, TextAccessorReadsTheTextAndCaches) {
    h->send_command("-1 " + ref(a) + "*GEOM*text SET abc");
    // true selects the whole text; the accessor reads the current text and writes through
    // set_text.
    TEXT_PROPERTY_ACCESSOR whole(g, true);
    EXPECT_STREQ(whole.text(), "abc");
    EXPECT_EQ(whole.text_length(), 3);
    EXPECT_EQ(whole.code(19, 43), 19);
    EXPECT_TRUE(whole.set_text("wxyz"));
    EXPECT_EQ(h->geometry_param(g, "text"), "wxyz");
    EXPECT_EQ(whole.text_length(), 4);

    // This accessor is for the character at index 1. After a write, repeated reads of the same
    // property come from the cache with no host call.
    TEXT_PROPERTY_ACCESSOR one(g, false, 1);
    EXPECT_TRUE(one.write_float(35, 1.5f));
    float v = 0;
    EXPECT_TRUE(one.read_float(35, v));
    EXPECT_FLOAT_EQ(v, 1.5f);
    h->clear_logs();
    EXPECT_TRUE(one.read_float(35, v));  // cached
    EXPECT_TRUE(h->calls().empty());
    int32_t n = 0;
    // A property that was never set is refused, and n keeps its 0.
    EXPECT_FALSE(one.read_int(8, n));  // never set: refused, output untouched
    EXPECT_EQ(n, 0);
}

}  // namespace
