#pragma once
// A kestra-host run of a scene whose pool plug-in listens for datagrams on a
// port reserved for the test: the test sends pool texts and host commands and
// reads what the host prints of them.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace fontis_test {

// Writes the scene (its text given the pool listener's port) into the working
// folder and runs it until it is loaded.
class ListeningRun {
public:
    ListeningRun(const std::string& file, const std::string& scene_before_port, const std::string& scene_after_port,
                 const std::vector<std::string>& environment = {})
        : port_(test_support::reserveUdpPort()) {
        std::ofstream(file) << scene_before_port << port_ << scene_after_port;
        host_ = std::make_unique<HostProcess>(
            std::vector<std::string>{KESTRA_HOST_PROGRAM, "run", file, "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR},
            std::string(), environment);
    }
    bool loaded() { return host_->waitFor("\" loaded\n", 60); }
    // Sends the datagram and reads until what follows holds `printed`.
    bool send(const std::string& datagram, const std::string& printed) {
        return sendUntilPrinted(*host_, port_, datagram, printed);
    }
    bool waitFor(const std::string& printed) { return host_->waitFor(printed, 30); }
    const std::string& output() const { return host_->output; }

private:
    int port_;
    std::unique_ptr<HostProcess> host_;
};

}  // namespace fontis_test
