#pragma once
// One message received over UDP or multicast, by its prefix:
//   "0 ..."  the whole text (prefix included) goes to the host's command
//            interpreter; this works without a pool;
//   "C ..."  the rest is a copy command;
//   "L ..."  the rest is a link command;
//   else     the whole text is pool command text.

#include <vector>

#include "fontis_shared/DataSocket.h"

class Fontis;

namespace fontis_pool {

void dispatchMessage(const char* text, Fontis* pool);

// The datagrams of one UDP poll, joined in `text`: each is dispatched by its
// own prefix, in arrival order, and parsed on its own. One that does not parse
// is said on the console, once, with why; while the datagrams that follow do
// not parse either they are only counted, and the first that parses again is
// preceded by their number. With `debug` each is also shown (escaped) before
// it runs, every one that does not parse is said, and each is followed by
// every statement of it that changed nothing, and why.
void dispatchDatagrams(const char* text, const std::vector<fontis::DataSocket::Datagram>& datagrams, Fontis* pool,
                       bool debug = false);

// One multicast datagram (its text ends at its first NUL), dispatched, said
// and with `debug` shown and reported as a UDP datagram is.
void dispatchMulticast(const char* text, Fontis* pool, bool debug = false);

}  // namespace fontis_pool
