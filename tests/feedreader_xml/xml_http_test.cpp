// The XML and HTML readers against a server on loopback: the request counter
// and no-cache headers, custom headers and credentials, payload conversion of
// fetched documents, error pages, non-XML replies and long pages.
#include <gtest/gtest.h>

#include "LoopbackHttp.h"
#include "XmlTestSupport.h"

using namespace feedreader;
using test_http::LoopbackHttp;
using test_http::Reply;

TEST(XmlOverHttp, CounterAndHeaders) {
    LoopbackHttp server([](const std::string&) { return Reply{200, xml_test::dataText("people.xml")}; });
    xml_test::Readers f;
    ReaderOptions o = xml_test::options("/list/item/name", 4);
    o.FILENAME = server.url("/people.xml");
    o.AVOID_CACHE = true;
    o.USE_CUSTOM_HEADERS = 1;
    o.CUSTOM_HEADERS = "X-Time: 12:30";
    const std::uint32_t first = XMLHandler::requestCounter();
    std::string answer, error;
    ASSERT_TRUE(f.xml.read(o, answer, error)) << error;
    EXPECT_EQ(answer, "Ann|Bob");
    o.FILENAME = server.url("/people.xml?a=1");
    ASSERT_TRUE(f.xml.read(o, answer, error)) << error;
    o.AVOID_CACHE = false;
    o.FILENAME = server.url("/people.xml");
    ASSERT_TRUE(f.xml.read(o, answer, error)) << error;

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].rfind("GET /people.xml?q=" + std::to_string(first) + " HTTP", 0), 0u) << requests[0];
    EXPECT_EQ(requests[1].rfind("GET /people.xml?a=1 HTTP", 0), 0u) << requests[1];
    EXPECT_EQ(requests[2].rfind("GET /people.xml HTTP", 0), 0u) << requests[2];
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(requests[i].find("Cache-Control: no-cache\r\n"), std::string::npos);
        EXPECT_NE(requests[i].find("Pragma: no-cache\r\n"), std::string::npos);
        EXPECT_NE(requests[i].find("If-Modified-Since: Sat, 1 Jan 2000 00:00:00 GMT\r\n"), std::string::npos);
    }
    EXPECT_EQ(requests[2].find("Pragma: no-cache"), std::string::npos);
    for (const auto& r : requests) EXPECT_NE(r.find("X-Time: 12:30\r\n"), std::string::npos) << r;
    EXPECT_EQ(XMLHandler::requestCounter(), first + 1);
}

TEST(XmlOverHttp, CredentialsWhenAsked) {
    // Plain http never carries Basic credentials: the server offers Digest.
    LoopbackHttp server([](const std::string& head) {
        if (head.find("Authorization: Digest") != std::string::npos) return Reply{200, "<a><b>1</b></a>"};
        return Reply{401, "denied", {"WWW-Authenticate: Digest realm=\"r\", nonce=\"abc\", qop=\"auth\""}};
    });
    xml_test::Readers f;
    ReaderOptions o = xml_test::options("/a/b", 4);
    o.FILENAME = server.url("/a");
    o.USE_AUTH = true;
    o.USERNAME = "ann";
    o.PASSWORD = "secret";
    std::string answer, error;
    ASSERT_TRUE(f.xml.read(o, answer, error)) << error;
    EXPECT_EQ(answer, "1");
    EXPECT_NE(server.requests().at(1).find("username=\"ann\""), std::string::npos);
    o.USE_AUTH = false;
    error.clear();
    EXPECT_FALSE(f.xml.read(o, answer, error));
    EXPECT_EQ(error, "Failed to load DOM from " + o.FILENAME + ".\nHTTP status 401\n");
}

TEST(XmlOverHttp, FetchedPayloadIsConverted) {
    LoopbackHttp server([](const std::string& head) {
        if (head.find("/bad") != std::string::npos)
            return Reply{200, "<payload><field><value>1</value></field></payload>"};
        return Reply{200, xml_test::dataText("payload.xml")};
    });
    xml_test::Readers f;
    ReaderOptions o = xml_test::options("/payload/match/home", 3);
    o.FILENAME = server.url("/score");
    o.SRC_INFORMAT = 1;
    std::string answer, error;
    ASSERT_TRUE(f.xml.read(o, answer, error)) << error;
    EXPECT_EQ(answer, R"(People[0-0]=""Red""; R_READER_NUM_RECORDS=1;)");

    o.XPATH = "/payload";
    o.TGT_MODE = 1;
    answer.clear();
    ASSERT_TRUE(f.xml.read(o, answer, error)) << error;
    EXPECT_EQ(answer, "People[0]={{score=3;match={home=Red;away=Blue;};};};R_READER_NUM_RECORDS=1;");

    o.FILENAME = server.url("/bad");
    answer.clear();
    EXPECT_FALSE(f.xml.read(o, answer, error));
    EXPECT_EQ(error, "Error\nA payload field has no name.\n");
    EXPECT_EQ(answer, "");
}

TEST(XmlOverHttp, ErrorPagesAndNonXmlAreReported) {
    LoopbackHttp server([](const std::string& head) {
        if (head.find("/missing") != std::string::npos) return Reply{404, "<error>not here</error>"};
        return Reply{200, "this is not XML"};
    });
    xml_test::Readers f;
    ReaderOptions o = xml_test::options("/error", 4);
    o.FILENAME = server.url("/missing");
    std::string answer, error;
    EXPECT_FALSE(f.xml.read(o, answer, error));
    EXPECT_EQ(error, "Failed to load DOM from " + o.FILENAME + ".\nHTTP status 404\n");
    EXPECT_EQ(answer, "");

    o.FILENAME = server.url("/text");
    error.clear();
    EXPECT_FALSE(f.xml.read(o, answer, error));
    EXPECT_EQ(error.rfind("Failed to load DOM from " + o.FILENAME + ".\nline 1: ", 0), 0u) << error;

    o.MODE = "HTML";
    o.FILENAME = server.url("/missing");
    error.clear();
    EXPECT_FALSE(f.html.read(o, answer, error));
    EXPECT_EQ(error, "HTML: Failed to open URL \"" + o.FILENAME + "\"\nHTTP status 404");
}

TEST(HtmlOverHttp, LongPagesAreReadToTheEnd) {
    std::string page = "<html><body><p>";
    page.append(200000, 'x');
    page += "</p><table><tr><td>Name</td></tr><tr><td>Last</td></tr></table></body></html>";
    LoopbackHttp server([&](const std::string&) { return Reply{200, page}; });
    xml_test::Readers f;
    ReaderOptions o = xml_test::htmlOptions(4, "");
    o.FILENAME = server.url("/long.html");
    std::string answer, error;
    ASSERT_TRUE(f.html.read(o, answer, error)) << error;
    EXPECT_EQ(answer, "Last");
}
