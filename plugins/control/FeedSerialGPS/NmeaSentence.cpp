/*
 * Reads GPS sentences. takeSentence finds a GGA or RMC from any talker by its "$" address.
 * parseSentence trims the line end, checks an optional checksum and splits the body on commas,
 * keeping empty fields. It then reads values by fixed positions for each kind. signedDegrees turns
 * a degrees-and-minutes field with its hemisphere into signed decimal degrees.
 */
#include "NmeaSentence.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace feedgps {

namespace {

// Strips any run of CR and LF, so a checksum ends the line and its "*hh" is the last three
// characters.
std::string_view trimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// Returns -1 for anything that is not a hex digit, in either case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The sentence without its checksum; nothing when a checksum is there and wrong.
std::optional<std::string_view> checkedBody(std::string_view line) {
    // A line without '*' is accepted unchecked.
    const std::size_t star = line.find('*');
    if (star == std::string_view::npos) return line;
    // Exactly two characters must follow the '*'; anything trailing rejects the line.
    if (star + 3 != line.size()) return std::nullopt;
    const int hi = hexDigit(line[star + 1]), lo = hexDigit(line[star + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    unsigned char sum = 0;
    // XOR of every character between the leading '$' and the '*'. Example: "$AB" gives 0x41 ^ 0x42
    // = 0x03, so "*03" matches.
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    if (sum != hi * 16 + lo) return std::nullopt;
    return line.substr(0, star);
}

std::vector<std::string_view> fields(std::string_view body) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = body.find(',', start);
        // "a,,b" gives "a", "", "b", and a trailing comma adds a final empty field. There is
        // always at least one field, so reading f[0] is within bounds.
        out.push_back(body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// "$", a two-letter talker, then the kind: "$GPGGA", "$GNRMC", ...
bool isAddress(std::string_view address, std::string_view kind) {
    // Example: "$GNRMC" against "RMC" has size 6, an uppercase talker "GN", and the kind after it.
    return address.size() == 3 + kind.size() && address[0] == '$' && isUpper(address[1]) && isUpper(address[2]) &&
           address.substr(3) == kind;
}

// Missing positions read as empty, so short sentences behave like ones with empty fields.
std::string_view at(const std::vector<std::string_view>& f, std::size_t i) { return i < f.size() ? f[i] : ""; }

}  // namespace

bool takeSentence(fontis::SerialLineBuffer& lines, std::string_view kind, std::string& line) {
    const std::string_view text(lines.data(), lines.size());
    const std::size_t length = 3 + kind.size();
    // Tries each '$'; substr stops at the buffer's end, so a cut-off address fails isAddress.
    for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
        if (!isAddress(text.substr(at, length), kind)) continue;
        // No earlier line has this address, so the buffer hands out this one.
        return lines.takeLine(std::string(text.substr(at, length)).c_str(), line);
    }
    return false;
}

std::optional<std::string> signedDegrees(std::string_view value, std::string_view hemisphere, int degreeDigits) {
    const std::size_t d = static_cast<std::size_t>(degreeDigits);
    // The value must be longer than the degree digits so minutes follow, and at most 20 characters
    // long.
    if (value.size() <= d || value.size() > 20 || hemisphere.size() != 1) return std::nullopt;
    char sign;
    switch (hemisphere[0]) {
        case 'N':
        case 'E':
            sign = '+';
            break;
        case 'S':
        case 'W':
            sign = '-';
            break;
        default:
            return std::nullopt;
    }
    if (!allDigits(value.substr(0, d))) return std::nullopt;
    const std::string minutesText(value.substr(d));
    for (char c : minutesText)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
    // Example: "4807.038" with "N" and 2 degree digits gives 48 + 7.038 / 60 = 48.1173, printed as
    // "+48.117300".
    const double degrees = std::atof(std::string(value.substr(0, d)).c_str());
    const double minutes = std::atof(minutesText.c_str());
    char text[64];
    std::snprintf(text, sizeof text, "%c%f", sign, degrees + minutes / 60.0);
    return std::string(text);
}

std::optional<GpsFix> parseSentence(std::string_view line) {
    line = trimLineEnd(line);
    const auto body = checkedBody(line);
    if (!body) return std::nullopt;
    const std::vector<std::string_view> f = fields(*body);
    GpsFix fix;
    // Field 1 is the UTC time for both kinds and is copied even when empty.
    fix.utc = std::string(at(f, 1));
    if (isAddress(f[0], "GGA")) {
        // Fix quality 0: no position.
        if (at(f, 6) != "0") {
            // A malformed position leaves lat or lon empty, but the fix is still returned with its
            // other values.
            fix.lat = signedDegrees(at(f, 2), at(f, 3), 2);
            fix.lon = signedDegrees(at(f, 4), at(f, 5), 3);
        }
        // Field 9 is the altitude, taken as received without its unit.
        if (!at(f, 9).empty()) fix.alt = std::string(at(f, 9));
        return fix;
    }
    if (isAddress(f[0], "RMC")) {
        // Status V: the receiver has no valid position.
        if (at(f, 2) != "V") {
            fix.lat = signedDegrees(at(f, 3), at(f, 4), 2);
            fix.lon = signedDegrees(at(f, 5), at(f, 6), 3);
        }
        // Field 7 is the speed over ground, as received.
        if (!at(f, 7).empty()) fix.speed = std::string(at(f, 7));
        return fix;
    }
    // Any other sentence kind gives nothing.
    return std::nullopt;
}

}  // namespace feedgps
