#pragma once
// Fetching a whole document into memory on the worker thread: a local file, an
// HTTP(S) GET through libcurl with optional proxy, server authentication and
// extra request headers, or an FTP download through the same library. All are
// bounded: a body larger than the cap fails, and a transfer that connects or
// runs too long fails, so a stalled server cannot hold the one worker. TLS
// peers are always verified.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ReadEnd.h"

namespace feedreader {

class StatementCanceller;

// The transfer bound when nothing sets another.
inline constexpr long kDefaultTransferBoundMs = 30000;

struct TransferLimits {
    long connectTimeoutMs = 10000;
    // The transfer bound: a transfer ends here, and so does a database read,
    // counted from the moment the worker takes it (ReadWatchdog.h).
    long totalTimeoutMs = kDefaultTransferBoundMs;
    std::size_t maxBodyBytes = 64u << 20;
    // Set by the worker when it stops: a transfer in progress ends at once.
    const std::atomic<bool>* cancel = nullptr;
    // The read's canceller: where a database statement waits while it runs,
    // so that the stop and the read's deadline can cancel it inside the
    // driver, and what tells the rest of the read's work that it has ended.
    StatementCanceller* statements = nullptr;

    ReadEnd end() const;
};

// The environment variable of the process that sets the worker's transfer
// bound, in whole seconds from 1 to 600: tests shorten the bound with it, and
// an operator may set it. Nothing else reaches it: no scene, parameter or
// datagram.
inline constexpr const char* kTransferBoundVariable = "FEEDREADER_TRANSFER_BOUND";

// The worker's limits: the defaults, with the transfer bound that `setting`
// (the variable's text, null when it is not set) gives. A setting that is no
// whole number of seconds from 1 to 600 leaves the default. Connecting never
// takes longer than the bound.
TransferLimits workerLimits(const char* setting);

struct HttpTarget {
    std::string host;  // host name, optionally ":" port
    std::string path;  // from the first "/" on, query included
    std::string lastSegment;
    bool secure = false;
    std::string userName, password;
    std::vector<std::string> fixedHeaders;  // "Name: value" lines the reader adds itself, sent first
    std::string customHeaders;              // the user's header lines, empty for none
    // Told why a custom header line was left out (see requestHeaderLines).
    std::function<void(const std::string& why)> headerLeftOut;
};

// The request headers of custom header text, one "Name: value" per line: each
// line (split at line feeds and carriage returns) is split at its first colon
// and name and value are trimmed of blanks, tabs, form and line feeds. A line
// without a colon or with an empty name is left out and `leftOut` says why
// (naming the line by number only: header values may be secrets); blank lines
// are passed over.
std::vector<std::string> requestHeaderLines(std::string_view text,
                                            const std::function<void(const std::string&)>& leftOut = {});

struct ProxySettings {
    bool enabled = false;
    int mode = 0;  // 0 auto-detect, 1 system settings, 2 manual configuration
    std::string url, userName, password;
};

// Reads the whole file. False with a diagnostic in `error` when it cannot be
// opened or read, or is larger than the cap.
bool readFile(const std::string& path, std::string& out, std::string& error, const TransferLimits& limits = {});
// A file's name as a failure shows it: quoted and, for a relative one, with
// the folder it was looked for in (the working folder, whatever folder the
// scene came from).
std::string fileNameShown(const std::string& path);

// Host (up to the next "/" after "//"), path ("/" when none) and the text after
// the path's last "/". False when the URL holds no "//".
bool splitUrl(std::string_view url, std::string& host, std::string& path, std::string& lastSegment);

// The port of a "host[:port]" text: 443 when secure, else 80, or the number
// after ":". False when that is no decimal port number.
bool splitHostPort(std::string_view hostAndPort, bool secure, std::string& host, long& port);

// GETs the target. True only for a final status 200 with the body in `out`;
// otherwise false with the reason in `error` ("HTTP status 404", a transport
// failure, a time-out, a body over the cap).
bool httpGet(const HttpTarget& target, const ProxySettings& proxy, std::string& out, std::string& error,
             const TransferLimits& limits = {});

struct FtpTarget {
    std::string url;                 // "ftp://host[:port]/path", credentials in it allowed
    std::string userName, password;  // when set, in place of the URL's
};

// Downloads the file the URL names (passive mode, binary). True with the
// bytes in `out` (an empty file gives an empty text); otherwise false with
// the reason in `error`: libcurl's, with the server's last FTP reply code
// ("Error 78 has occurred: Remote file not found (FTP reply 550)"), a
// time-out, a body over the cap, or a URL that names no file. The login
// moves to TLS when the server offers it (the peer then verified); a server
// without TLS gets it in the clear, as FTP always did.
bool ftpGet(const FtpTarget& target, std::string& out, std::string& error, const TransferLimits& limits = {});

// The user agent every request carries.
inline constexpr const char* kUserAgent = "Halvo/1.0";

}  // namespace feedreader
