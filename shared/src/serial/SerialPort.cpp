/*
 * Opens a serial device as a raw, nonblocking, exclusively held port with 8 data bits, no parity
 * and one stop bit, then reads whatever has arrived without waiting. open resolves the device
 * through devicePath, applies the line settings and keeps the descriptor in fd_. read, drain and
 * readInto then pull bytes from it, and close releases it.
 */
#include "fontis_shared/SerialPort.h"

#include "fontis_shared/SerialLineBuffer.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fontis {

namespace {

// Any rate other than 4800 falls back to 9600.
speed_t speedOf(int baud) { return baud == 4800 ? B4800 : B9600; }

}  // namespace

// An environment variable named after the port number overrides the device; otherwise port 1 maps
// to /dev/ttyS0 and port 2 to /dev/ttyS1.
std::string SerialPort::devicePath(int port) {
    const std::string variable = "FONTIS_SERIAL_PORT_" + std::to_string(port);
    if (const char* device = std::getenv(variable.c_str()); device != nullptr && *device != '\0') return device;
    return "/dev/ttyS" + std::to_string(port - 1);
}

bool SerialPort::open(int port, int baud, const char* settingsMessage) {
    close();
    const std::string device = devicePath(port);
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // No other process may open the port while we hold it.
    if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
        ::close(fd);
        return false;
    }
    // If the attributes cannot be read or set, only settingsMessage is printed; the port still
    // opens and open returns true.
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        std::printf("%s\n", settingsMessage);
    } else {
        ::cfmakeraw(&settings);
        ::cfsetispeed(&settings, speedOf(baud));
        ::cfsetospeed(&settings, speedOf(baud));
        // CLOCAL ignores the modem lines and CREAD enables the receiver; the next two lines force
        // 8 data bits with no parity and one stop bit.
        settings.c_cflag |= CLOCAL | CREAD;
        settings.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
        settings.c_cflag |= CS8;
        // A read returns at once with what has arrived.
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        if (::tcsetattr(fd, TCSANOW, &settings) != 0) std::printf("%s\n", settingsMessage);
    }
    fd_ = fd;
    return true;
}

std::size_t SerialPort::read(char* buffer, std::size_t n) {
    if (fd_ < 0 || buffer == nullptr || n == 0) return 0;
    const ssize_t got = ::read(fd_, buffer, n);
    // Errors, including EAGAIN when nothing is waiting on the nonblocking descriptor, come back as
    // 0 bytes, which also ends the loops in drain and readInto.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void SerialPort::drain() {
    char block[1024];
    while (read(block, sizeof block) > 0) {}
}

void SerialPort::readInto(SerialLineBuffer& buffer) {
    char block[1024];
    for (std::size_t n; (n = read(block, sizeof block)) > 0;) buffer.append(block, n);
}

void SerialPort::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace fontis
