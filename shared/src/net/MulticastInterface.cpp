/*
 * Matches the operator's interface text against the machine's IPv4 interfaces and works out which
 * interface the kernel uses when none is given. It also builds the text and the ip_mreqn that a
 * join needs. Each lookup lists the interfaces afresh through getifaddrs, one entry per IPv4
 * address. The multicast listener's open reads the choice, joins with membershipRequest, names the
 * result with describeInterface, and calls systemChoiceFor only when no interface was chosen.
 */
#include "MulticastInterface.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "SocketIo.h"
#include "fontisbase/ShownText.h"

namespace fontis::net {

namespace {

// Interfaces a refusal lists, at most.
constexpr std::size_t kListedInterfaces = 16;

// The interfaces that hold an IPv4 address, one entry per address; false
// when the system cannot list them.
bool ipv4Interfaces(std::vector<MulticastInterface>& out, std::string& why) {
    // An interface holding two IPv4 addresses gives two entries with the same name and index. The
    // index is 0 when the name cannot be mapped to one.
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) {
        why = "the interfaces cannot be listed: " + errorText(errno);
        return false;
    }
    for (const ifaddrs* a = all; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET || a->ifa_name == nullptr) continue;
        MulticastInterface one;
        one.address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
        one.index = static_cast<int>(::if_nametoindex(a->ifa_name));
        one.name = a->ifa_name;
        out.push_back(std::move(one));
    }
    ::freeifaddrs(all);
    return true;
}

std::string dotted(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    // Returns empty text when the address cannot be formatted.
    return ::inet_ntop(AF_INET, &address, text, sizeof text) != nullptr ? text : "";
}

// "lo 127.0.0.1, eth0 192.0.2.2": what an operator may give instead.
std::string listed(const std::vector<MulticastInterface>& interfaces) {
    if (interfaces.empty()) return "none";
    std::string out;
    for (std::size_t i = 0; i < interfaces.size() && i < kListedInterfaces; ++i)
        out += (i > 0 ? ", " : "") + fontis::shownText(interfaces[i].name) + " " + dotted(interfaces[i].address);
    // With 20 interfaces, the first 16 are listed and the text ends with " and 4 more".
    if (interfaces.size() > kListedInterfaces)
        out += " and " + std::to_string(interfaces.size() - kListedInterfaces) + " more";
    return out;
}

}  // namespace

// out is reset to the system's choice first, so a failure never leaves an earlier choice in it.
// Text that parses as an IPv4 address is matched by address only, and any other text by name; the
// first match wins.
bool readMulticastInterface(const std::string& text, MulticastInterface& out, std::string& why) {
    out = MulticastInterface{};
    out.address.s_addr = htonl(INADDR_ANY);
    if (text.empty()) return true;
    std::vector<MulticastInterface> interfaces;
    if (!ipv4Interfaces(interfaces, why)) return false;
    in_addr parsed{};
    const bool isAddress = ::inet_pton(AF_INET, text.c_str(), &parsed) == 1;
    for (const MulticastInterface& one : interfaces) {
        if (isAddress ? one.address.s_addr == parsed.s_addr : one.name == text) {
            out = one;
            return true;
        }
    }
    // The operator's text goes through shownText before it enters the message.
    const std::string shown = "\"" + fontis::shownText(text) + "\"";
    why = (isAddress ? shown + " is no address of an interface of this machine"
                     : shown + " is neither an IPv4 address nor an interface with one") +
          " (interfaces with an IPv4 address: " + listed(interfaces) + ")";
    return false;
}

// Connecting a datagram socket to the group makes the kernel pick a local source address, which
// getsockname reports; the interface holding that address is the answer. A failure, or no matching
// address, gives INADDR_ANY with no name.
MulticastInterface systemChoiceFor(const in_addr& group) {
    MulticastInterface chosen;
    chosen.address.s_addr = htonl(INADDR_ANY);
    // Connecting a datagram socket sends nothing: it only asks the route.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return chosen;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    to.sin_addr = group;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    const bool routed = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
                        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0;
    closeFd(fd);
    std::vector<MulticastInterface> interfaces;
    std::string why;
    if (!routed || !ipv4Interfaces(interfaces, why)) return chosen;
    for (const MulticastInterface& one : interfaces)
        if (one.address.s_addr == local.sin_addr.s_addr) return one;
    return chosen;
}

std::string describeInterface(const MulticastInterface& chosen, bool systemChoice) {
    // An empty name means the interface is unknown, including a system choice that systemChoiceFor
    // could not resolve.
    if (chosen.name.empty()) return "the system's choice of interface";
    const std::string out = "interface " + fontis::shownText(chosen.name) + ", " + dotted(chosen.address);
    return systemChoice ? out + ", the system's choice" : out;
}

// INADDR_ANY with index 0 leaves the kernel to pick the interface for the join.
ip_mreqn membershipRequest(const in_addr& group, const MulticastInterface& chosen) {
    ip_mreqn request{};
    request.imr_multiaddr = group;
    request.imr_address = chosen.address;
    request.imr_ifindex = chosen.index;
    return request;
}

}  // namespace fontis::net
