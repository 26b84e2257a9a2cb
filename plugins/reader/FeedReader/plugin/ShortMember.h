#pragma once
// A record's array member ("form": ["W","D","L"]) is written as the elements
// 0 to n-1 of the member of that name; a member of fewer elements (a plain
// `string form;`) keeps what it reaches and the pool drops the rest without a
// word. The answer's text, walked over the pool after it was written there,
// finds such a member, so the reader can say it, once while it repeats.

#include <optional>
#include <string>
#include <string_view>

#include "fontis_shared/SaidOnce.h"

class DataNode;

namespace feedreader {

struct ShortMember {
    std::string name;      // "form"
    std::string owner;     // the object type holding it, "Team"; empty in an untyped structure
    std::string holder;    // the structure holding it, when untyped: "standings"
    std::string itemType;  // what the member's elements are: "string" or an object type
    int holds = 0;         // the member's elements
    long long items = 0;   // the most the answer gave it, over all records
};

// The first member inside the fields below `pool` that `answer` (pool command
// text, already run on it) writes past its end: a range "a-b" whose a lies
// within the member and b beyond it. The statements of the answer's own level
// write the records themselves (their count is the record-count notice's)
// and are not looked at. Looks only: nothing is made or written.
std::optional<ShortMember> findShortMember(DataNode& pool, std::string_view answer);

// What the console says of it:
// the member "form" of type Team holds 1 item, the answer gave it 5: the 4
// past it are not written (declare it with room for every item, "string form[5];").
// In an untyped structure: the field "form" of "standings" holds 1 item, ...
// (give it room for every item, "form[5]").
std::string shortMemberText(const ShortMember& member);

// The member said after an answer, and again only when another one (or
// another size) comes or an answer fits in between.
class ShortMemberNotice {
public:
    // The line to say for `answer`, empty when it fits or was said already.
    std::string check(DataNode& pool, std::string_view answer);

private:
    fontis::SaidOnce m_said;
};

}  // namespace feedreader
