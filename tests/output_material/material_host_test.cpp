// FeedMaterial and FeedMaterialGradient in the stand-in host: material words
// on a real material, named materials from the "Material" pool, gradients
// through HSV and palette images, and the edges of both.
#include <map>

#include "output_host.h"

using namespace output_test;

namespace {

// Every test gets container c with a MATERIAL part, so material() dereferences the part without
// checking for null.
class MaterialHost : public OutputHost {
protected:
    void SetUp() override {
        OutputHost::SetUp();
        h->add_part(c, "MATERIAL");
    }
    kestra_id materialOf(Id container) {
        auto context = h->enter(container, scene);
        // The host stays inside the container's scene while context lives. m starts as
        // KESTRA_NO_ID for a container that has no material.
        kestra_id m = KESTRA_NO_ID;
        _api__container_get_material(container, &m);
        return m;
    }
    // Gives the material a known diffuse word and alpha before the FeedMaterial instance changes
    // them.
    void setDiffuse(std::uint32_t word, float alpha) {
        const kestra_id m = materialOf(c);
        _api__set_material_diffuse(m, word);
        _api__set_material_alpha(m, alpha);
    }
    const kestra::host::MaterialPart& material() const { return *h->material(c); }
};

}  // namespace

TEST_F(MaterialHost, PrefixWordsSetTheDiffuseColour) {
    setDiffuse(0x000000FFu, 70);
    // The prefix goes before the field's value, so 255 0 0 runs as DIFF 255 0 0. Red goes to the
    // top byte and the alpha byte 0xFF stays, giving 0xFF0000FF.
    add(c, "FeedMaterial", {{"FieldName", "mat"}, {"Prefix", "DIFF "}});
    write("mat=255 0 0;");
    EXPECT_EQ(material().diffuse, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(material().alpha, 70.0f);
    // Material words count no scene redraw, while each gradient write below counts one.
    EXPECT_EQ(h->redraws(scene), 0);
}

TEST_F(MaterialHost, AdvancedModeTakesTheKeywordAndFormat) {
    setDiffuse(0x000000FFu, 70);
    // PropertyMode 2 is DIFFUSE in the registered list, counting COLOR as 0. ColorFormat 2 reads
    // hex as RGBA.
    add(c, "FeedMaterial", {{"FieldName", "mat"}, {"Advanced", "1"}, {"PropertyMode", "2"}, {"ColorFormat", "2"}});
    write("mat=ff000080;");
    EXPECT_EQ(material().diffuse, 0xFF000080u);
    // Alpha byte 0x80 gives 128/255 times 100, about 50.196.
    EXPECT_NEAR(material().alpha, 50.196f, 0.001f);
    write("mat=00ff00;");
    // A six-digit word has no alpha byte, so the earlier 0x80 stays in the low byte and the alpha
    // is unchanged.
    EXPECT_EQ(material().diffuse, 0x00FF0080u);
    EXPECT_NEAR(material().alpha, 50.196f, 0.001f);
}

TEST_F(MaterialHost, EveryPropertyAndFormat) {
    struct Case {
        const char* mode;
        const char* format;
        const char* value;
        std::uint32_t kestra::host::MaterialPart::*word;
        std::uint32_t expected;
        float alpha;
    } const cases[] = {
        {"1", "0", "1 2 3", &kestra::host::MaterialPart::ambient, 0x010203FFu, 100},
        {"3", "1", "0.5 0.5 0.5", &kestra::host::MaterialPart::specular, 0x7F7F7FFFu, 100},
        {"4", "3", "40102030", &kestra::host::MaterialPart::emission, 0x10203040u, 25.098f},
        {"6", "0", "9 8 7", &kestra::host::MaterialPart::ambient, 0x090807FFu, 100},  // "MATERIAL" acts as AMBIENT
    };
    // Each case has its own container and field name (M1 with m1, and so on), so a write reaches
    // only its case. Mode 4 with format 3 reads 40102030 alpha first, giving emission 0x10203040
    // and alpha 0x40/255 times 100, about 25.098. Words without an alpha byte keep the fresh alpha
    // of 100.
    for (const Case& k : cases) {
        Id on = h->add_container(scene, std::string("M") + k.mode);
        h->add_part(on, "MATERIAL");
        add(on, "FeedMaterial",
            {{"FieldName", std::string("m") + k.mode},
             {"Advanced", "1"},
             {"PropertyMode", k.mode},
             {"ColorFormat", k.format}});
        write(std::string("m") + k.mode + "=" + k.value + ";");
        EXPECT_EQ(h->material(on)->*k.word, k.expected) << k.mode;
        EXPECT_NEAR(h->material(on)->alpha, k.alpha, 0.001f) << k.mode;
    }
}

TEST_F(MaterialHost, MainColourAndAlphaWords) {
    add(c, "FeedMaterial", {{"FieldName", "mat"}, {"ColorFormat", "1"}});
    set("mat", "SPEC 0.5 0.5 0.5 ALPHA 30");
    // FloatRGB 0.5 truncates to 0x7F, and the later ALPHA word sets 30.
    EXPECT_EQ(material().specular, 0x7F7F7FFFu);
    EXPECT_FLOAT_EQ(material().alpha, 30.0f);
    // "color" is the diffuse colour with red in the lowest byte.
    set("mat", "COLOR 1 0 0");
    EXPECT_EQ(material().diffuse, 0xFF0000FFu);
}

TEST_F(MaterialHost, NamedMaterialsComeFromThePool) {
    kestra::host::MaterialPart gold;
    gold.diffuse = 0xFFD700FFu;
    h->add_pool_material("gold_leaf", gold);
    add(c, "FeedMaterial", {{"FieldName", "mat"}});
    set("mat", "MATE MATERIAL*gold leaf");
    EXPECT_EQ(material().name, "MATERIAL*gold_leaf");
    EXPECT_EQ(material().diffuse, 0xFFD700FFu);
    set("mat", "MATE MATERIAL*tin");  // not in the pool: skipped
    EXPECT_EQ(material().name, "MATERIAL*gold_leaf");
    set("mat", "MATE short");  // nine characters or fewer: nothing
    EXPECT_EQ(material().name, "MATERIAL*gold_leaf");
}

TEST_F(MaterialHost, LongValuesAndNoMaterialAreHarmless) {
    add(c, "FeedMaterial", {{"FieldName", "mat"}, {"Prefix", "DIFF "}});
    set("mat", "1 2 3 " + std::string(5000, 'x'));
    // 5000 letters after the three numbers neither stop the colour nor spoil the write.
    EXPECT_EQ(material().diffuse, 0x010203FFu);
    Id bare = h->add_container(scene, "Bare");
    add(bare, "FeedMaterial", {{"FieldName", "mat"}, {"Prefix", "DIFF "}});
    write("mat=9 9 9;");
    // Without a MATERIAL part, the write creates none.
    EXPECT_EQ(h->material(bare), nullptr);
}

TEST_F(MaterialHost, GradientInterpolatesHueBetweenTwoColours) {
    add(c, "FeedMaterialGradient",
        {{"FieldName", "g"}, {"sColor", "0xFF0000FF"}, {"tColor", "0xFFFF0000"}, {"color", "Diffuse"}});
    struct Case {
        const char* value;
        std::uint32_t diffuse;
    } const cases[] = {{"50", 0x00FF00FFu}, {"-10", 0xFF0000FFu}, {"200", 0x0000FFFFu}};
    // The baseline redraw count; each gradient write must add exactly one.
    int64_t redraws = h->redraws(scene);
    for (const Case& k : cases) {
        // 50 lands halfway in the data range left at its defaults: hue 120, green, written
        // 0x00FF00FF in material order. -10 and 200 stop at the start red and the end blue.
        write(std::string("g=") + k.value + ";");
        EXPECT_EQ(material().diffuse, k.diffuse) << k.value;
        EXPECT_EQ(h->redraws(scene), ++redraws) << k.value;
        EXPECT_FLOAT_EQ(material().alpha, 100.0f);
    }
}

TEST_F(MaterialHost, GradientWithAnEmptyRangeTakesAnEnd) {
    add(c, "FeedMaterialGradient",
        {{"FieldName", "g"},
         {"sColor", "0xFF0000FF"},
         {"tColor", "0xFFFF0000"},
         {"dataMin", "5"},
         {"dataMax", "5"},
         {"color", "Emission"}});
    write("g=5;");
    EXPECT_EQ(material().emission, 0xFF0000FFu);
    // With dataMin and dataMax both 5, the value 5 gives the start colour and 6 the end colour.
    write("g=6;");
    EXPECT_EQ(material().emission, 0x0000FFFFu);
}

TEST_F(MaterialHost, GradientFromAPaletteRow) {
    std::vector<uint8_t> rgba;
    // Pixel i of the 256-wide row is (i, 0, 0, 255), four bytes each.
    for (int i = 0; i < 256; ++i) rgba.insert(rgba.end(), {static_cast<uint8_t>(i), 0, 0, 255});
    h->add_image("palette", 256, 1, 6408, rgba);
    // Two three-byte pixels: (10, 20, 30) and (40, 50, 60).
    h->add_image("rgb", 2, 1, 6407, {10, 20, 30, 40, 50, 60});
    h->add_image("empty", 0, 0, 6408, {});
    h->add_image("other", 1, 1, 0, {1, 2, 3, 4});
    Id g = add(c, "FeedMaterialGradient",
               {{"FieldName", "g"}, {"source", "Palette"}, {"image", "palette"}, {"color", "Ambient"}});
    write("g=50;");
    // 50 picks pixel 127, so red 127 lands in the top byte as 0x7F.
    EXPECT_EQ(material().ambient, 0x7F0000FFu);
    EXPECT_FLOAT_EQ(material().alpha, 100.0f);
    ASSERT_TRUE(h->set_param(g, "image", "rgb"));
    write("g=100;");
    // 100 reaches the row's end, pixel 1 of width 2, (40, 50, 60), written 0x28323C. The pixel has
    // no alpha byte, so the low byte 0xFF stays.
    EXPECT_EQ(material().ambient, 0x28323CFFu);  // pixel 1; alpha unchanged
    // Width 0, an unknown format or no image: nothing changes.
    for (const char* image : {"empty", "other", "missing"}) {
        // Naming an image succeeds even for one that does not exist; only applying it finds
        // nothing.
        ASSERT_TRUE(h->set_param(g, "image", image));
        write("g=10;");
        EXPECT_EQ(material().ambient, 0x28323CFFu) << image;
    }
}

TEST_F(MaterialHost, RegistersTheirParameters) {
    const kestra::host::PluginClass* m = h->plugin("FeedMaterial");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->find("PropertyMode")->entries,
              (std::vector<std::string>{"COLOR", "AMBIENT", "DIFFUSE", "SPECULAR", "EMISSION", "ALPHA", "MATERIAL"}));
    EXPECT_EQ(m->find("Prefix")->max_length, 200);
    const kestra::host::PluginClass* g = h->plugin("FeedMaterialGradient");
    ASSERT_NE(g, nullptr);
    // The Plugin entry keeps its surrounding spaces and is compared exactly.
    EXPECT_EQ(g->find("source")->entries, (std::vector<std::string>{" Plugin ", "Palette"}));
    EXPECT_EQ(g->find("imgMin")->label, "    Palette Min (%)");
    EXPECT_FLOAT_EQ(g->find("dataMax")->float_min, -10000000.0f);
}

TEST_F(MaterialHost, EditorShowsTheParametersOfTheChosenMode) {
    // Collects the show flags the editor sends for this instance, keyed by parameter name. A
    // parameter never reported also reads 0, because operator[] inserts it.
    auto shown = [this](Id f) {
        h->clear_logs();
        h->gui_status(f);
        std::map<std::string, int> out;
        for (const auto& r : h->gui())
            if (r.instance == f && r.call == "evSendGuiParameterShow") out[r.name] = r.value;
        return out;
    };
    Id m = add(c, "FeedMaterial", {});
    EXPECT_EQ(shown(m)["Prefix"], 1);
    EXPECT_EQ(shown(m)["PropertyMode"], 0);
    ASSERT_TRUE(h->set_param(m, "Advanced", "1"));
    // Advanced mode swaps the prefix for the property and format choices.
    EXPECT_EQ(shown(m)["Prefix"], 0);
    EXPECT_EQ(shown(m)["ColorFormat"], 1);

    Id g = add(c, "FeedMaterialGradient", {});
    EXPECT_EQ(shown(g)["sColor"], 1);
    EXPECT_EQ(shown(g)["image"], 0);
    // Palette hides the second colour and shows the palette range.
    ASSERT_TRUE(h->set_param(g, "source", "Palette"));
    EXPECT_EQ(shown(g)["tColor"], 0);
    EXPECT_EQ(shown(g)["imgMax"], 1);
}
