// kestra-host run lists every parameter of a scene at frame 0; the secrets a
// scene carries (password parameters, the password of a URL or a connection
// string, custom header values) are listed as "***", everything else as set.
#include <string>

#include "listed_secrets.h"
#include "test_support/host_process.h"

TEST(ListingSecrets, PasswordsAreHiddenInTheFrameZeroListing) {
    const std::string output =
        fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", HOST_TEST_SCENES "/reader_secrets.json", "--frames", "1",
                              "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR});
    for (const char* secret : {"hunter2", "qs-secret", "brace", "plain-secret", "proxy-url-secret", "proxy-secret",
                               "header-secret", "also-secret"})
        EXPECT_EQ(output.find(secret), std::string::npos) << secret << "\n" << output;
    for (const char* line : {
             R"([frame 0] Reader: FeedReader.filename: "https://ann:***@feeds.invalid/doc.json?api=1&password=***")",
             R"([frame 0] Reader: FeedReader.connStr: "DRIVER=SQLite3;Database=scores.db;PWD=***;UID=ann")",
             R"([frame 0] Reader: FeedReader.userName: "ann")",
             R"([frame 0] Reader: FeedReader.password: "***")",
             R"([frame 0] Reader: FeedReader.proxyUrl: "http://px:***@proxy.invalid:3128")",
             R"([frame 0] Reader: FeedReader.proxyPwd: "***")",
             R"([frame 0] Reader: FeedReader.customHeaders: "X-Api-Key: ***\nX-Other: ***")",
             R"([frame 0] Reader: FeedReader.key: "")",
             R"([frame 0] Reader: FeedReader.useCustomHeaders: "1")",
         })
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

TEST(ListingSecrets, WhatIsHidden) {
    const struct {
        const char *name, *value, *listed;
    } cases[] = {
        {"password", "", ""},
        {"dbPassword", "x", "***"},
        {"apiToken", "x", "***"},
        {"connStr", "host=db password=se cret user=u", "host=db password=*** cret user=u"},
        {"connStr", "Server=s;Pwd=abc", "Server=s;Pwd=***"},
        {"connStr", "Server=s;PWD=;UID=u", "Server=s;PWD=;UID=u"},
        {"connStr", "PWD={a;b", "PWD=***"},
        {"filename", "ftp://u:p@h:21/x", "ftp://u:***@h:21/x"},
        {"filename", "http://h:80/a@b", "http://h:80/a@b"},
        {"filename", "http://user@h/x", "http://user@h/x"},
        {"headers", "A: 1\r\nno colon\r\n\r\n", "A: ***\r\n***\r\n\r\n"},
        {"xpath", "items[id=b]/pwd", "items[id=b]/pwd"},
        {"key", "secret-looking but not one", "secret-looking but not one"},
    };
    for (const auto& k : cases) EXPECT_EQ(kestra::host::listed_param_value(k.name, k.value, true), k.listed) << k.value;
    // Numbers and switches are never secrets, whatever their names.
    EXPECT_EQ(kestra::host::listed_param_value("useCustomHeaders", "1", false), "1");
}
