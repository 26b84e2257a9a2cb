// The host's name and address, asked once per process.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fontis/FontisScene.h"
#include "kestra/host_api.h"

namespace {

struct HostIdentity {
    char name[256] = "";
    char address[256] = "0.0.0.0";
    // Cleared on the first fetch before the host is asked, so a failed ask is not repeated.
    bool notAsked = true;
};

HostIdentity& identity() {
    static HostIdentity h;
    return h;
}

// Cuts to 255 characters and always ends the text.
void copyBounded(char (&out)[256], const char* text) { std::snprintf(out, sizeof out, "%s", text); }

// Tokens of the answer: the first split at blanks, tabs, line feeds and ':',
// the later ones at blanks, tabs and line feeds.
std::vector<std::string> tokens(const char* answer) {
    std::vector<std::string> out;
    std::string text(answer ? answer : "");
    // Long answers are cut to 1023 characters. For example, "Hostname:pc1 x" gives "Hostname",
    // "pc1" and "x".
    if (text.size() > 1023) text.resize(1023);
    std::size_t i = 0;
    auto isSep = [&](char ch, bool first) { return ch == ' ' || ch == '\t' || ch == '\n' || (first && ch == ':'); };
    while (i < text.size()) {
        const bool first = out.empty();
        while (i < text.size() && isSep(text[i], first)) ++i;
        if (i >= text.size()) break;
        std::size_t start = i;
        while (i < text.size() && !isSep(text[i], first)) ++i;
        out.push_back(text.substr(start, i - start));
        // The separator that ended a token is used up with it.
        if (i < text.size()) ++i;
    }
    return out;
}

}  // namespace

void fetchHostInfo() {
    HostIdentity& h = identity();
    if (!h.notAsked) return;
    h.notAsked = false;
    char local[256] = "localhost";
    // gethostname need not end a cut name, so the last byte is set to zero by hand.
    if (gethostname(local, sizeof local - 1) != 0) std::snprintf(local, sizeof local, "localhost");
    local[sizeof local - 1] = '\0';
    copyBounded(h.name, local);
    copyBounded(h.address, "0.0.0.0");

    const char* answer = nullptr;
    _api__kestra_send_command("0 MAIN*ONAIR GET_INFO", &answer);
    const std::vector<std::string> t = tokens(answer);
    int found = 0;
    for (std::size_t i = 0; i < t.size() && found < 2; ++i) {
        if (t[i] == "Hostname" && i + 1 < t.size()) {
            copyBounded(h.name, t[i + 1].c_str());
            ++found;
            ++i;
        } else if (t[i] == "IP" && i + 2 < t.size()) {
            copyBounded(h.address, t[i + 2].c_str());
            ++found;
            i += 2;
        }
    }
}

// Both getters do the one-time fetch first; the returned buffers live for the whole process.
const char* getHostName() {
    fetchHostInfo();
    return identity().name;
}

const char* getHostIP() {
    fetchHostInfo();
    return identity().address;
}
