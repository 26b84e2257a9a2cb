// Container parts through the wrappers, read back from the host: the four
// transformations and world matrices, alpha, key, material, texture, images
// and the host's object pools.
#include <algorithm>
#include <cmath>

#include "host_test_support.h"
#include "kestra/wrappers/wrappers.h"

using namespace host_test;
namespace kh = kestra::host;

namespace {

class PartsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The scene is A with child B, and B holds a HostProbe instance; fb gives the tests an
        // instance to enter, so that calls resolve relative to container B.
        s = h->create_scene("Show/Parts");
        a = h->add_container(s, "A");
        b = h->add_container(a, "B");
        fb = h->add_function(b, "HostProbe");
        // Clearing the logs here keeps the scene-building calls out of what host_calls() and
        // called() later search.
        h->clear_logs();
    }
    std::vector<std::string> host_calls() const {
        std::vector<std::string> out;
        // Each recorded call becomes "name(args)" so a test can match a whole call, arguments
        // included, as one string.
        for (const auto& r : h->calls()) out.push_back(r.name + "(" + r.args + ")");
        return out;
    }
    bool called(const std::string& call) const {
        auto calls = host_calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Formats an id as signed 32-bit decimal so it can be pasted into an expected "name(args)"
    // string.
    std::string n(Id v) const { return std::to_string(int32_t(v)); }
    Id s = 0, a = 0, b = 0, fb = 0;
};

// The tolerance of 1e-4 absorbs rounding from the sines and cosines of rotations and matrix
// inverses.
void expect_near3(const std::array<float, 3>& got, float x, float y, float z) {
    EXPECT_NEAR(got[0], x, 1e-4);
    EXPECT_NEAR(got[1], y, 1e-4);
    EXPECT_NEAR(got[2], z, 1e-4);
}

TEST_F(PartsTest, TransformationsReadBack) {
    CONTAINER ca(a);
    TRANSFORMATION_POSITION pos(ca);
    ASSERT_TRUE(pos.valid());
    EXPECT_EQ(pos.set_position(1.f, 2.f, 3.f), 1);
    // The setter returned 1, and the host's own record for A's position part is read back as well,
    // so the test does not rely only on the wrapper's getter.
    expect_near3(*h->transformation(a, kh::kClassPosition), 1, 2, 3);
    float x = 0, y = 0, z = 0;
    EXPECT_EQ(pos.get_position(&x, &y, &z), 1);
    EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{1, 2, 3}));

    // Every lookup names the same part.
    TRANSFORMATION_POSITION by_name("A"), by_form_d;
    // by_name is built from the container name "A", while by_form_d starts empty and is filled in
    // by the container; both must land on the same part id as pos.
    ca.get_position(by_form_d);
    EXPECT_EQ(by_name.id(), pos.id());
    EXPECT_EQ(by_form_d.id(), pos.id());
    {
        // While inside fb's call, local() resolves to the container holding fb, which is B, so its
        // rotation part must match the one built from CONTAINER(b).
        auto ctx = h->enter(fb);
        EXPECT_EQ(TRANSFORMATION_ROTATION::local().id(), TRANSFORMATION_ROTATION(CONTAINER(b)).id());
    }

    // B's scaling has never been set, so this checks the host's default of (1, 1, 1).
    EXPECT_EQ(*h->transformation(b, kh::kClassScaling), (std::array<float, 3>{1, 1, 1}));
    TRANSFORMATION_ROTATION(ca).set_rotation(0.f, 0.f, 90.f);
    TRANSFORMATION_SCALING(ca).set_scaling(2.f, 2.f, 2.f);
    TRANSFORMATION_CENTER(ca).set_center(0.5f, 0.f, 0.f);
    expect_near3(*h->transformation(a, kh::kClassRotation), 0, 0, 90);
    expect_near3(*h->transformation(a, kh::kClassScaling), 2, 2, 2);
    expect_near3(*h->transformation(a, kh::kClassCenter), 0.5f, 0, 0);
    // A form-C set copies another container's values.
    CONTAINER cb(b);
    // The form-C overload takes a transformation object and copies its values; A was just scaled
    // to 2, so B must read (2, 2, 2).
    EXPECT_EQ(cb.set_scaling(TRANSFORMATION_SCALING(ca)), 1);
    expect_near3(*h->transformation(b, kh::kClassScaling), 2, 2, 2);
    TRANSFORMATION_SCALING(cb).set_scaling(1.f, 1.f, 1.f);
    // A default CONTAINER has no id, so any part built from it is invalid.
    EXPECT_FALSE(TRANSFORMATION_POSITION(CONTAINER()).valid());
}

TEST_F(PartsTest, WorldMatricesComposeThroughTheParents) {
    // A: at (1, 2, 3), turned 90 degrees about z, scaled 2; B: at (1, 0, 0) in A.
    CONTAINER ca(a), cb(b);
    TRANSFORMATION_POSITION(ca).set_position(1.f, 2.f, 3.f);
    TRANSFORMATION_ROTATION(ca).set_rotation(0.f, 0.f, 90.f);
    TRANSFORMATION_SCALING(ca).set_scaling(2.f, 2.f, 2.f);
    TRANSFORMATION_POSITION(cb).set_position(1.f, 0.f, 0.f);

    float x, y, z;
    // World values compose B's local position through A's scale, rotation and translation.
    EXPECT_EQ(cb.get_absolute_position(&x, &y, &z), 1);
    expect_near3({x, y, z}, 1, 4, 3);  // (1,0,0) scaled 2, turned to (0,2,0), moved by (1,2,3)
    cb.get_absolute_scaling(&x, &y, &z);
    expect_near3({x, y, z}, 2, 2, 2);
    cb.get_absolute_rotation(&x, &y, &z);
    expect_near3({x, y, z}, 0, 0, 90);

    std::array<float, 16> m{};
    EXPECT_EQ(cb.get_transformation_matrix(m.data()), 1);
    // The matrix from the wrapper must equal the host's world matrix element for element, and
    // elements 12 to 14 hold the translation.
    EXPECT_EQ(m, h->world_matrix(b));
    expect_near3({m[12], m[13], m[14]}, 1, 4, 3);
    std::array<float, 16> inv{};
    EXPECT_EQ(cb.get_inverse_matrix(inv.data()), 1);

    VERTEX local(0.5f, 0, 0);
    kestra_vertex world{}, back{};
    // Traced: B-local (0.5, 0, 0) plus B's position gives (1.5, 0, 0) in A; scaling by 2 gives (3,
    // 0, 0); turning 90 degrees gives (0, 3, 0); adding (1, 2, 3) gives (1, 5, 3).
    EXPECT_EQ(cb.local_pos_to_world_pos(local, &world), 1);
    expect_near3({world.x, world.y, world.z}, 1, 5, 3);
    // The inverse conversion must bring the world point back to the starting local point.
    EXPECT_EQ(cb.world_pos_to_local_pos(VERTEX(world.x, world.y, world.z), &back), 1);
    expect_near3({back.x, back.y, back.z}, 0.5f, 0, 0);

    // The centre is the pivot: rotation and scaling happen about it.
    TRANSFORMATION_CENTER(ca).set_center(1.f, 0.f, 0.f);
    // B's origin in A is (1, 0, 0), which equals the centre, so the offset from the pivot is zero;
    // only A's translation (1, 2, 3) remains.
    cb.local_pos_to_world_pos(VERTEX(0, 0, 0), &world);
    expect_near3({world.x, world.y, world.z}, 1, 2, 3);  // B's origin sits on A's pivot
}

TEST_F(PartsTest, ACameraPositionGoesThroughItsPositionObject) {
    // Entering fb gives CAMERA(2) an instance to resolve against.
    auto ctx = h->enter(fb);
    CAMERA cam(2);
    ASSERT_TRUE(cam.valid());
    TRANSFORMATION_POSITION pos;
    // The camera hands out its position object, and set_position then writes that object's values
    // back to the camera.
    EXPECT_EQ(cam.get_position(pos), 1);
    ASSERT_TRUE(pos.valid());
    pos.set_position(1.f, 2.f, 3.f);
    EXPECT_EQ(cam.set_position(pos), 1);
    EXPECT_EQ(h->camera_position(cam.id()), (std::array<float, 3>{1, 2, 3}));
    // Another position object's values can be applied as well.
    EXPECT_EQ(cam.set_position(TRANSFORMATION_POSITION(CONTAINER(a))), 1);
    // A's position was never set in this test, so applying it moves the camera back to (0, 0, 0).
    EXPECT_EQ(h->camera_position(cam.id()), (std::array<float, 3>{0, 0, 0}));
}

TEST_F(PartsTest, AlphaAndKeyExistOnceCreated) {
    CONTAINER ca(a);
    // Until create_alpha is called, the container has no alpha part, so the wrapper is invalid.
    ALPHA none(ca);
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(ca.create_alpha(), 1);
    ALPHA alpha(ca);
    ASSERT_TRUE(alpha.valid());
    bool is_alpha = false;
    EXPECT_TRUE(alpha.is_class(12, &is_alpha));
    EXPECT_TRUE(is_alpha);
    float v = 0;
    EXPECT_EQ(alpha.get_alpha(&v), 1);
    // A newly created alpha part starts at 100.
    EXPECT_EQ(v, 100);
    EXPECT_EQ(alpha.set_alpha(42.5f), 1);
    EXPECT_EQ(h->alpha(a)->value, 42.5f);
    ca.set_alpha_active(false);
    EXPECT_EQ(ca.get_alpha_active(), 0);
    EXPECT_FALSE(h->alpha(a)->active);
    EXPECT_EQ(ca.delete_alpha(), 1);
    // Deleting the part invalidates wrappers already built on it, and the host then has no alpha
    // record for A.
    EXPECT_FALSE(alpha.valid());
    EXPECT_EQ(h->alpha(a), nullptr);

    ca.create_key();
    KEY key(ca);
    key.set_use_rgb(1);
    key.set_use_key(1);
    key.set_automatic_alpha(1);
    key.set_alpha(30.f);
    int32_t flag = 0;
    // Only use_key is read through the wrapper; the remaining key fields are checked in the host's
    // record.
    key.get_use_key(&flag);
    EXPECT_EQ(flag, 1);
    const kh::KeyPart* k = h->key(a);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->use_rgb, 1);
    EXPECT_EQ(k->automatic_alpha, 1);
    EXPECT_EQ(k->alpha, 30.f);
}

TEST_F(PartsTest, MaterialWordsReadBackInTheirByteOrders) {
    CONTAINER ca(a);
    MATERIAL none(ca);
    EXPECT_FALSE(none.valid());
    // A material is created from a location string; the getters and the host's record then address
    // the same part.
    ca.create_material("MATERIAL*Plain", 1);
    MATERIAL m(ca);
    ASSERT_TRUE(m.valid());
    // Each row pairs a raw setter and getter with the host field it must land in, so one loop
    // covers all four colour words.
    struct Row {
        const char* name;
        int32_t (*set)(kestra_id, uint32_t);
        int32_t (*get)(kestra_id, uint32_t*);
        uint32_t kh::MaterialPart::*field;
    };
    const Row rows[] = {
        {"ambient", _api__set_material_ambient, _api__get_material_ambient, &kh::MaterialPart::ambient},
        {"diffuse", _api__set_material_diffuse, _api__get_material_diffuse, &kh::MaterialPart::diffuse},
        {"specular", _api__set_material_specular, _api__get_material_specular, &kh::MaterialPart::specular},
        {"emission", _api__set_material_emission, _api__get_material_emission, &kh::MaterialPart::emission},
    };
    // The word grows by 0x01010101 per row, giving 0x11223344, 0x12233445, 0x13243546 and
    // 0x14253647, so a value written into the wrong field would show up.
    uint32_t word = 0x11223344u;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.set(m.id(), word), 1);
        uint32_t back = 0;
        EXPECT_EQ(r.get(m.id(), &back), 1);
        EXPECT_EQ(back, word);
        EXPECT_EQ(h->material(a)->*r.field, word);
        word += 0x01010101u;
    }
    // The main colour is the diffuse colour, byte-reversed (red lowest).
    EXPECT_EQ(m.set_color(0xFF0000FFu), 1);  // red 255, alpha 255
    EXPECT_EQ(h->material(a)->diffuse, 0xFF0000FFu);
    m.set_diffuse(0x80FF0000u);  // alpha 0, blue 0, green 255, red 128
    uint32_t color = 0;
    m.get_color(&color);
    // Byte-reversing 0x80FF0000 gives 0x0000FF80.
    EXPECT_EQ(color, 0x0000FF80u);

    m.set_alpha(37.5f);
    m.set_shininess(0.75f);
    m.set_enlighted(0);
    float f = 0;
    m.get_alpha(&f);
    EXPECT_EQ(f, 37.5f);
    EXPECT_EQ(h->material(a)->shininess, 0.75f);
    EXPECT_EQ(h->material(a)->enlighted, 0);
    // The location string given at creation is kept as the material's name.
    EXPECT_EQ(h->material(a)->name, "MATERIAL*Plain");
}

TEST_F(PartsTest, NamedMaterialsComeFromTheMaterialPool) {
    kh::MaterialPart red;
    red.diffuse = 0xFF0000FFu;
    red.alpha = 50;
    // Only diffuse and alpha are set on the pool entry; these are the fields later checked on A.
    h->add_pool_material("Red", red);
    POOL pool("Material");
    // The test maps the pool name "Material" to kind 2.
    EXPECT_EQ(pool.kind(), 2);
    EXPECT_TRUE(pool.item_exist("Red"));
    EXPECT_FALSE(pool.item_exist("Blue"));
    CONTAINER ca(a);
    // The part after "MATERIAL*" names the pool entry, so A takes Red's diffuse colour and alpha.
    ca.create_material("MATERIAL*Red", 1);
    EXPECT_EQ(h->material(a)->diffuse, 0xFF0000FFu);
    EXPECT_EQ(h->material(a)->alpha, 50);
    MATERIAL item;
    EXPECT_TRUE(pool.get_material("Red", &item));
    EXPECT_TRUE(item.valid());
    // A material copied onto another container.
    CONTAINER(b).set_material(item);
    EXPECT_EQ(h->material(b)->diffuse, 0xFF0000FFu);
}

TEST_F(PartsTest, TexturesAndImages) {
    // The 32 bytes of 7 are enough for a 4 by 2 image at four bytes per pixel, so data[31] is the
    // last pixel byte.
    h->add_image("flags/de", 4, 2, 0, std::vector<uint8_t>(32, 7));
    Id logo = h->add_image("logo", 16, 16);
    CONTAINER ca(a);
    TEXTURE none(ca);
    EXPECT_FALSE(none.valid());
    // "IMAGE*" plus a pool name selects the image for the new texture.
    ca.create_texture("IMAGE*flags/de");
    TEXTURE t(ca);
    ASSERT_TRUE(t.valid());
    IMAGE img;
    EXPECT_EQ(t.get_image(img), 1);
    EXPECT_STREQ(img.get_name(), "flags/de");
    int32_t w = 0, hgt = 0;
    img.get_size(&w, &hgt);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(hgt, 2);
    const uint8_t* data = nullptr;
    EXPECT_EQ(img.get_data(&data), 1);
    EXPECT_EQ(data[31], 7);

    // By location: pool images, built-in images (made on first use), unknown names.
    EXPECT_EQ(t.set_image_from_location("IMAGE*logo", 95), 1);
    EXPECT_EQ(h->texture(a)->image, logo);
    EXPECT_EQ(t.set_image_from_location("BUILT_IN*WHITE", 95), 1);
    IMAGE white("BUILT_IN*WHITE");
    EXPECT_TRUE(white.valid());
    EXPECT_EQ(h->texture(a)->image, white.id());
    // An unknown name fails and clears the image id, but the location string is kept, and
    // get_image then fails as well.
    EXPECT_EQ(t.set_image_from_location("IMAGE*missing", 95), 0);
    EXPECT_EQ(h->texture(a)->image, KESTRA_NO_ID);
    EXPECT_EQ(h->texture(a)->location, "IMAGE*missing");
    EXPECT_EQ(t.get_image(img), 0);
    EXPECT_EQ(t.set_image_from_image(IMAGE("logo")), 1);
    EXPECT_EQ(h->texture(a)->image, logo);

    t.set_map_type(2);
    t.set_map_pos_x(0.25f);
    t.set_map_pos_y(-1.f);
    t.set_map_rot_z(45.f);
    t.set_map_scale_x(3.f);
    t.set_blend_value(0.5f);
    t.set_image_size(64, 32);
    t.draw(1.f, 0.5f, 0.25f);
    const kh::TexturePart* tp = h->texture(a);
    EXPECT_EQ(tp->map_type, 2);
    EXPECT_EQ(tp->map_pos[0], 0.25f);
    EXPECT_EQ(tp->map_pos[1], -1.f);
    EXPECT_EQ(tp->map_rot[2], 45.f);
    EXPECT_EQ(tp->map_scale[0], 3.f);
    // Only map_scale_x was set, so the y scale keeps its value of 1.
    EXPECT_EQ(tp->map_scale[1], 1.f);
    EXPECT_EQ(tp->blend, 0.5f);
    // Each draw call adds one to the host's draw counter.
    EXPECT_EQ(tp->draws, 1);
    int32_t width = 0;
    t.get_image_width(&width);
    // The width reads back the size given to set_image_size, not the size of the logo image.
    EXPECT_EQ(width, 64);
    float px = 0;
    t.get_map_pos_x(&px);
    EXPECT_EQ(px, 0.25f);
}

TEST_F(PartsTest, ImageMembersForwardTheirArguments) {
    IMAGE img(h->add_image("strip", 8, 1));
    img.set_subtexload(10, 20, 30, 40);
    // The recorded call has 10, 40, 20, 60: 10 and 20 pass through, while 40 = 10 + 30 and 60 = 20
    // + 40.
    EXPECT_TRUE(called("_api__image_set_subtexload(" + n(img.id()) + ",10,40,20,60)"));
    img.image_geo_llz2rs(1.5, 2.5);
    // The two coordinates reach the host in swapped order.
    EXPECT_TRUE(called("_api__image_geo_llz2rs(" + n(img.id()) + ",2.5,1.5)"));
    IMAGE out(img.id());
    // When the host makes no image, create_image returns false and leaves the output wrapper on
    // its old id.
    EXPECT_FALSE(IMAGE::create_image(out, 4, 4));  // the host makes none: out left alone
    EXPECT_EQ(out.id(), img.id());
}

TEST_F(PartsTest, PoolsByName) {
    POOL unknown("Fonts");
    // An unknown pool name gets kind -1.
    EXPECT_EQ(unknown.kind(), -1);
    h->clear_logs();
    EXPECT_FALSE(unknown.item_exist("x"));
    EXPECT_EQ(unknown.save("x"), 0);
    EXPECT_TRUE(h->calls().empty());  // a pool of kind -1 asks the host nothing

    Id img = h->add_image("logo", 1, 1);
    POOL images("Image");
    EXPECT_EQ(images.kind(), 1);
    IMAGE out;
    EXPECT_TRUE(images.get_image("logo", &out));
    EXPECT_EQ(out.id(), img);
    // After get_image, object_id reports the item just fetched.
    EXPECT_EQ(images.object_id(), img);
    MATERIAL wrong;
    // A material lookup fails on the image pool even though the name exists there.
    EXPECT_FALSE(images.get_material("logo", &wrong));
    EXPECT_EQ(POOL("Geometry").kind(), 4);

    // A geometry saved into the geometry pool; the kind-4 conversion prints its id.
    Id g = h->set_geometry(a, "TEXT");
    // Brace initialisation builds the geometry from the container's wrapper.
    GEOMETRY geom{CONTAINER(a)};
    EXPECT_EQ(geom.pool_save("MyText"), 1);
    POOL geometries("Geometry");
    GEOMETRY back;
    EXPECT_TRUE(geometries.get_geometry("MyText", &back));
    EXPECT_EQ(back.id(), g);
    // Stdout is captured around the conversions so the test can check that only as_geometry
    // printed anything.
    testing::internal::CaptureStdout();
    GEOMETRY converted;
    EXPECT_TRUE(geometries.as_geometry(&converted));
    IMAGE as_image;
    EXPECT_FALSE(geometries.as_image(&as_image));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "objid in pool: " + n(g) + "\n");
    EXPECT_TRUE(geometries.delete_item("MyText"));
    // After delete_item, the name is gone from the pool.
    EXPECT_FALSE(geometries.item_exist("MyText"));
}

TEST_F(PartsTest, PartsGoWithTheirContainer) {
    CONTAINER cb(b);
    cb.create_alpha();
    cb.create_material("M", 1);
    Id pos = TRANSFORMATION_POSITION(cb).id();
    Id mat = MATERIAL(cb).id();
    // Deleting B removes its parts with it, so ids taken beforehand are no longer valid.
    h->delete_container(b);
    EXPECT_FALSE(h->valid(pos));
    EXPECT_FALSE(h->valid(mat));
    EXPECT_FALSE(h->transformation(b, kh::kClassPosition).has_value());
}

}  // namespace
