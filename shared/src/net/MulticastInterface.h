#pragma once
// The local interface a multicast group is joined on, read from the text an
// operator gives to confine the listener: an interface's name ("lo") or one
// of the IPv4 addresses an interface holds ("127.0.0.1"). A text that is
// neither is refused, never taken as "any interface".

#include <netinet/in.h>

#include <string>

namespace fontis::net {

struct MulticastInterface {
    in_addr address{};  // INADDR_ANY: the system's choice
    int index = 0;      // 0: the system's choice
    std::string name;   // "lo"; empty when not known
};

// The interface `text` names. Empty text is the system's choice. False, and
// `why` says so with the interfaces there are, for a text that is neither an
// interface with an IPv4 address nor an address one of them holds.
bool readMulticastInterface(const std::string& text, MulticastInterface& out, std::string& why);

// The interface the system joins `group` on when none is chosen (the one its
// route leaves by), as far as it can be told; no name when it cannot.
MulticastInterface systemChoiceFor(const in_addr& group);

// "interface lo, 127.0.0.1": how the listening line names where it joined.
std::string describeInterface(const MulticastInterface& chosen, bool systemChoice);

// The membership request that joins `group` on `chosen`.
ip_mreqn membershipRequest(const in_addr& group, const MulticastInterface& chosen);

}  // namespace fontis::net
