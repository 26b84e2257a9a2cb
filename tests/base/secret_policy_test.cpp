// The secrets rule, case by case: a text shown whole, a text shown cut (a
// secret that the cut ends stays hidden, whatever lay past the cut), a host
// command shown cut, and the query item a system appended itself.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "fontisbase/HostCommandText.h"
#include "fontisbase/SecretPolicy.h"

namespace {

struct Cut {
    const char* text;
    std::size_t limit;
    const char* shown;
};

TEST(SecretPolicy, ACutTextHidesTheSecretTheCutEnds) {
    const Cut cases[] = {
        // Shorter than the limit: shown whole, without the mark.
        {"see http://ann:pw@h/x?k=1", 100, "see http://ann:***@h/x?k=***"},
        {"x:// x:// ", 10, "x:// x:// "},
        {"abc", 0, "..."},
        // A URL cut before the '@' that ends its password.
        {"see http://ann:hunter2@h/x", 18, "see http://ann:***..."},
        // A password holding '@', cut past the first one: the rest may follow.
        {"http://ann:p@ss@h/", 15, "http://ann:***..."},
        // The host part cut after a ':' may be a port; it is hidden all the same.
        {"http://h:8080/x", 10, "http://h:***..."},
        // A user without a password, cut: nothing to hide.
        {"http://ann@h/x", 10, "http://ann..."},
        // The cut past the host part: the path stays.
        {"http://ann:pw@h/x/y", 17, "http://ann:***@h/x..."},
        // A query value, and a query name without its '=', run to the cut.
        {"http://h/x?token=abcdef", 20, "http://h/x?token=***..."},
        {"http://h/x?api_key=abc", 15, "http://h/x?***..."},
        // Connection strings: a secret value, a braced one, a quoted option,
        // a value as a driver decodes it, a URI as a whole value.
        {"Driver=x;PWD=secret;UID=u", 15, "Driver=x;PWD=***..."},
        {"Driver=x;PWD={se;cret}", 16, "Driver=x;PWD=***..."},
        {"pqopt={sslpassword='a b c'}", 23, "pqopt={sslpassword=***..."},
        {"pqopt=application_name=x+password%3Dsecret", 40, "pqopt=application_name=x+password%3D***..."},
        {"pqopt={postgresql://u:secret@h/d}", 25, "pqopt={postgresql://u:***..."},
        // Cut before the value begins: nothing of it is shown.
        {"Driver=x;PWD=secret", 12, "Driver=x;PWD..."},
        // A query value that starts with blanks, cut among them: the value
        // runs on past the cut, its blanks included.
        {"pqopt=postgresql://h/d?a=   s3cret", 27, "pqopt=postgresql://h/d?a=***..."},
        // A braced option list's password runs past the ';' to the next blank.
        {"pqopt={password=Zq7;Kp9Wm}", 20, "pqopt={password=***..."},
    };
    for (const Cut& c : cases) EXPECT_EQ(fontis::hiddenFirst(c.text, c.limit), c.shown) << c.text << " at " << c.limit;
    // Line by line, only the last line runs to the cut.
    EXPECT_EQ(fontis::hideSecretsByLine("http://ann:pw\nhttp://ann:pw", {}, fontis::TextEnd::Cut),
              "http://ann:pw\nhttp://ann:***");
}

TEST(SecretPolicy, AWholeTextKeepsWhatIsNoSecret) {
    const std::pair<const char*, const char*> cases[] = {
        {"x:// x:// x:// ", "x:// x:// x:// "},
        {"a://b@c:// d", "a://b@c:// d"},
        {"a://u:p@h x://y@", "a://u:***@h x://y@"},
        {";;;;;;pwd=s", ";;;;;;pwd=***"},
        {"http://h:8080/x", "http://h:8080/x"},
        // A braced option list as the PostgreSQL client library reads it:
        // a value runs to the next blank, a quoted one to its closing quote.
        {"Uid=u;pqopt={password=Zq7;Kp9Wm}", "Uid=u;pqopt={password=***}"},
        {"pqopt={sslmode=require password = Zq7;Kp9Wm port=5432}", "pqopt={sslmode=require password = *** port=5432}"},
        {"pqopt={password='Zq7 \\' Kp9;Wm' port=5432}", "pqopt={password=*** port=5432}"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(fontis::hideSecrets(text), shown) << text;
}

TEST(SecretPolicy, AHostCommandShownCutIsReadWhole) {
    const std::string secret = "0 #5*FUNCTION*FeedReader*password SET " + std::string(500, 's');
    EXPECT_EQ(fontis::shownHostCommand(secret, 60), "0 #5*FUNCTION*FeedReader*password SET ***");
    const std::string url = "0 #5*FUNCTION*FeedReader*filename SET http://ann:hunter2@h/x.json";
    EXPECT_EQ(fontis::shownHostCommand(url, 55), "0 #5*FUNCTION*FeedReader*filename SET http://ann:***...");
    EXPECT_EQ(fontis::shownHostCommand(url, 10), "0 #5*FUNCT...");
    EXPECT_EQ(fontis::shownHostCommand(url), "0 #5*FUNCTION*FeedReader*filename SET http://ann:***@h/x.json");
}

TEST(SecretPolicy, TheQueryItemTheSystemAppendedIsShown) {
    const fontis::OwnQueryItem own{"http://ann:pw@h/results.xml", "q"};
    const struct {
        const char* text;
        fontis::OwnQueryItem own;
        const char* shown;
    } cases[] = {
        {"from http://ann:pw@h/results.xml?q=12.", own, "from http://ann:***@h/results.xml?q=12."},
        // A text that passed the rule already.
        {"from http://ann:***@h/results.xml?q=12.", own, "from http://ann:***@h/results.xml?q=12."},
        // Not the counter: another value, another item beside it, another URL.
        {"http://ann:pw@h/results.xml?q=12a", own, "http://ann:***@h/results.xml?q=***"},
        {"http://ann:pw@h/results.xml?q=12&k=1", own, "http://ann:***@h/results.xml?q=***&k=***"},
        {"http://h/other.xml?q=12", own, "http://h/other.xml?q=***"},
        {"x://y/http://ann:pw@h/results.xml?q=12", own, "x://y/http://ann:pw@h/results.xml?q=***"},
        // A URL written with a query of its own got no counter: "?q=" is the writer's.
        {"http://h/r.xml?q=12", {"http://h/r.xml?q=12", "q"}, "http://h/r.xml?q=***"},
        {"http://h/r.xml?q=12", {}, "http://h/r.xml?q=***"},
        {"http://ann:pw@h/results.xml?q=.", own, "http://ann:***@h/results.xml?q=***"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fontis::hideSecrets(c.text, c.own), c.shown) << c.text;
        EXPECT_EQ(fontis::hideSecretsByLine(std::string("a\n") + c.text, c.own), std::string("a\n") + c.shown)
            << c.text;
    }
}

// In a text that was cut, the counter is shown where the URL ends before the
// cut, and hidden where the cut ends the URL: "?q=1" may be the start of
// "?q=1&token=...".
TEST(SecretPolicy, TheQueryItemTheSystemAppendedInACutText) {
    const fontis::OwnQueryItem own{"http://ann:pw@h/results.xml", "q"};
    const std::pair<const char*, const char*> cases[] = {
        {"from http://ann:pw@h/results.xml?q=12 and mo", "from http://ann:***@h/results.xml?q=12 and mo"},
        {"from http://ann:pw@h/results.xml?q=12. Err", "from http://ann:***@h/results.xml?q=12. Err"},
        {"from http://ann:pw@h/results.xml?q=1", "from http://ann:***@h/results.xml?q=***"},
        {"from http://ann:pw@h/results.xml?q=12.", "from http://ann:***@h/results.xml?q=***"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(fontis::hideSecrets(text, own, fontis::TextEnd::Cut), shown) << text;
        // Line by line, only the last line is the cut one.
        EXPECT_EQ(fontis::hideSecretsByLine(std::string(text) + "\n" + text, own, fontis::TextEnd::Cut),
                  fontis::hideSecrets(text, own) + "\n" + shown)
            << text;
    }
}

}  // namespace
