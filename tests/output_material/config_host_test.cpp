// The image and material checks switched off by the configuration: this
// test's working folder holds a Fontis.ini with CheckImageIfExists=0 and
// CheckMaterialIfExists=0.
#include "output_host.h"

using namespace output_test;

TEST_F(OutputHost, ImageCheckOffSendsMissingFilesAnyway) {
    h->add_part(c, "TEXTURE");
    Id f = add(c, "FeedImage", {{"FieldName", "img"}});
    h->run_frames(1);
    EXPECT_EQ(h->param(f, "CheckExist"), "0");
    write("img=/no/such/file.png;");
    EXPECT_EQ(commands(), std::vector<std::string>{"0 #" + std::to_string(c) + "*IMAGE SET \"/no/such/file.png\""});
}

TEST_F(OutputHost, MaterialCheckOffTakesAnyNamedMaterial) {
    h->add_part(c, "MATERIAL");
    add(c, "FeedMaterial", {{"FieldName", "mat"}});
    set("mat", "MATE MATERIAL*unknown");
    EXPECT_EQ(h->material(c)->name, "MATERIAL*unknown");
}
