#include "transport/Transport.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>

// The read's canceller, whose ending a transfer asks.
#include "common/StatementCanceller.h"

namespace feedreader {

ReadEnd TransferLimits::end() const { return {cancel, statements, totalTimeoutMs}; }

namespace {

struct Sink {
    std::string* out;
    std::size_t cap;
    ReadEnd end;
    bool overflow = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->out->size() + n > sink->cap) {
        sink->overflow = true;
        return 0;  // ends the transfer
    }
    sink->out->append(data, n);
    return n;
}

// libcurl calls it often while data flows and about once a second while
// none does: the read's end (the worker's stop, its deadline) ends the
// transfer there.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const Sink*>(user)->end.reached() ? 1 : 0;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

bool isDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A host without a dot is a local name: the manual proxy's "<local>" bypass.
bool isLocalName(std::string_view host) { return host.find('.') == std::string_view::npos; }

// A handle with what every transfer shares: the time-outs, the body sink with
// its cap and the read's end. A read of the worker (one with a canceller) is
// bounded by its deadline, counted from the worker's take and kept by the
// watchdog; a transfer without one by libcurl's own time-out. Null when
// libcurl has no handle to give.
std::unique_ptr<CURL, CurlDeleter> newTransfer(Sink& sink, const TransferLimits& limits) {
    globalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return curl;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    if (!limits.statements) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
    return curl;
}

// Why a transfer that libcurl ended with `rc` failed.
std::string transferFailure(CURLcode rc, const Sink& sink, const TransferLimits& limits) {
    if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED)
        return "Response larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
    if (rc == CURLE_ABORTED_BY_CALLBACK) return sink.end.reached() ? sink.end.reason() : "Transfer cancelled";
    return std::string("Error ") + std::to_string(static_cast<int>(rc)) + " has occurred: " + curl_easy_strerror(rc);
}

// "user:password@" before the host: credentials, never part of the host.
// Takes them off `hostPart`.
void takeUrlCredentials(std::string_view& hostPart, std::string& user, std::string& password) {
    const std::size_t at = hostPart.rfind('@');
    if (at == std::string_view::npos) return;
    const std::string_view info = hostPart.substr(0, at);
    const std::size_t colon = info.find(':');
    user = std::string(info.substr(0, colon));
    if (colon != std::string_view::npos) password = std::string(info.substr(colon + 1));
    hostPart.remove_prefix(at + 1);
}

// The host and port of an HTTP target, and a path without blanks or
// control characters; false with the reason otherwise.
bool checkedHost(std::string_view hostPart, const HttpTarget& target, std::string& host, long& port,
                 std::string& error) {
    if (!splitHostPort(hostPart, target.secure, host, port)) {
        error = "Invalid host or port \"" + std::string(hostPart) + "\"";
        return false;
    }
    for (char c : host + target.path)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            error = "Invalid character in URL";
            return false;
        }
    return true;
}

// Server authentication: the server's offer picks the scheme; Basic (the
// password in the clear) only over TLS. The target's own credentials go
// before those of the URL.
void setServerLogin(CURL* c, const HttpTarget& target, const std::string& urlUser, const std::string& urlPassword) {
    const bool own = !target.userName.empty() || !target.password.empty();
    const std::string& user = own ? target.userName : urlUser;
    const std::string& password = own ? target.password : urlPassword;
    if (!user.empty() || !password.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, target.secure ? CURLAUTH_ANY : CURLAUTH_ANYSAFE);
    }
}

// The fixed and custom request headers, set on the transfer; the list
// must live until the transfer ends.
std::unique_ptr<curl_slist, ListDeleter> setRequestHeaders(CURL* c, const HttpTarget& target) {
    curl_slist* list = nullptr;
    std::vector<std::string> lines = target.fixedHeaders;
    for (std::string& line : requestHeaderLines(target.customHeaders, target.headerLeftOut))
        lines.push_back(std::move(line));
    for (const std::string& line : lines)
        if (curl_slist* longer = curl_slist_append(list, line.c_str())) list = longer;
    std::unique_ptr<curl_slist, ListDeleter> headers(list);
    if (list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    return headers;
}

// Proxy: off means no proxy at all (the environment included); automatic
// and system modes take the environment's http_proxy, https_proxy and
// no_proxy; manual mode uses the given address, bypassed for local names.
void setProxy(CURL* c, const ProxySettings& proxy, const std::string& host) {
    if (!proxy.enabled) {
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    } else if (proxy.mode == 2) {
        curl_easy_setopt(c, CURLOPT_PROXY, isLocalName(host) ? "" : proxy.url.c_str());
        if (!proxy.userName.empty() || !proxy.password.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy.userName.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
            const bool tlsProxy = proxy.url.rfind("https://", 0) == 0;
            curl_easy_setopt(c, CURLOPT_PROXYAUTH, tlsProxy ? CURLAUTH_ANY : CURLAUTH_ANYSAFE);
        }
    }
}

// Runs the set-up transfer: only a whole body with status 200 is kept.
bool performGet(CURL* c, const Sink& sink, const TransferLimits& limits, std::string& out, std::string& error) {
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        error = transferFailure(rc, sink, limits);
        out.clear();
        return false;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        error = "HTTP status " + std::to_string(status);
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

std::string fileNameShown(const std::string& path) {
    std::string shown = "\"" + path + "\"";
    if (!path.empty() && path.front() != '/') {
        char folder[4096];
        if (::getcwd(folder, sizeof folder)) shown += std::string(" in the working folder ") + folder;
    }
    return shown;
}

TransferLimits workerLimits(const char* setting) {
    TransferLimits limits;
    if (setting) {
        const std::string_view text(setting);
        long seconds = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (ec == std::errc() && end == text.data() + text.size() && seconds >= 1 && seconds <= 600)
            limits.totalTimeoutMs = seconds * 1000;
    }
    limits.connectTimeoutMs = std::min(limits.connectTimeoutMs, limits.totalTimeoutMs);
    return limits;
}

bool readFile(const std::string& path, std::string& out, std::string& error, const TransferLimits& limits) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        error = "ERROR: RDR_FILE::Read() failed: " + fileNameShown(path) + ": " + std::strerror(why);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = std::string("ERROR: RDR_FILE::Read(): GetFileSizeEx(): : ") +
                (S_ISREG(st.st_mode) ? std::strerror(errno) : "not a regular file");
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > limits.maxBodyBytes) {
        error = "ERROR: RDR_FILE::Read(): the file is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
        ::close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("ERROR: RDR_FILE::Read(): ReadFile(): : ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > limits.maxBodyBytes) {
            error =
                "ERROR: RDR_FILE::Read(): the file is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
            ::close(fd);
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool splitUrl(std::string_view url, std::string& host, std::string& path, std::string& lastSegment) {
    const std::size_t slashes = url.find("//");
    if (slashes == std::string_view::npos) return false;
    const std::string_view rest = url.substr(slashes + 2);
    const std::size_t slash = rest.find('/');
    host = std::string(rest.substr(0, slash));
    path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    lastSegment = path.substr(path.rfind('/') + 1);
    return true;
}

bool splitHostPort(std::string_view hostAndPort, bool secure, std::string& host, long& port) {
    port = secure ? 443 : 80;
    const std::size_t colon = hostAndPort.find(':');
    host = std::string(hostAndPort.substr(0, colon));
    if (colon == std::string_view::npos) return !host.empty();
    const std::string_view digits = hostAndPort.substr(colon + 1);
    if (!isDigits(digits) || digits.size() > 5) return false;
    port = std::stol(std::string(digits));
    return !host.empty() && port > 0 && port <= 65535;
}

std::vector<std::string> requestHeaderLines(std::string_view text,
                                            const std::function<void(const std::string&)>& leftOut) {
    static constexpr std::string_view kBlanks = " \t\f\v\r\n";
    const auto trim = [](std::string_view s) {
        const std::size_t first = s.find_first_not_of(kBlanks);
        if (first == std::string_view::npos) return std::string_view();
        return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
    };
    std::vector<std::string> lines;
    std::size_t start = 0, number = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
        ++number;
        if (trim(line).empty()) continue;
        const std::size_t colon = line.find(':');
        const std::string_view name =
            colon == std::string_view::npos ? std::string_view() : trim(line.substr(0, colon));
        if (name.empty()) {
            if (leftOut)
                leftOut("custom header line " + std::to_string(number) +
                        (colon == std::string_view::npos ? " has no colon" : " has no name") + " and was left out");
            continue;
        }
        const std::string_view value = trim(line.substr(colon + 1));
        // "Name;" is how libcurl sends a header with an empty value ("Name:"
        // would remove one of its own).
        lines.push_back(std::string(name) + (value.empty() ? ";" : ": " + std::string(value)));
    }
    return lines;
}

bool httpGet(const HttpTarget& target, const ProxySettings& proxy, std::string& out, std::string& error,
             const TransferLimits& limits) {
    out.clear();
    std::string_view hostPart = target.host;
    std::string urlUser, urlPassword;
    takeUrlCredentials(hostPart, urlUser, urlPassword);
    std::string host;
    long port = 0;
    if (!checkedHost(hostPart, target, host, port, error)) return false;
    Sink sink{&out, limits.maxBodyBytes, limits.end()};
    std::unique_ptr<CURL, CurlDeleter> curl = newTransfer(sink, limits);
    if (!curl) {
        error = "Error: no HTTP session";
        return false;
    }
    CURL* c = curl.get();
    const std::string url = std::string(target.secure ? "https://" : "http://") + host + target.path;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PORT, port);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    setServerLogin(c, target, urlUser, urlPassword);
    const std::unique_ptr<curl_slist, ListDeleter> headers = setRequestHeaders(c, target);
    setProxy(c, proxy, host);
    return performGet(c, sink, limits, out, error);
}

bool ftpGet(const FtpTarget& target, std::string& out, std::string& error, const TransferLimits& limits) {
    out.clear();
    const std::string_view url = target.url;
    if (url.rfind("ftp://", 0) != 0) {
        error = "Only ftp URLs are fetched";
        return false;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            error = "Invalid character in URL";
            return false;
        }
    // A URL ending in "/" would list a folder; only files are documents.
    const std::string_view path = url.substr(0, url.find_first_of("?#"));
    const std::size_t pathStart = path.find('/', 6);
    if (pathStart == std::string_view::npos || path.back() == '/') {
        error = "The ftp URL names no file";
        return false;
    }
    Sink sink{&out, limits.maxBodyBytes, limits.end()};
    std::unique_ptr<CURL, CurlDeleter> curl = newTransfer(sink, limits);
    if (!curl) {
        error = "Error: no FTP session";
        return false;
    }
    CURL* c = curl.get();
    const std::string urlText(url);
    curl_easy_setopt(c, CURLOPT_URL, urlText.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // Passive data connections go to the control connection's address, never
    // to one the server names.
    curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // A file the server announces as too large is refused before it comes.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    if (!target.userName.empty() || !target.password.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, target.userName.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, target.password.c_str());
    }
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        error = transferFailure(rc, sink, limits);
        long reply = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
        // The server's reply explains a refusal; a cap or a cancel is ours.
        const bool ours = sink.overflow || rc == CURLE_FILESIZE_EXCEEDED || rc == CURLE_ABORTED_BY_CALLBACK;
        if (reply > 0 && !ours) error += " (FTP reply " + std::to_string(reply) + ")";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace feedreader
