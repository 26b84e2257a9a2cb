// Shared helpers of the pool plug-in tests: the real "Fontis" module in the
// stand-in host, a scene with its scene function, queries through 'QUER' and
// datagrams sent over loopback.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "kestra/api/types.h"
#include "kestra/stand_in.h"
#include "test_support/reserved_port.h"
#include "test_support/stand_in_test.h"

namespace pool_test {

using kestra::host::Id;
using kestra::host::StandIn;

inline StandIn& host() { return test_support::loadPlugins({"Fontis"}); }

inline constexpr std::uint64_t kData = KESTRA_CODE('D', 'A', 'T', 'A');
inline constexpr std::uint64_t kCopy = KESTRA_CODE('C', 'O', 'P', 'Y');
inline constexpr std::uint64_t kLink = KESTRA_CODE('L', 'I', 'N', 'K');
inline constexpr std::uint64_t kQuery = KESTRA_CODE('Q', 'U', 'E', 'R');

inline std::uint64_t textArg(const char* text) { return reinterpret_cast<std::uint64_t>(text); }

// The answer of a data request sent to the pool plug-in with 'QUER'.
inline std::string query(Id fontis, const std::string& request) {
    const std::uint64_t reply = host().dispatch(fontis, kQuery, textArg(request.c_str()), 0);
    return reply ? std::string(reinterpret_cast<const char*>(reply)) : std::string("(no reply)");
}

// A UDP port in the plug-in's range, reserved for this program's life.
inline int freeUdpPort(int from) { return test_support::reserveUdpPort(from); }

inline void sendDatagram(int port, const std::string& text, const char* address = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address, &a.sin_addr);
    const ssize_t n = ::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::close(fd);
    ASSERT_EQ(n, static_cast<ssize_t>(text.size())) << text;
}

// Every test starts with one scene carrying the pool plug-in and empty logs.
class PoolTest : public test_support::StandInTest {
protected:
    void SetUp() override {
        host();
        StandInTest::SetUp();
        scene = h->create_scene("Show/Pool");
        fontis = h->add_function(scene, "Fontis");
        ASSERT_TRUE(h->valid(fontis));
    }
    void set(const std::string& name, const std::string& value) {
        std::string error;
        ASSERT_TRUE(h->set_param(fontis, name, value, &error)) << name << ": " << error;
    }
    // Creates plain value fields (commands only ever write fields that exist).
    void declare(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const std::string text = std::string("string:") + n + "=";
            h->dispatch(fontis, kData, textArg(text.c_str()), 0);
        }
    }
    std::string param(const std::string& name) { return h->param(fontis, name).value_or("(none)"); }
    bool commandLogged(const std::string& text) const {
        for (const auto& c : h->commands())
            if (c.text == text) return true;
        return false;
    }

    Id scene = kestra::host::kNone;
    Id fontis = kestra::host::kNone;
};

}  // namespace pool_test
