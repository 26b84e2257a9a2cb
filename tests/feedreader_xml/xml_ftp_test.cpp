// The XML and HTML readers against a real FTP server on loopback: documents
// and pages read anonymously and with credentials, payload conversion of a
// fetched document, and the failures (a missing or empty file, a refused
// login, a folder, a file over the cap), each with the server's reason and
// never a password.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "LoopbackFtp.h"
#include "XmlTestSupport.h"

using namespace feedreader;
using test_ftp::LoopbackFtp;

namespace {

// A served folder with the test documents and an empty file.
class FtpFolder {
public:
    FtpFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fontis_ftp_XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
        for (const char* name : {"people.xml", "payload.xml", "people.html"})
            std::filesystem::copy_file(xml_test::dataPath(name), m_path + "/" + name);
        std::ofstream(m_path + "/empty.xml").flush();
        std::ofstream(m_path + "/empty.html").flush();
    }
    ~FtpFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

using xml_test::Readers;

ReaderOptions htmlOptions(const std::string& file) {
    ReaderOptions o = xml_test::htmlOptions(3, "Name");
    o.FILENAME = file;
    return o;
}

std::string logText(const ReaderLogger& log) { return xml_test::fileText(log.currentPath()); }

}  // namespace

TEST(XmlOverFtp, DocumentsAndPagesReadAsFromAFile) {
    FtpFolder folder;
    LoopbackFtp server(folder.path());
    ASSERT_TRUE(server.ready()) << server.failure();
    Readers r;

    // Every XML shape over ftp gives what the same file gives.
    for (int mode = 0; mode <= 4; ++mode) {
        ReaderOptions o = xml_test::options(mode >= 3 ? "/list/item/name" : "/list/item", mode);
        o.FILENAME = xml_test::dataPath("people.xml");
        std::string fromFile, fromFtp, error;
        ASSERT_TRUE(r.xml.read(o, fromFile, error)) << error;
        o.FILENAME = server.url("people.xml");
        ASSERT_TRUE(r.xml.read(o, fromFtp, error)) << mode << ": " << error;
        EXPECT_EQ(fromFtp, fromFile) << mode;
    }

    ReaderOptions o = htmlOptions(server.url("people.html"));
    std::string answer, error;
    ASSERT_TRUE(r.html.read(o, answer, error)) << error;
    EXPECT_EQ(answer, R"(People[0-1]=""Ann"",""Bob""; R_READER_NUM_RECORDS=2;)");
}

TEST(XmlOverFtp, AFetchedPayloadDocumentIsConverted) {
    FtpFolder folder;
    LoopbackFtp server(folder.path());
    ASSERT_TRUE(server.ready()) << server.failure();
    Readers r;
    ReaderOptions o = xml_test::options("/payload", 1);
    o.FILENAME = server.url("payload.xml");
    o.SRC_INFORMAT = 1;
    std::string answer, error;
    ASSERT_TRUE(r.xml.read(o, answer, error)) << error;
    EXPECT_EQ(answer, "People[0]={{score=3;match={home=Red;away=Blue;};};};R_READER_NUM_RECORDS=1;");
}

TEST(XmlOverFtp, FailuresCarryTheServersReason) {
    FtpFolder folder;
    LoopbackFtp server(folder.path());
    ASSERT_TRUE(server.ready()) << server.failure();
    TransferLimits small;
    small.maxBodyBytes = 100;
    Readers r, capped(small);

    struct Case {
        const char* what;
        std::string file;
        Readers* readers;
        std::string reason;
    };
    const Case cases[] = {
        {"missing file", server.url("missing.xml"), &r, "Error 78 has occurred: Remote file not found (FTP reply 550)"},
        {"empty file", server.url("empty.xml"), &r, "the document is empty"},
        {"folder", server.url(""), &r, "The ftp URL names no file"},
        {"over the cap", server.url("people.xml"), &capped, "Response larger than 100 bytes"},
        {"not at the start", "s" + server.url("people.xml"), &r, "Only ftp URLs are fetched"},
    };
    for (const Case& c : cases) {
        ReaderOptions o = xml_test::options("/list/item/name", 4);
        o.FILENAME = c.file;
        std::string answer, error;
        EXPECT_FALSE(c.readers->xml.read(o, answer, error)) << c.what;
        EXPECT_EQ(error, "Failed to load DOM from " + c.file + ".\n" + c.reason + "\n") << c.what;
        EXPECT_EQ(answer, "") << c.what;
    }

    // The page source reports the same reasons under its own message.
    const std::pair<const char*, const char*> pages[] = {
        {"missing.html", "Error 78 has occurred: Remote file not found (FTP reply 550)"},
        {"empty.html", "the page is empty"},
    };
    for (const auto& [file, reason] : pages) {
        ReaderOptions o = htmlOptions(server.url(file));
        std::string answer, error;
        EXPECT_FALSE(r.html.read(o, answer, error)) << file;
        EXPECT_EQ(error, "HTML: Failed to open URL \"" + o.FILENAME + "\"\n" + reason);
    }
}

TEST(XmlOverFtp, CredentialsLogInAndAreNeverShown) {
    FtpFolder folder;
    LoopbackFtp server(folder.path(), "reader", "s3cret");
    ASSERT_TRUE(server.ready()) << server.failure();
    Readers r;
    ReaderOptions o = xml_test::options("/list/item/name", 4);
    o.FILENAME = server.url("people.xml");
    o.USE_AUTH = true;
    o.USERNAME = "reader";
    o.PASSWORD = "s3cret";
    std::string answer, error;
    ASSERT_TRUE(r.xml.read(o, answer, error)) << error;
    EXPECT_EQ(answer, "Ann|Bob");

    // A wrong password, and no credentials at all (anonymous is off).
    for (const char* password : {"wrong", ""}) {
        o.USE_AUTH = *password != 0;
        o.PASSWORD = password;
        answer.clear();
        error.clear();
        EXPECT_FALSE(r.xml.read(o, answer, error));
        EXPECT_EQ(error,
                  "Failed to load DOM from " + o.FILENAME + ".\nError 67 has occurred: Login denied (FTP reply 530)\n");
    }

    // Credentials written into the URL: the page source's only way to log in.
    const std::string withUser = "ftp://reader:s3cret@127.0.0.1:" + std::to_string(server.port()) + "/people.html";
    ReaderOptions page = htmlOptions(withUser);
    answer.clear();
    ASSERT_TRUE(r.html.read(page, answer, error)) << error;
    EXPECT_EQ(answer, R"(People[0-1]=""Ann"",""Bob""; R_READER_NUM_RECORDS=2;)");
    page.FILENAME = "ftp://reader:wrong@127.0.0.1:" + std::to_string(server.port()) + "/people.html";
    error.clear();
    EXPECT_FALSE(r.html.read(page, answer, error));
    EXPECT_EQ(error, "HTML: Failed to open URL \"ftp://reader:***@127.0.0.1:" + std::to_string(server.port()) +
                         "/people.html\"\nError 67 has occurred: Login denied (FTP reply 530)");

    o.FILENAME = withUser;
    o.USE_AUTH = false;
    error.clear();
    r.xml.read(o, answer, error);
    ASSERT_FALSE(r.log.currentPath().empty());
    EXPECT_NE(logText(r.log).find("XML: ftp://reader:***@"), std::string::npos);
    EXPECT_EQ(logText(r.log).find("s3cret"), std::string::npos);
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
}

TEST(XmlOverFtp, AServerThatNeverGreetsHitsTheDeadlineOrTheStopFlag) {
    // A listening socket that never accepts: the connection is made, no
    // greeting ever comes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length), 0);
    TransferLimits quick;
    quick.totalTimeoutMs = 500;
    Readers r(quick);
    ReaderOptions o = xml_test::options("/list/item/name", 4);
    o.FILENAME = "ftp://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/people.xml";
    std::string answer, error;
    EXPECT_FALSE(r.xml.read(o, answer, error));
    EXPECT_EQ(error, "Failed to load DOM from " + o.FILENAME +
                         ".\nThe read ran longer than the transfer bound of 500 ms and was stopped.\n");

    // The worker's stop flag ends the wait at once.
    std::atomic<bool> stop{true};
    TransferLimits stopping;
    stopping.cancel = &stop;
    Readers s(stopping);
    error.clear();
    EXPECT_FALSE(s.xml.read(o, answer, error));
    EXPECT_EQ(error, "Failed to load DOM from " + o.FILENAME + ".\nThe read was stopped.\n");
    ::close(fd);
}
