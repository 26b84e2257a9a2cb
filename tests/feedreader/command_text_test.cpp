// The command text between a reader instance and the worker: escaping, the
// parse of every kind of item, the Excel composition, the encoding map, the
// proxy group and the redaction of secrets.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/CommandText.h"

using namespace feedreader;

namespace {

ReaderOptions parsed(const std::string& text) {
    ReaderOptions o;
    o.parse(text);
    return o;
}

}  // namespace

TEST(CommandText, TextValuesRoundTrip) {
    for (const std::string value : {"A|B", "C:\\x", "", "\\|\\\\||", "two words", "ends with \\"}) {
        CommandInputs in;
        in.queryMode = 3;
        in.sheet = value;
        in.filename = value;
        const ReaderOptions o = parsed(buildCommandText(in));
        EXPECT_EQ(o.SHEET, value);
        EXPECT_EQ(o.FILENAME, value);
        EXPECT_EQ(o.MODE, "JSON");
    }
    EXPECT_EQ(escapeCommandValue("A|B\\"), "A\\|B\\\\");
}

TEST(CommandText, EmptyTextIsTwoBars) {
    CommandInputs in;
    in.queryMode = 3;
    const std::string text = buildCommandText(in);
    EXPECT_NE(text.find("FILENAME || "), std::string::npos) << text;
    EXPECT_EQ(text.back(), ' ');
}

TEST(CommandText, RowNumbers) {
    struct Case {
        const char* numRows;
        const char* fromRow;
        int wantNum, wantFrom;
    } cases[] = {{"", "", kAllRows, 0},      {"0", "0", kAllRows, 0}, {"25", "3", 25, 3},
                 {"x", "12x", kAllRows, 12}, {" -4", "-2", -4, -2},   {"99999999999", "", INT32_MAX, 0}};
    for (const Case& c : cases) {
        CommandInputs in;
        in.queryMode = 3;
        in.numRows = c.numRows;
        in.fromRow = c.fromRow;
        const ReaderOptions o = parsed(buildCommandText(in));
        EXPECT_EQ(o.NUM_ROWS, c.wantNum) << c.numRows;
        EXPECT_EQ(o.FROM_ROW, c.wantFrom) << c.fromRow;
    }
}

TEST(CommandText, EveryItemArrives) {
    CommandInputs in;
    in.queryMode = 3;
    in.filename = "f.json";
    in.xpath = "items";
    in.key = "id";
    in.table = "T";
    in.delimiter = ";";
    in.rowsDelimiter = "#";
    in.varsPrefix = "R1_";
    in.logLevel = 4;
    in.mode = 2;
    in.inputFormat = 1;
    in.outputFormat = 1;
    in.useAuth = true;
    in.userName = "u";
    in.password = "p";
    in.avoidCache = true;
    in.useCustomHeaders = true;
    in.customHeaders = "X-A: 1\nX-B: 2";
    const ReaderOptions o = parsed(buildCommandText(in));
    EXPECT_EQ(o.FILENAME, "f.json");
    EXPECT_EQ(o.XPATH, "items");
    EXPECT_EQ(o.KEY, "id");
    EXPECT_EQ(o.TABLE, "T");
    EXPECT_EQ(o.FIELDS_DELIMITER, ";");
    EXPECT_EQ(o.ROWS_DELIMITER, "#");
    EXPECT_EQ(o.VARSPREFIX, "R1_");
    EXPECT_EQ(o.LOG_LEVEL, 4);
    EXPECT_EQ(o.TGT_MODE, 2);
    EXPECT_EQ(o.SRC_INFORMAT, 1);
    EXPECT_EQ(o.TGT_OUTFORMAT, 1);
    EXPECT_TRUE(o.USE_AUTH);
    EXPECT_EQ(o.USERNAME, "u");
    EXPECT_EQ(o.PASSWORD, "p");
    EXPECT_TRUE(o.AVOID_CACHE);
    EXPECT_EQ(o.USE_CUSTOM_HEADERS, 1);
    EXPECT_EQ(o.CUSTOM_HEADERS, "X-A: 1\nX-B: 2");
}

TEST(CommandText, ModeWords) {
    EXPECT_STREQ(modeWord(0), "SQL");
    EXPECT_STREQ(modeWord(1), "SQL");
    EXPECT_STREQ(modeWord(2), "XML");
    EXPECT_STREQ(modeWord(3), "JSON");
    EXPECT_STREQ(modeWord(4), "HTML");
    EXPECT_STREQ(modeWord(7), "");
    EXPECT_EQ(parsed("FILENAME |x| ").MODE, "EXCEL");
}

TEST(CommandText, ExcelQueries) {
    CommandInputs in;
    in.queryMode = 0;
    in.filename = "book.xlsx";
    in.sheet = "Sheet1";
    in.query = "SELECT mine";
    std::string text = buildCommandText(in);
    EXPECT_NE(text.find("QUERY |SELECT * FROM [Sheet1$];| "), std::string::npos) << text;
    EXPECT_NE(text.find("CONNSTR |Provider=Microsoft.ACE.OLEDB.12.0;Data Source=book.xlsx;Extended "
                        "Properties=\"Excel 12.0 Xml;HDR=YES\";| "),
              std::string::npos)
        << text;
    in.range = "A, C";
    EXPECT_NE(buildCommandText(in).find("QUERY |SELECT A, C FROM [Sheet1$];| "), std::string::npos);
    // The user's own query is left alone for SQL mode.
    in.queryMode = 1;
    EXPECT_NE(buildCommandText(in).find("QUERY |SELECT mine| "), std::string::npos);
    // A closing bracket would end the sheet name: the request is refused.
    const ExcelQuery refused = composeExcelQuery("f", "a]; DROP", "");
    EXPECT_EQ(refused.query, "");
    EXPECT_EQ(refused.connStr, "");
    EXPECT_EQ(refused.error, "Invalid sheet name \"a]; DROP\": a sheet name cannot hold ']'.\n");
    in.queryMode = 0;
    in.sheet = "a]b";
    EXPECT_EQ(refusedRequest(in), "Invalid sheet name \"a]b\": a sheet name cannot hold ']'.\n");
    in.queryMode = 1;
    EXPECT_EQ(refusedRequest(in), "");
    // Long texts are cut.
    EXPECT_EQ(composeExcelQuery(std::string(600, 'f'), "s", "").connStr.size(), kComposedMax);
}

TEST(CommandText, EncodingMap) {
    const int cases[][2] = {{0, 2}, {4, 1}, {1, 0}, {2, 0}, {3, 0}};
    for (const auto& c : cases) {
        CommandInputs in;
        in.hostFontEncoding = c[0];
        EXPECT_EQ(parsed(buildCommandText(in)).ENCODING, c[1]) << c[0];
    }
}

TEST(CommandText, ProxyItemsOnlyWhenEnabled) {
    CommandInputs in;
    in.queryMode = 3;
    in.proxyUrl = "http://proxy:3128";
    EXPECT_EQ(buildCommandText(in).find("PROXY_"), std::string::npos);
    in.enableProxy = true;
    in.proxyMode = 2;
    const ReaderOptions o = parsed(buildCommandText(in));
    EXPECT_TRUE(o.ENABLE_PROXY);
    EXPECT_EQ(o.PROXY_MODE, 2);
    EXPECT_EQ(o.PROXY_URL, "http://proxy:3128");
}

TEST(CommandText, ParsingStopsAtTheFirstFault) {
    // An unterminated value: the fields before it stay.
    ReaderOptions o = parsed("MODE |JSON| TABLE |T| XPATH |items");
    EXPECT_EQ(o.MODE, "JSON");
    EXPECT_EQ(o.TABLE, "T");
    EXPECT_EQ(o.XPATH, "");
    // A number that does not parse.
    o = parsed("TABLE |T| LOG_LEVEL x KEY |k| ");
    EXPECT_EQ(o.TABLE, "T");
    EXPECT_EQ(o.KEY, "");
    // Unknown words are skipped; a repeated key keeps the later value.
    o = parsed("NOISE TABLE |a| TABLE |b| ");
    EXPECT_EQ(o.TABLE, "b");
    // A backslash outside a value drops the next character.
    o = parsed("TABLE \\x|y| ");
    EXPECT_EQ(o.TABLE, "y");
}

TEST(CommandText, SecretsAreRedacted) {
    CommandInputs in;
    in.queryMode = 1;
    in.password = "hunter2";
    in.connStr = "Server=s;User Id=u;Password=topsecret;Pwd=also;";
    in.enableProxy = true;
    in.proxyPwd = "proxysecret";
    in.proxyUrl = "http://pu:pp@proxy:3128";
    in.filename = "https://user:urlsecret@example.org/x.json";
    in.useCustomHeaders = true;
    in.customHeaders = "X-Api-Key: keysecret\nAuthorization: Bearer tokensecret\nCookie: c=cookiesecret\nbaresecret";
    const std::string shown = redactCommandText(buildCommandText(in));
    for (const char* secret : {"hunter2", "topsecret", "also", "proxysecret", "pp@", "urlsecret", "keysecret",
                               "tokensecret", "cookiesecret", "baresecret"})
        EXPECT_EQ(shown.find(secret), std::string::npos) << secret << " in " << shown;
    EXPECT_NE(shown.find("PASSWORD |***| "), std::string::npos) << shown;
    EXPECT_NE(shown.find("X-Api-Key: ***\nAuthorization: ***\nCookie: ***\n***|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Server=s;User Id=u;"), std::string::npos) << shown;
    // Keys in any case; a value in braces may hold ';' and "}}".
    EXPECT_EQ(redactSecrets("Driver=x;PWD={a;b}}c};Uid=u"), "Driver=x;PWD=***;Uid=u");
    EXPECT_EQ(redactSecrets("pAsSwOrD=s3;Uid=u"), "pAsSwOrD=***;Uid=u");
    EXPECT_EQ(redactSecrets("Pwd={open"), "Pwd=***");
    EXPECT_EQ(redactSecrets("Password=\"x;\"\"y\";Uid=u"), "Password=***;Uid=u");
    // Driver options in braces hold passwords too, with blanks around '=' and
    // quoted values; the brace that ends the options stays.
    EXPECT_EQ(redactSecrets("Uid=u;pqopt={password=s3}"), "Uid=u;pqopt={password=***}");
    EXPECT_EQ(redactSecrets("Uid=u;pqopt={sslmode=require password = s3};Port=1"),
              "Uid=u;pqopt={sslmode=require password = ***};Port=1");
    // A secret item runs to the next ';' as the ODBC reading sees it: what
    // follows in the same options is hidden with it.
    EXPECT_EQ(redactSecrets("pqopt={sslpassword='a b' sslmode=require}"), "pqopt={sslpassword=***}");
    EXPECT_EQ(redactSecrets("Uid=u; Pwd = {s;3};Port=1"), "Uid=u; Pwd = ***;Port=1");
    EXPECT_EQ(redactSecrets("PWD = x ;Uid=u"), "PWD = *** ;Uid=u");
    // Query values of a URL, names kept; the fragment and the path untouched.
    const std::pair<const char*, const char*> urls[] = {
        {"http://h/x.json?api_key=s3&q=1", "http://h/x.json?api_key=***&q=***"},
        {"https://u:pw@h:8080/a?token;b=2#frag", "https://u:***@h:8080/a?***;b=***#frag"},
        {"http://h/a?", "http://h/a?"},
        {"http://h/a?&&k=", "http://h/a?&&k="},
        {"data/local.json", "data/local.json"},
        // Within a longer text the URL ends at a blank, a line end or a
        // quote: what follows stays.
        {"Failed to load DOM from http://h/x?e=1 and more\nHTTP status 404",
         "Failed to load DOM from http://h/x?e=*** and more\nHTTP status 404"},
        {"HTML: Failed to open URL \"http://u:p@h/x?t=2\"\nreason",
         "HTML: Failed to open URL \"http://u:***@h/x?t=***\"\nreason"},
        {"a http://h/?k=1 b ftp://u:p@h/?x=2", "a http://h/?k=*** b ftp://u:***@h/?x=***"},
    };
    for (const auto& [url, expected] : urls) EXPECT_EQ(redactSecrets(url), expected) << url;
    // What is shown still parses.
    EXPECT_EQ(parsed(shown).MODE, "SQL");
}
