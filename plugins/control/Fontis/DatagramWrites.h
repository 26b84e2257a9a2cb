#pragma once
// What a datagram that does not parse wrote all the same: the language runs
// such a text as it stands (an unclosed quoted stretch takes the rest of the
// text as its value), so the line that says it does not parse says what it
// changed too, lest it seem that nothing happened.

#include <string>
#include <vector>

class DataNode;

namespace fontis_pool {

class DatagramWrites {
public:
    // Takes the state of the fields the text's first statements name, before
    // the text runs. Only plain paths of at most kMaxNameLength characters
    // are looked at (a request for a typed path would make the field it
    // names), and only where they name a value of a few elements or nothing
    // yet (a row a statement makes), never a node.
    DatagramWrites(DataNode* pool, const std::string& text);

    // After the text ran: "it ran as it stands: "banner" now holds "Storm"",
    // "it ran as it stands and changed nothing", or "it ran as it stands"
    // when what it wrote cannot be told (a typed path, more statements than
    // are looked at).
    std::string outcome() const;

private:
    struct Named {
        std::string path, before;
    };
    DataNode* m_pool;
    std::vector<Named> m_named;
    bool m_untold = false;
};

}  // namespace fontis_pool
