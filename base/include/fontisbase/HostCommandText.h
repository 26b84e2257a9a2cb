#pragma once
// The words of a host command, "[request] path VERB [arguments]": the host
// runs commands by this reading, and a plug-in that shows a command it passes
// on (the pool's DebugUDP print) shows it by the same one, so that the two
// agree on which words are the arguments.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fontis {

struct HostCommandText {
    bool has_request = false;  // a leading whole number
    std::int32_t request = 0;
    std::string path;
    std::vector<std::string> members;  // path split at '*'
    std::string verb;
    std::string args;  // the rest of the line after one blank, verbatim
};

// Only blanks separate words, so a line end inside a word stays part of it;
// a name with blanks is read whole before a final GET_OBJECT. False when the
// text has no path or no verb.
bool readHostCommand(std::string_view text, HostCommandText& out);

// A whole number, with an optional leading '-'.
bool isWholeNumberWord(std::string_view word);

// The command as it may be shown (SecretPolicy.h): the arguments of a
// command on a member whose name is a secret's are hidden whole, any other
// text keeps its names and hides the secrets the rule finds. With a `limit`,
// its first `limit` bytes as hiddenFirst shows them, the command still read
// whole.
std::string shownHostCommand(std::string_view text, std::size_t limit = std::string_view::npos);

}  // namespace fontis
