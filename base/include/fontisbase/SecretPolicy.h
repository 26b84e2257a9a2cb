#pragma once
// What is secret in the texts this system shows (the reader's log and error
// texts, `kestra-host run`'s parameter listing), and how it is hidden: each
// secret becomes "***", the names around it stay, so a shown text says what
// was asked without giving away what opens it.
//
// Secret are:
//  - a value whose name says it is one (see isSecretName): a whole parameter
//    or command item, an item of a connection string (any of the readings in
//    ConnectionStringItems.h, also inside a braced list of driver options,
//    whose option values run past a ';' to the next blank as the PostgreSQL
//    client library reads them, and up to its ';' as a driver that knows no
//    quotes or braces reads it);
//  - in a URL ("scheme://..."), the password before '@' and every value of
//    the query string (which may be a key: "?api_key=..."); the URL ends at a
//    blank, a control character, a quote ('"', '\'' or '`'), '<' or '>', so
//    what follows it in a longer text stays, except where a connection
//    string's value is a URL as a whole (pqopt={postgresql://h/d x?...}):
//    the program that takes the value reads the URL to the value's end;
//  - every value of header lines ("Name: value"); a line without a colon is
//    hidden whole, as it may be a value pasted without its name.
//
// The rule takes time linear in its text. A text shown cut is cut first and
// then hidden as a cut text (TextEnd::Cut, hiddenFirst), so that no more than
// what is shown is read, and a secret that the cut ends is hidden as one that
// goes on past it.

#include <cstddef>
#include <string>
#include <string_view>

namespace fontis {

inline constexpr std::string_view kHiddenSecret = "***";

// Case-blind, '_', '-' and blanks left out: a name holding "password",
// "passwd", "pwd", "secret", "token" or "apikey".
bool isSecretName(std::string_view name);

// A query item that this system appended to a URL written without a query
// (a counter that keeps caches from answering: "http://h/x.xml?q=7"): it is
// the system's own, and shown where a text holds that URL with it; a query
// the URL's writer gave, "?q=7" too, stays hidden.
struct OwnQueryItem {
    std::string_view url;   // as written, before the item was appended
    std::string_view name;  // the item's name; its value is a whole number
};

// Whether a text to hide is whole or the start of a longer one, cut where it
// ends. The text past a cut is not read; a secret that runs into the cut is
// hidden to it, blanks before it included (they may be inside the value): a
// query or connection-string value, and in a URL whose host
// part the cut ends, all after its first ':' (the '@' that ends a password
// may lie past the cut).
enum class TextEnd { Whole, Cut };

// URLs and connection strings within `text` with their secrets hidden.
std::string hideSecrets(std::string_view text, const OwnQueryItem& own = {}, TextEnd end = TextEnd::Whole);

// The first `limit` bytes of `text` with their secrets hidden, followed by
// "..." when the text goes on (then hidden as a cut text).
std::string hiddenFirst(std::string_view text, std::size_t limit);

// A text of lines (a failure report, a log message) passed through
// hideSecrets line by line, so that a secret's item cannot take the lines
// after it along (a text whose items were hidden at their source keeps its
// reasons); with TextEnd::Cut its last line is a cut one.
std::string hideSecretsByLine(std::string_view text, const OwnQueryItem& own = {}, TextEnd end = TextEnd::Whole);

// Header lines with every value hidden.
std::string hideHeaderValues(std::string_view text);

// A named value as it may be shown: hidden whole when the name is a secret's
// (empty stays empty), header values hidden when the name speaks of headers,
// else hideSecrets.
std::string shownValue(std::string_view name, std::string_view value);

// A command whose arguments are `args` (the end of `text`) on the member
// `member`, as it may be shown: the arguments hidden whole when the member's
// name is a secret's (`...*password SET x`), else hideSecrets; the text
// before them keeps its names and hides the secrets the rule finds. With a
// `limit`, its first `limit` bytes as hiddenFirst shows them.
std::string shownCommandText(std::string_view text, std::string_view member, std::string_view args,
                             std::size_t limit = std::string_view::npos);

}  // namespace fontis
