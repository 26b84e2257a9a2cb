// What one command text may cost in total: elements created and broadcast statements.
// Depth limits alone do not bound work: a short text can create many elements in
// several statements, or broadcast over a wide tree at every level.
#pragma once

namespace fontis_cmd {

// Opens the budget of one command text for its lifetime. Nested scopes (a text run
// from inside another) share the outermost one.
class CommandTextScope {
public:
    CommandTextScope();
    ~CommandTextScope();
    CommandTextScope(const CommandTextScope&) = delete;
    CommandTextScope& operator=(const CommandTextScope&) = delete;
};

// Charges `cells` values and objects (as fontis::kMaxTypeSize counts them) against
// the running command text's budget of fontis::kMaxCreatedPerCommand. Outside a
// command text one creation alone is held to that bound. False, with a message naming
// `what`, when refused: the caller must then create nothing.
bool chargeCreation(long long cells, const char* what);

// Charges one statement that a broadcast issues, or that a follower node repeats,
// against fontis::kMaxBroadcastWrites; false (with one message per command text) when
// the budget is spent.
bool chargeBroadcastWrite();

}  // namespace fontis_cmd
