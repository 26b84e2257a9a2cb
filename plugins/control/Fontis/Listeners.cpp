#include "Listeners.h"

#include "FontisBlock.h"

namespace fontis_pool {

fontis::DataSocket& udpListener() {
    static fontis::DataSocket socket;
    return socket;
}

fontis::CMultiCast& multicastListener() {
    static fontis::CMultiCast multicast;
    return multicast;
}

void configureUdp(const FontisBlock& block) {
    udpListener().setHost(block.UDPHost ? block.UDPHost : "");
    udpListener().setPort(block.UDPPort);
}

void reopenMulticast(const FontisBlock& block) {
    fontis::CMultiCast& mc = multicastListener();
    mc.close();
    mc.setPort(block.MCPort);
    mc.setAddress(block.MCAddress ? block.MCAddress : "");
    mc.open();
}

}  // namespace fontis_pool
