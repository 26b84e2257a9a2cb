#pragma once
// Which functions a PostgreSQL reader's query may call, as one query the
// server answers from its catalog, and what a refusal says.
//
// The rule refuses by default. A query may call:
//  - the server's own functions (made with the server: OID below 16384)
//    that are not volatile, except those that run a query given as text
//    (query_to_xml and its kin, ts_stat, ts_rewrite with a query);
//  - of the server's volatile functions only those that act on nothing
//    (kTouchingNothing: random numbers, the clock, sleeping);
//  - SQL functions whose body the server keeps as a tree (BEGIN ATOMIC ...
//    END, or RETURN), whose body is followed like the query itself.
// Every other function is refused: an extension's (its C code may run query
// text, as crosstab and xpath_table do, or write files, as pg_file_write
// does) and the database's own in any other language (PL/pgSQL, SQL in a
// string, C).
//
// The functions judged are all those the query reaches, followed on the
// server to a fixed point from the stored tree of the query's view: function
// calls, aggregates with their support functions and sort operator, window
// functions; operators to their function, negator and commutator and their
// estimators; every type a tree names (results, column definition lists,
// constants, casts, records) to its domain checks, base type, element type,
// composite columns and range subtype; a function's argument and result
// types, argument defaults, planner support function and stored SQL body;
// views' rules and the row-level security policies of every table reached.
// The server's own relations, operators, types and functions are not
// followed further (only what the server came with is in them).

#include <string>
#include <string_view>

namespace feedreader {

// The query that answers, from the stored tree of `view` alone, the first
// refused function it names, as reachedCallsQuery does, and in a third
// column whether it names anything else made after the server (a view, a
// table with rules or row-level security, an operator, a type, a
// function) that only reachedCallsQuery follows.
std::string namedCallsQuery(std::string_view view);

// The one query that answers the first refused function the stored tree of
// `view` reaches, one row: the function's number (NULL when none is
// refused) and a number saying why (callRefusal).
std::string reachedCallsQuery(std::string_view view);

// The query that names a refused function, one row: its name with its
// schema, the extension it comes with (NULL for none) and its language.
std::string refusedFunctionQuery(long long function);

// What the reader says of a refused function, from the rows above.
std::string callRefusal(const std::string& function, long long why, const std::string& extension,
                        const std::string& language);

}  // namespace feedreader
