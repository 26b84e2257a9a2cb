/*
 * Holds one UDP socket and one multicast receiver as function-local statics, built on first call
 * and shared by every instance. Each is reconfigured from one instance's parameters and reports on
 * the console where it listens, or why it does not. bindUdp rebinds the socket in place, while
 * reopenMulticast closes the receiver before applying the new port and address.
 */
#include "Listeners.h"

#include <cstdio>
#include <string>

#include "FontisParams.h"
#include "fontisbase/ShownText.h"

namespace fontis_pool {

namespace {

// "127.0.0.1:8713", "localhost:8713 (127.0.0.1)", "0.0.0.0:7124 (every
// address)": where the listener is asked to listen, the host as the user gave
// it (escaped), then the address it stands for when that differs.
std::string udpPlace(const FontisParams& block, const std::string& resolved) {
    // A null UDPHost is treated as empty, which the next lines show as every address.
    const std::string host = block.UDPHost ? block.UDPHost : "";
    const std::string port = ":" + std::to_string(block.UDPPort);
    if (host.empty()) return "0.0.0.0" + port + " (every address)";
    std::string place = fontis::shownText(host) + port;
    if (!resolved.empty() && resolved != host) place += " (" + resolved + ")";
    return place;
}

}  // namespace

fontis::DataSocket& udpListener() {
    static fontis::DataSocket socket(fontis::DataSocket::kBufferSize, "Fontis");
    return socket;
}

fontis::CMultiCast& multicastListener() {
    static fontis::CMultiCast multicast("Fontis");
    return multicast;
}

void bindUdp(const FontisParams& block) {
    fontis::DataSocket& udp = udpListener();
    udp.setHost(block.UDPHost ? block.UDPHost : "");
    udp.setPort(block.UDPPort);
    const bool bound = udp.bind();
    // The bind has already happened with EnableUDP off; only the console message is skipped.
    if (!block.EnableUDP) return;
    if (bound) {
        std::printf("Fontis: listening for UDP on %s\n", udpPlace(block, udp.address()).c_str());
        std::fflush(stdout);
    } else if (!udp.failure().empty()) {
        std::fprintf(stderr, "Fontis: cannot listen for UDP on %s: %s; the UDP listener is off\n",
                     udpPlace(block, udp.address()).c_str(), udp.failure().c_str());
    }
}

void reopenMulticast(const FontisParams& block) {
    fontis::CMultiCast& mc = multicastListener();
    // Closed first so the open below uses the new port and address rather than the old membership.
    mc.close();
    mc.setPort(block.MCPort);
    mc.setAddress(block.MCAddress ? block.MCAddress : "");
    const std::string place =
        fontis::shownText(block.MCAddress ? block.MCAddress : "") + ":" + std::to_string(block.MCPort);
    if (mc.open()) {
        std::printf("Fontis: listening for multicast on %s (%s)\n", place.c_str(), mc.joinedInterface().c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "Fontis: cannot listen for multicast on %s: %s; the multicast listener is off\n",
                     place.c_str(), mc.failure().c_str());
    }
}

}  // namespace fontis_pool
