// The real FeedReader module in the stand-in host reads an XML document from
// an FTP server on loopback that only lets its one user in: the user name and
// password travel from the instance's parameters to the login, and the
// reader's log never shows the password.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "LoopbackFtp.h"
#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;

namespace {

std::string value(StandIn& h, Id scene, const std::string& path) {
    auto context = h.enter(kNone, scene);
    Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
    std::string out;
    if (!pool || !pool->getFieldData(path.c_str(), &out)) return "<none>";
    return out;
}

std::string element(StandIn& h, Id scene, const char* path, int index) {
    auto context = h.enter(kNone, scene);
    Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
    DataField* field = pool ? pool->getField(path, 0, 0) : nullptr;
    const std::string* text = field ? field->getData(index) : nullptr;
    return text ? *text : "<none>";
}

}  // namespace

TEST(FeedReaderOverFtp, ReadsWithTheInstancesCredentials) {
    namespace fs = std::filesystem;
    const fs::path served = fs::current_path() / "served";
    fs::create_directories(served);
    fs::copy_file(std::string(FEEDREADER_XML_DATA) + "/people.xml", served / "people.xml",
                  fs::copy_options::overwrite_existing);
    test_ftp::LoopbackFtp server(served.string(), "reader", "hunter2");
    ASSERT_TRUE(server.ready()) << server.failure();

    StandIn& h = StandIn::get();
    std::string error;
    IDataHandlerImpl::init();
    ASSERT_TRUE(h.load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/FeedReader.so", &error)) << error;
    const Id scene = h.create_scene("Show/FtpReader");
    {
        auto context = h.enter(kNone, scene);
        Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
        ASSERT_NE(pool, nullptr);
        pool->getField("string:T", 0, 1)->setSize(2);
        pool->getField("string:R_READER_NUM_RECORDS", 0, 1)->setData("unset");
    }
    const Id f = h.add_function(h.add_container(scene, "Reader"), "FeedReader");
    const std::pair<const char*, std::string> params[] = {
        {"queryMode", "2"},
        {"filename", server.url("people.xml")},
        {"xpath", "/list/item/name"},
        {"mode", "3"},
        {"table", "T"},
        {"varsPrefix", "R_"},
        {"logLevel", "4"},
        {"useAuth", "1"},
        {"userName", "reader"},
        {"password", "hunter2"},
    };
    for (const auto& [name, v] : params) EXPECT_TRUE(h.set_param(f, name, v, &error)) << name << ": " << error;
    h.run_frames(1);
    ASSERT_TRUE(h.press_button(f, "load"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (value(h, scene, "R_READER_NUM_RECORDS") == "unset" && std::chrono::steady_clock::now() < end) {
        h.run_frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(value(h, scene, "R_READER_NUM_RECORDS"), "2");
    EXPECT_EQ(element(h, scene, "T", 0), "Ann");
    EXPECT_EQ(element(h, scene, "T", 1), "Bob");

    std::string log;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.path().extension() == ".log") {
            std::ifstream in(e.path());
            log.append(std::istreambuf_iterator<char>(in), {});
        }
    EXPECT_NE(log.find("XML: " + server.url("people.xml")), std::string::npos) << log;
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
    h.unload_scene(scene);
}
