#pragma once
// A text with $(...) references to pool fields, parsed once into segments and
// evaluated on demand; it can also be run as statements (assignments, copy,
// link, host commands and host queries).
//
// Statements are always found in the author's text: when running statements,
// a value substituted for a reference (a field value, an element index, a
// name, a query answer, a host answer) stays inside the statement it was
// written into. It can never start a new statement, a host command ("0 "), a
// copy ("C "), a link ("L ") or a host query ("==0 "), and a value holding ';'
// is refused where the pool would split it into statements. A value the
// statement reads as items at its commas is written as the language reads it.
// Both are said once on the console, after the plug-in that runs the action.
//
// Results live in shared static texts: copy them before evaluating again.

#include <string>
#include <vector>

#include "fontis/DataVariableQuery.h"

class DataField;
class DataNode;
class Fontis;
class IDataHandler;

// Sends one host command; the answer stays valid until the next command.
using DataCommandSender = int (*)(const char* command, const char** answer);

struct DataExpSegment {
    enum Kind { Reference = 0, Literal = 1, Index = 2, Refresh = 3, ParentPath = 4 };
    int kind = Literal;
    std::string text;               // literal text, or the referenced field name
    std::string written;            // what the author wrote inside "$(...)"; empty for the author's text
    DataNode* node = nullptr;       // where lookups start
    DataField* field = nullptr;     // found field (holds a referrer entry)
    int element = -1;               // element in brackets; -1 none
    int elementTo = -1;             // second number of a bracket range (kept, unused)
    bool fromAuthor = true;         // a literal the author wrote (not a name taken from the pool)
    bool fieldWasAttached = false;  // field sat in the pool tree when it was kept
};

class DataExpression {
public:
    static constexpr int kMaxSegments = 100;
    static constexpr int kMaxTextLength = 8191;

    DataExpression();
    virtual ~DataExpression();
    DataExpression(const DataExpression&) = delete;
    DataExpression& operator=(const DataExpression&) = delete;

    void registerVariableQuery(DataVariableQuery* query) { m_query = query; }
    // The plug-in named on the console lines that say what a substituted value did
    // to a statement; without one they begin "DataExpression".
    void tellAs(IDataHandler* owner) { m_owner = owner; }
    // Pool for execute(); host field whose parent node starts the lookups. The
    // expression holds a referrer entry on the host field and on the host node, so
    // that pool commands that drop them (a retype, a clear of a structure) detach them
    // instead of deleting them under the expression.
    void setHostField(Fontis* pool, DataField* field);
    // Replaces all segments. Segments beyond the hundredth are ignored.
    void parse(const char* text);

    // The current text for element index `index` (shared static text).
    char* evaluate(int index);
    // Host queries spliced in: "a==0 X GET;b=2" becomes "a=<answer>;b=2".
    // The whole text counts as the author's (second shared static text).
    static char* evaluate_Kestra_Cmds(const char* text, DataCommandSender sendCommand);
    // Runs the evaluated text as one assignment text on the pool.
    void execute(int index);
    // Evaluates and runs the statements (split at ';' of the author's text).
    void executeExtended(Fontis* pool, DataCommandSender sendCommand, int index);

    int getCount() const { return m_count; }
    const DataExpSegment& getSegment(int i) const { return m_segments[static_cast<std::size_t>(i)]; }
    DataNode* getHostNode() const { return m_hostNode; }
    DataField* getHostField() const { return m_hostField; }

    // One stretch of an evaluated text: the author's own text or a value.
    struct Piece {
        std::string text;
        bool author;
        std::string written;     // a value's reference as the author wrote it inside "$(...)"
        bool fromField = false;  // a value read from a pool field
    };
    // The pieces of the evaluated text, in order.
    std::vector<Piece> evaluatePieces(int index);

private:
    void clearSegments();
    void addSegment(DataExpSegment segment);
    void addReference(const char* piece, int kind);
    void keepField(DataExpSegment& s, DataField* f);
    DataField* lookup(DataNode* node, const char* name);
    void holdHostField(DataField* field);
    void holdHostNode(DataNode* node);
    // True (and said once) when a value of the statement holds ';': it is not run.
    bool refusedForSemicolon(const char* what, const std::vector<Piece>& statement);
    // Runs one assignment, saying once when a value holds ';' (it is then skipped) or
    // is read as items at its commas.
    void runAssignment(Fontis* pool, const std::vector<Piece>& statement);
    // Says `line` after the owner's place, once for each reason while the text stays.
    void tellOnce(const std::string& reason, const std::string& line);

    std::vector<DataExpSegment> m_segments;
    int m_count = 0;
    DataVariableQuery* m_query = nullptr;
    Fontis* m_pool = nullptr;
    IDataHandler* m_owner = nullptr;
    std::string m_text;               // the text last parsed
    std::vector<std::string> m_said;  // reasons said since the text changed
    DataField* m_hostField = nullptr;
    DataNode* m_hostNode = nullptr;
    bool m_hostFieldWasAttached = false;
    bool m_hostNodeWasAttached = false;
};
