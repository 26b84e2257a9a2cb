// Running an expression as statements. The statement structure (';'
// separators, the "0 ", "C " and "L " kinds, the "==0 " host query) is taken
// from the author's text only; substituted values stay inside their statement.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "expression/SubstitutedValues.h"
#include "fontis/DataExpression.h"
#include "fontis/Fontis.h"
#include "fontis/HandlerPlace.h"
#include "fontis/HostCommandGuard.h"

namespace {

using Piece = DataExpression::Piece;
using Statement = std::vector<Piece>;

std::string join(const Statement& s) {
    std::string out;
    for (const Piece& p : s) out += p.text;
    return out;
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void dropLeadingWhite(Statement& s) {
    while (!s.empty()) {
        std::string& t = s.front().text;
        std::size_t n = 0;
        while (n < t.size() && isWhite(t[n])) ++n;
        t.erase(0, n);
        if (!t.empty()) return;
        s.erase(s.begin());
    }
}

// Text from piece i, offset o to the end.
std::string tail(const Statement& s, std::size_t i, std::size_t o) {
    std::string out = s[i].text.substr(o);
    for (std::size_t k = i + 1; k < s.size(); ++k) out += s[k].text;
    return out;
}

// Splits at the author's ';'; adjacent pieces of the same origin are merged
// first so that a marker is never cut in two.
std::vector<Statement> splitStatements(const std::vector<Piece>& pieces) {
    std::vector<Statement> out(1);
    for (const Piece& p : pieces) {
        if (!p.author) {
            out.back().push_back(p);
            continue;
        }
        std::size_t start = 0;
        for (;;) {
            const std::size_t semi = p.text.find(';', start);
            std::string part = p.text.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
            if (!part.empty()) {
                Statement& cur = out.back();
                if (!cur.empty() && cur.back().author)
                    cur.back().text += part;
                else
                    cur.push_back({part, true, {}});
            }
            if (semi == std::string::npos) break;
            out.emplace_back();
            start = semi + 1;
        }
    }
    return out;
}

// Null when every value from piece i on may go into a host command, else why not.
const char* hostCommandProblem(const Statement& s, std::size_t i) {
    for (; i < s.size(); ++i)
        if (!s[i].author)
            if (const char* problem = fontis::hostCommandValueProblem(s[i].text)) return problem;
    return nullptr;
}

void refuseCommand(const char* problem) {
    std::cout << "DataExpression: host command skipped: " << problem << std::endl;
}

// Splices the answer of an author-written "==0 " host query into the statement.
// False when a value in the query is refused: the statement is then skipped.
bool spliceHostQuery(Statement& s, DataCommandSender send) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!s[i].author) continue;
        const std::size_t at = s[i].text.find("==0 ");
        if (at == std::string::npos) continue;
        if (const char* problem = hostCommandProblem(s, i + 1)) {
            refuseCommand(problem);
            return false;
        }
        const std::string command = tail(s, i, at + 2);
        const char* answer = nullptr;
        if (send) send(command.c_str(), &answer);
        Statement spliced(s.begin(), s.begin() + static_cast<long>(i));
        spliced.push_back({s[i].text.substr(0, at) + "=", true, {}});
        spliced.push_back({answer ? answer : "", false, {}});
        s = std::move(spliced);
        return true;
    }
    return true;
}

bool startsWithAuthor(const Statement& s, const char* prefix) {
    return !s.empty() && s.front().author && s.front().text.rfind(prefix, 0) == 0;
}

std::string& queryResult() {
    static std::string text;
    return text;
}

}  // namespace

char* DataExpression::evaluate_Kestra_Cmds(const char* text, DataCommandSender sendCommand) {
    std::string& result = queryResult();
    result.clear();
    if (!text) return result.data();
    std::string rest(text);
    for (;;) {
        const std::size_t at = rest.find("==0 ");
        if (at == std::string::npos) break;
        result += rest.substr(0, at);
        const std::size_t semi = rest.find(';', at);
        const std::string command =
            rest.substr(at + 2, semi == std::string::npos ? std::string::npos : semi - (at + 2));
        const char* answer = nullptr;
        if (sendCommand) sendCommand(command.c_str(), &answer);
        result += "=";
        result += answer ? answer : "";
        result += ";";
        if (semi == std::string::npos) return result.data();
        rest = rest.substr(semi + 1);
    }
    result += rest;
    return result.data();
}

void DataExpression::tellOnce(const std::string& reason, const std::string& line) {
    if (std::find(m_said.begin(), m_said.end(), reason) != m_said.end()) return;
    m_said.push_back(reason);
    std::cout << (m_owner ? fontis::handlerPlace(*m_owner) : std::string("DataExpression")) << ": " << line
              << std::endl;
}

bool DataExpression::refusedForSemicolon(const char* what, const std::vector<Piece>& statement) {
    // The pool splits a statement text at ';': a value must not add statements.
    const Piece* value = fontis_expr::valueWithSemicolon(statement);
    if (!value) return false;
    tellOnce(fontis_expr::semicolonReason(what, statement, *value),
             fontis_expr::semicolonLine(what, statement, *value));
    return true;
}

void DataExpression::runAssignment(Fontis* pool, const std::vector<Piece>& statement) {
    if (refusedForSemicolon("assignment", statement)) return;
    if (const auto cut = fontis_expr::commaCut(statement))
        tellOnce(fontis_expr::commaReason(statement, *cut), fontis_expr::commaLine(statement, *cut));
    pool->parseCommand(join(statement).c_str(), 0);
}

void DataExpression::execute(int index) {
    if (!m_pool) return;
    runAssignment(m_pool, evaluatePieces(index));
}

void DataExpression::executeExtended(Fontis* pool, DataCommandSender sendCommand, int index) {
    if (!pool) return;
    const std::vector<Piece> pieces = evaluatePieces(index);
    std::size_t total = 0;
    for (const Piece& p : pieces) total += p.text.size();
    if (total == 0) return;
    std::vector<Statement> statements = splitStatements(pieces);
    for (Statement& s : statements) {
        dropLeadingWhite(s);
        // An empty statement ends the run.
        if (s.empty()) return;
        if (!spliceHostQuery(s, sendCommand)) continue;
        if (startsWithAuthor(s, "0 ")) {
            // A value must not change how the host reads the command.
            if (const char* problem = hostCommandProblem(s, 0)) {
                refuseCommand(problem);
                continue;
            }
            std::string command = "-1" + join(s).substr(1);
            const char* answer = nullptr;
            if (sendCommand) sendCommand(command.c_str(), &answer);
        } else if (startsWithAuthor(s, "C ")) {
            if (!refusedForSemicolon("copy", s)) pool->parseCopyCommand(join(s).substr(2).c_str());
        } else if (startsWithAuthor(s, "L ")) {
            if (!refusedForSemicolon("link", s)) pool->parseLinkCommand(join(s).substr(2).c_str());
        } else {
            runAssignment(pool, s);
        }
    }
}
