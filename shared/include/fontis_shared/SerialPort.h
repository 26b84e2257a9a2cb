#pragma once
// A serial port opened for reading without waiting: raw 8N1 at a fixed baud
// rate, exclusive use. Port numbers are mapped to devices by the environment:
// FONTIS_SERIAL_PORT_<n> names the device of port n (tests point it at a
// pseudo-terminal); without it port n is /dev/ttyS<n-1>.

#include <cstddef>
#include <string>

namespace fontis {

class SerialLineBuffer;

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort() { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // The device of a port number (from 1).
    static std::string devicePath(int port);

    // Opens the port's device; a device that cannot be opened leaves the port
    // closed without a message (reads then give nothing). Settings that fail
    // print `settingsMessage` and a line end. baud: 4800 or 9600.
    bool open(int port, int baud, const char* settingsMessage);
    bool isOpen() const { return fd_ >= 0; }
    // Bytes read now, at most n; 0 when nothing waits, on failure or when closed.
    std::size_t read(char* buffer, std::size_t n);
    // Reads blocks until a read gives nothing and drops them.
    void drain();
    // Reads blocks until a read gives nothing into the line buffer.
    void readInto(SerialLineBuffer& buffer);
    void close();

private:
    int fd_ = -1;
};

}  // namespace fontis
