// The real FeedReader module in the stand-in host reads an XML document from
// an FTP server on loopback that only lets its one user in: the user name and
// password travel from the instance's parameters to the login, and the
// reader's log never shows the password.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LoopbackFtp.h"
#include "ReaderHost.h"
#include "fontis/DataField.h"

using kestra::host::Id;

namespace {

class FeedReaderOverFtp : public reader_test::ReaderHostTest {
protected:
    // One element of an array field as text; "<none>" when it is missing.
    std::string element(Id scene, const char* path, int index) {
        Fontis* p = pool(scene);
        DataField* field = p ? p->getField(path, 0, 0) : nullptr;
        const std::string* text = field ? field->getData(index) : nullptr;
        return text ? *text : "<none>";
    }
};

}  // namespace

TEST_F(FeedReaderOverFtp, ReadsWithTheInstancesCredentials) {
    namespace fs = std::filesystem;
    const fs::path served = fs::current_path() / "served";
    fs::create_directories(served);
    fs::copy_file(std::string(FEEDREADER_XML_DATA) + "/people.xml", served / "people.xml",
                  fs::copy_options::overwrite_existing);
    test_ftp::LoopbackFtp server(served.string(), "reader", "hunter2");
    ASSERT_TRUE(server.ready()) << server.failure();

    const Id scene = h->create_scene("Show/FtpReader");
    Fontis* p = pool(scene);
    ASSERT_NE(p, nullptr);
    p->getField("string:T", 0, 1)->setSize(2);
    p->getField("string:R_READER_NUM_RECORDS", 0, 1)->setData("unset");
    const Id f = addReader(scene, {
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
                                  });
    h->run_frames(1);
    ASSERT_TRUE(h->press_button(f, "load"));
    framesUntil([&] { return value(scene, "R_READER_NUM_RECORDS") != "unset"; }, 30);
    EXPECT_EQ(value(scene, "R_READER_NUM_RECORDS"), "2");
    EXPECT_EQ(element(scene, "T", 0), "Ann");
    EXPECT_EQ(element(scene, "T", 1), "Bob");

    const std::string log = reader_test::workingFolderLogs();
    EXPECT_NE(log.find("XML: " + server.url("people.xml")), std::string::npos) << log;
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
}
