#pragma once
// The UDP and multicast listeners: one of each per module, shared by every
// pool plug-in instance of the process, living from module load to unload.

#include "fontis_shared/DataSocket.h"
#include "fontis_shared/MultiCast.h"

namespace fontis_pool {

struct FontisParams;

fontis::DataSocket& udpListener();
fontis::CMultiCast& multicastListener();

// The UDP listener takes the instance's UDPHost and UDPPort and binds again.
// With EnableUDP on the console is told where it listens, or why it is off
// (with EnableUDP off the socket is bound but not read, and nothing is said).
void bindUdp(const FontisParams& block);
// Closes the multicast listener, takes MCPort and MCAddress and opens it; the
// console is told where it listens, or why it is off.
void reopenMulticast(const FontisParams& block);

}  // namespace fontis_pool
