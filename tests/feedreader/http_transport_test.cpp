// The HTTP transport against a server on loopback: the plain GET, URL parts
// and ports, authentication (never Basic over plain http), repeated 401s and
// other statuses as failures, the time-out, the body cap, custom headers, the
// manual proxy and the JSON reader's request counter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackHttp.h"
#include "common/ReaderLog.h"
#include "json/JsonReader.h"
#include "transport/Transport.h"

using namespace feedreader;
using test_http::LoopbackHttp;
using test_http::Reply;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

HttpTarget targetFor(const std::string& url) {
    HttpTarget t;
    EXPECT_TRUE(splitUrl(url, t.host, t.path, t.lastSegment)) << url;
    t.secure = url.rfind("https://", 0) == 0;
    return t;
}

// The target with a user name and a password to log in with.
HttpTarget targetFor(const std::string& url, const std::string& userName, const std::string& password) {
    HttpTarget t = targetFor(url);
    t.userName = userName;
    t.password = password;
    return t;
}

struct Result {
    bool ok;
    std::string body, error;
};

Result get(const HttpTarget& target, const ProxySettings& proxy = {}, TransferLimits limits = {}) {
    Result r{};
    r.ok = httpGet(target, proxy, r.body, r.error, limits);
    return r;
}

}  // namespace

TEST(HttpTransport, SplitUrl) {
    struct Case {
        const char* url;
        const char* host;
        const char* path;
        const char* last;
    } cases[] = {{"http://H/data.json?x=1", "H", "/data.json?x=1", "data.json?x=1"},
                 {"https://H:8080", "H:8080", "/", ""},
                 {"http://h/a/b/", "h", "/a/b/", ""}};
    for (const Case& c : cases) {
        std::string host, path, last;
        ASSERT_TRUE(splitUrl(c.url, host, path, last));
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(last, c.last);
    }
    std::string host, path, last;
    EXPECT_FALSE(splitUrl("no-slashes", host, path, last));
}

TEST(HttpTransport, Ports) {
    std::string host;
    long port = 0;
    ASSERT_TRUE(splitHostPort("H", false, host, port));
    EXPECT_EQ(port, 80);
    ASSERT_TRUE(splitHostPort("H", true, host, port));
    EXPECT_EQ(port, 443);
    ASSERT_TRUE(splitHostPort("H:8080", true, host, port));
    EXPECT_EQ(host, "H");
    EXPECT_EQ(port, 8080);
    for (const char* bad : {"H:x", "H:", "H:99999", "H:-1", ":80"})
        EXPECT_FALSE(splitHostPort(bad, false, host, port)) << bad;
    const Result r = get(targetFor("http://127.0.0.1:80x/"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(has(r.error, "Invalid host or port")) << r.error;
}

TEST(HttpTransport, PlainGetWithUserAgentAndCustomHeaders) {
    LoopbackHttp server([](const std::string&) { return Reply{200, "{\"a\":1}"}; });
    HttpTarget t = targetFor(server.url("/data.json?x=1"));
    t.customHeaders = "X-One: 1\r\nX-Two: two\n";
    const Result r = get(t);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "{\"a\":1}");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(has(requests[0], "GET /data.json?x=1 HTTP/1.1")) << requests[0];
    EXPECT_TRUE(has(requests[0], "User-Agent: Halvo/1.0")) << requests[0];
    EXPECT_TRUE(has(requests[0], "X-One: 1\r\n")) << requests[0];
    EXPECT_TRUE(has(requests[0], "X-Two: two\r\n")) << requests[0];
}

// Each line is split at its first colon and both parts trimmed; a line
// without a colon or a name is left out, and said so by number only.
TEST(HttpTransport, CustomHeaderLinesAreSplitTrimmedAndCheckedAsSent) {
    LoopbackHttp server([](const std::string&) { return Reply{200, "{}"}; });
    HttpTarget t = targetFor(server.url("/h.json"));
    t.customHeaders =
        "  X-Other :  two \t\n"
        "no colon secret\r\n"
        ": nameless\n"
        "\n"
        "X-Url: http://a:b/c\r"
        "X-Empty:   \n";
    std::vector<std::string> leftOut;
    t.headerLeftOut = [&](const std::string& why) { leftOut.push_back(why); };
    const Result r = get(t);
    ASSERT_TRUE(r.ok) << r.error;
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& head = requests[0];
    for (const char* sent : {"\r\nX-Other: two\r\n", "\r\nX-Url: http://a:b/c\r\n", "\r\nX-Empty:\r\n"})
        EXPECT_TRUE(has(head, sent)) << sent << " in " << head;
    for (const char* absent : {"no colon", "nameless", "secret"}) EXPECT_FALSE(has(head, absent)) << head;
    EXPECT_EQ(leftOut, (std::vector<std::string>{"custom header line 2 has no colon and was left out",
                                                 "custom header line 3 has no name and was left out"}));
}

TEST(HttpTransport, StatusesOtherThan200Fail) {
    LoopbackHttp server([](const std::string&) { return Reply{404, "<html>not here</html>"}; });
    const Result r = get(targetFor(server.url("/missing.json")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "HTTP status 404");
    EXPECT_EQ(r.body, "");
}

TEST(HttpTransport, BasicIsNeverSentOverPlainHttp) {
    // A server that offers only Basic gets no password, and the read fails.
    LoopbackHttp server([](const std::string&) {
        return Reply{401, "denied", {"WWW-Authenticate: Basic realm=\"r\""}};
    });
    const Result r = get(targetFor(server.url("/secret.json"), "user", "pass"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "HTTP status 401");
    for (const std::string& request : server.requests()) EXPECT_FALSE(has(request, "Authorization: Basic")) << request;
}

TEST(HttpTransport, DigestIsChosenWhenOffered) {
    LoopbackHttp server([](const std::string& head) {
        if (has(head, "Authorization: Digest")) return Reply{200, "[1]"};
        return Reply{401,
                     "denied",
                     {"WWW-Authenticate: Basic realm=\"r\"",
                      "WWW-Authenticate: Digest realm=\"r\", nonce=\"abc\", qop=\"auth\""}};
    });
    const Result r = get(targetFor(server.url("/secret.json"), "user", "pass"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "[1]");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(has(requests[1], "username=\"user\"")) << requests[1];
}

TEST(HttpTransport, TwoRefusalsInARowFail) {
    LoopbackHttp server([](const std::string&) {
        return Reply{401, "again", {"WWW-Authenticate: Digest realm=\"r\", nonce=\"abc\""}};
    });
    const Result r = get(targetFor(server.url("/secret.json"), "user", "wrong"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "HTTP status 401");
    EXPECT_EQ(r.body, "");
}

TEST(HttpTransport, AStalledServerHitsTheTimeOut) {
    LoopbackHttp server([](const std::string&) { return Reply{200, "late", {}, 5000}; });
    TransferLimits limits;
    limits.totalTimeoutMs = 200;
    const Result r = get(targetFor(server.url("/slow.json")), {}, limits);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(has(r.error, "Timeout") || has(r.error, "timed out")) << r.error;
}

TEST(HttpTransport, ABodyOverTheCapFails) {
    LoopbackHttp server([](const std::string&) { return Reply{200, std::string(5000, 'x')}; });
    TransferLimits limits;
    limits.maxBodyBytes = 100;
    const Result r = get(targetFor(server.url("/big.json")), {}, limits);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Response larger than 100 bytes");
    EXPECT_EQ(r.body, "");
}

TEST(HttpTransport, ManualProxyCarriesTheRequestExceptForLocalNames) {
    LoopbackHttp proxy([](const std::string&) { return Reply{200, "\"via proxy\""}; });
    LoopbackHttp direct([](const std::string&) { return Reply{200, "\"direct\""}; });
    ProxySettings settings;
    settings.enabled = true;
    settings.mode = 2;
    settings.url = proxy.url("");
    // 127.0.0.1 holds dots: through the proxy, with the whole URL in the request line.
    Result r = get(targetFor(direct.url("/doc.json")), settings);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "\"via proxy\"");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(has(proxy.requests()[0], "GET " + direct.url("/doc.json") + " HTTP/1.1")) << proxy.requests()[0];
    // "localhost" has none: it bypasses the proxy.
    r = get(targetFor("http://localhost:" + std::to_string(direct.port()) + "/doc.json"), settings);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "\"direct\"");
    // Proxy off: no proxy, whatever the settings hold.
    settings.enabled = false;
    r = get(targetFor(direct.url("/doc.json")), settings);
    EXPECT_EQ(r.body, "\"direct\"");
    EXPECT_EQ(proxy.requests().size(), 1u);
}

TEST(HttpTransport, ProxyAuthenticationNeverSendsBasicToAPlainProxy) {
    LoopbackHttp proxy([](const std::string& head) {
        if (has(head, "Proxy-Authorization: Digest")) return Reply{200, "\"through\""};
        if (has(head, "/digest")) return Reply{407, "", {"Proxy-Authenticate: Digest realm=\"p\", nonce=\"n\""}};
        return Reply{407, "", {"Proxy-Authenticate: Basic realm=\"p\""}};
    });
    ProxySettings settings;
    settings.enabled = true;
    settings.mode = 2;
    settings.url = proxy.url("");
    settings.userName = "pu";
    settings.password = "pp";
    Result r = get(targetFor("http://127.0.0.2/digest"), settings);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "\"through\"");
    EXPECT_TRUE(has(proxy.requests().back(), "username=\"pu\"")) << proxy.requests().back();
    r = get(targetFor("http://127.0.0.2/basic"), settings);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "HTTP status 407");
    for (const std::string& request : proxy.requests()) EXPECT_FALSE(has(request, "Proxy-Authorization: Basic"));
}

TEST(HttpTransport, SystemProxyModesTakeTheEnvironment) {
    LoopbackHttp proxy([](const std::string&) { return Reply{200, "\"via proxy\""}; });
    LoopbackHttp direct([](const std::string&) { return Reply{200, "\"direct\""}; });
    const std::string saved = std::getenv("http_proxy") ? std::getenv("http_proxy") : "";
    const std::string savedNo = std::getenv("no_proxy") ? std::getenv("no_proxy") : "";
    ::setenv("http_proxy", proxy.url("").c_str(), 1);
    ::unsetenv("no_proxy");
    ProxySettings settings;
    settings.enabled = true;
    for (int mode : {0, 1}) {
        settings.mode = mode;
        const Result r = get(targetFor(direct.url("/doc.json")), settings);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.body, "\"via proxy\"") << mode;
    }
    // Off: the environment's proxy is not used either.
    settings.enabled = false;
    EXPECT_EQ(get(targetFor(direct.url("/doc.json")), settings).body, "\"direct\"");
    if (saved.empty())
        ::unsetenv("http_proxy");
    else
        ::setenv("http_proxy", saved.c_str(), 1);
    if (!savedNo.empty()) ::setenv("no_proxy", savedNo.c_str(), 1);
}

TEST(HttpTransport, FilesAreReadWhole) {
    std::string out, error;
    {
        std::FILE* f = std::fopen("empty.bin", "w");
        std::fclose(f);
    }
    ASSERT_TRUE(readFile("empty.bin", out, error));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(readFile("no-such-file", out, error));
    // The name as given, the folder a relative name was looked for in, why.
    const std::string folder = std::filesystem::current_path().string();
    EXPECT_EQ(error, "ERROR: RDR_FILE::Read() failed: \"no-such-file\" in the working folder " + folder +
                         ": No such file or directory");
    EXPECT_FALSE(readFile(folder + "/no-such-file", out, error));
    EXPECT_EQ(error, "ERROR: RDR_FILE::Read() failed: \"" + folder + "/no-such-file\": No such file or directory");
    EXPECT_FALSE(readFile(".", out, error));
}

TEST(HttpTransport, JsonRequestsCountWhenTheUrlHasNoQuery) {
    LoopbackHttp server([](const std::string&) { return Reply{200, R"({"v":[1,2]})"}; });
    ReaderLogger log(".", {});
    log.setLevel(kFatal);
    JSONHandler handler(log);
    ReaderOptions o;
    o.TABLE = "T";
    o.NUM_ROWS = kAllRows;
    o.TGT_MODE = 1;
    const std::uint64_t first = JSONHandler::requestCounter().load();
    std::string answer, error;
    o.FILENAME = server.url("/doc.json");
    ASSERT_TRUE(handler.read(o, answer, error)) << error;
    ASSERT_TRUE(handler.read(o, answer, error)) << error;
    o.FILENAME = server.url("/doc.json?fixed=1");
    ASSERT_TRUE(handler.read(o, answer, error)) << error;
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(has(requests[0], "GET /doc.json?q=" + std::to_string(first) + " ")) << requests[0];
    EXPECT_TRUE(has(requests[1], "GET /doc.json?q=" + std::to_string(first + 1) + " ")) << requests[1];
    EXPECT_TRUE(has(requests[2], "GET /doc.json?fixed=1 ")) << requests[2];
    EXPECT_EQ(answer.substr(answer.rfind("T=")), "T={v[0-1]=1,2,;};");
}

TEST(HttpTransport, JsonFailuresNameTheReasonWithoutSecrets) {
    LoopbackHttp server([](const std::string&) { return Reply{404, "<html>404</html>"}; });
    ReaderLogger log(".", {});
    log.setLevel(kFatal);
    JSONHandler handler(log);
    ReaderOptions o;
    o.TABLE = "T";
    o.FILENAME = "http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/doc.json";
    std::string answer, error;
    EXPECT_FALSE(handler.read(o, answer, error));
    EXPECT_EQ(error, "Failed to load JSON file from http://user:***@127.0.0.1:" + std::to_string(server.port()) +
                         "/doc.json.\nHTTP status 404\n");
}
