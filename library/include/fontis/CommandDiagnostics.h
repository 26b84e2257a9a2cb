// What became of a command text, for a console that shows incoming data: the
// language itself skips what it cannot carry out without a word.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class DataNode;

namespace fontis {

// While an instance lives, every assignment statement run on this thread that
// changes nothing is described to the sink, one line each, such as
// statement "scroe=5" changed nothing: field "scroe" does not exist
// Outside text in the lines is shown escaped. Reports nest: the innermost one
// open receives them. A report hears the statements of the text being run, not
// those a plug-in's handler runs when told of a change the text made: those
// are the plug-in's own, heard by a report it opens itself. Costs nothing
// while none is open.
class SkippedStatementReport {
public:
    using Sink = std::function<void(const std::string& line)>;
    // The line and, apart, its reason (what follows "changed nothing: ").
    using ReasonSink = std::function<void(const std::string& line, const std::string& why)>;
    explicit SkippedStatementReport(Sink sink);
    explicit SkippedStatementReport(ReasonSink sink);
    ~SkippedStatementReport();
    SkippedStatementReport(const SkippedStatementReport&) = delete;
    SkippedStatementReport& operator=(const SkippedStatementReport&) = delete;

    void say(const std::string& line, const std::string& why) const { m_sink(line, why); }

    // An assignment to `path` (as the text writes it) that finds no field is
    // not described: a value the text writes whether or not anyone keeps it.
    void passOverMissing(std::string path) { m_passedOver = std::move(path); }
    bool passesOverMissing(std::string_view path) const { return !m_passedOver.empty() && path == m_passedOver; }

private:
    ReasonSink m_sink;
    SkippedStatementReport* m_previous;
    std::string m_passedOver;
};

// The reason given for a statement without "=" (which a text's fault names too).
inline constexpr std::string_view kNoEqualsReason = "it holds no \"=\"";

// Why `path` below `node` names no field, as the reason a statement writing
// there is reported with: the object on its way that lacks the member
// ("\"parties[2]\" of type Party holds no \"seats\"", or one whose type is not
// defined), else that the field does not exist. Looks only.
std::string missingFieldReason(DataNode* node, const char* path, int instance = 0);

// Why an assignment text does not read the way the command language writes it
// (a "{" or a quoted stretch left open, a "}" without its "{", a statement
// without "=", a value that starts with "=" or with a lone double quote); empty
// when nothing is wrong. Looks only; running the text is the caller's choice.
std::string assignmentTextFault(std::string_view text);

}  // namespace fontis
