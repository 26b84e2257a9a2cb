#pragma once
// Small POSIX socket steps shared by the UDP and multicast listeners.

#include <sys/types.h>

namespace fontis::net {

enum class Readiness { Ready, Idle, Failed };

// Zero-wait readability test.
Readiness pollReadable(int fd);

// Size of the datagram at the head of the queue without taking it (the real
// size, even beyond any buffer); -1 when nothing is waiting or on a failure.
ssize_t peekDatagramSize(int fd);

// Takes the datagram at the head of the queue and throws it away.
void discardDatagram(int fd);

// Closes `fd` when open and marks it -1.
void closeFd(int& fd);

}  // namespace fontis::net
