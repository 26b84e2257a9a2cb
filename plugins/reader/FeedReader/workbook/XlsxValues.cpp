/*
 * Turns the small texts of worksheet XML into values: A1-style references into zero-based column
 * and row, decimal numbers and indices through std::from_chars behind stricter character checks,
 * "_xHHHH_" escapes into UTF-8, ISO dates into serial days of the 1900 system, and number format
 * codes into a yes-or-no judgement on dates. Every function is stateless; the helpers in the
 * unnamed namespace do the digit, hex, UTF-8 and calendar work.
 */
#include "workbook/XlsxValues.h"

#include <charconv>
#include <cmath>

namespace feedreader {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Strips only space, tab, line feed and carriage return, the XML blanks; any other byte, such as a
// non-breaking space, stays and later fails the parse.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of "_xHHHH_" at `at`, or -1.
long escapedUnit(std::string_view text, std::size_t at) {
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return -1;
    long unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int h = hexValue(text[i]);
        if (h < 0) return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

// Picks the shortest UTF-8 form by range, so U+00E9 becomes 0xC3 0xA9. decodeEscapes passes at
// most 0x10FFFF, the largest value a surrogate pair can combine to, so four bytes are always
// enough.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Days from 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Moving January and February to the end of the previous year puts the leap day last, so
    // day-of-year needs no leap test. An era is 400 years of 146097 days, and the result counts
    // from 1970-01-01.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Exactly `count` digits starting at `at`, with no sign and no blanks; false when the text is too
// short.
bool fixedDigits(std::string_view text, std::size_t at, std::size_t count, unsigned& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i])) return false;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

bool isDateLetter(char c) {
    switch (c) {
        case 'd':
        case 'D':
        case 'm':
        case 'M':
        case 'y':
        case 'Y':
        case 'h':
        case 'H':
        case 's':
        case 'S':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool parseCellReference(std::string_view ref, std::uint32_t maxColumns, std::uint32_t maxRows, std::uint32_t& column,
                        std::uint32_t& row) {
    std::size_t i = 0;
    std::uint64_t col = 0;
    // Reads at most four uppercase letters; a fifth letter, or a lowercase one, stops the loop and
    // later fails the end check. "AA" gives 1*26+1 = 27.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 4) {
        col = col * 26 + static_cast<std::uint64_t>(ref[i] - 'A' + 1);
        ++i;
    }
    if (i == 0 || col > maxColumns) return false;
    std::uint64_t r = 0;
    const std::size_t digitsFrom = i;
    while (i < ref.size() && isDigit(ref[i]) && i - digitsFrom < 8)
        r = r * 10 + static_cast<std::uint64_t>(ref[i++] - '0');
    // Refuses a reference with no digits, trailing characters, row 0, a leading zero ("A01") or a
    // row past the limit. Nine or more digits stop the loop early and fail because text is left
    // over.
    if (i == digitsFrom || i != ref.size() || r == 0 || r > maxRows || ref[digitsFrom] == '0') return false;
    // The text counts from 1 and the result counts from 0, so "B3" gives column 1 and row 2.
    column = static_cast<std::uint32_t>(col - 1);
    row = static_cast<std::uint32_t>(r - 1);
    return true;
}

bool parseCellNumber(std::string_view text, double& value) {
    text = trimmed(text);
    // std::from_chars refuses a leading '+', so it is dropped after trimming; "+-1" still fails
    // inside from_chars.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // Only the characters of a decimal number: no "inf", "nan" or hex.
    for (char c : text)
        if (!isDigit(c) && c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must use up the whole text. "1e999" is out of range and gives an error code;
    // isfinite is a second guard.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool parseIndex(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    text = trimmed(text);
    // At most 19 digits. The unsigned from_chars takes no sign or inner blank, so "-1" and "1 2"
    // fail.
    if (text.empty() || text.size() > 19) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value <= max;
}

std::string decodeEscapes(std::string_view text) {
    // Most texts hold no escape and are copied unchanged without the byte-by-byte loop.
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const long unit = escapedUnit(text, i);
        if (unit < 0) {
            // An underscore that does not start a full escape is copied as it is, so "a_b" stays
            // "a_b".
            out += text[i++];
            continue;
        }
        i += 7;
        unsigned long cp = static_cast<unsigned long>(unit);
        // A high surrogate followed by an escaped low one combines: "_xD83D__xDE00_" gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const long low = escapedUnit(text, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<unsigned long>(low) - 0xDC00);
                i += 7;
            } else {
                // A lone high surrogate becomes U+FFFD. Whatever follows is not consumed and is
                // read again on the next pass.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

bool isoDateToSerial(std::string_view text, double& serial) {
    text = trimmed(text);
    unsigned y = 0, mo = 0, d = 0;
    // The date part must be exactly "YYYY-MM-DD"; checking the size first keeps text[4] and
    // text[7] inside the text.
    if (!fixedDigits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !fixedDigits(text, 5, 2, mo) ||
        text[7] != '-' || !fixedDigits(text, 8, 2, d))
        return false;
    // February is allowed 29 days here; the leap test below turns it away in years that are not
    // leap years.
    static constexpr unsigned kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo < 1 || mo > 12 || d < 1 || d > kMonthDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return false;
    double fraction = 0;
    // Only a "T" time may follow the date. "12:30:00" gives (12*60+30)*60 = 45000 seconds, which
    // is 45000/86400 ≈ 0.5208 of a day.
    if (text.size() > 10) {
        unsigned h = 0, mi = 0, s = 0;
        if (text[10] != 'T' || !fixedDigits(text, 11, 2, h) || text.size() < 19 || text[13] != ':' ||
            !fixedDigits(text, 14, 2, mi) || text[16] != ':' || !fixedDigits(text, 17, 2, s) || h > 23 || mi > 59 ||
            s > 59)
            return false;
        double seconds = s;
        std::string_view rest = text.substr(19);
        // Fractional seconds may have any number of digits. A '.' with no digits after it is
        // accepted as zero.
        if (!rest.empty() && rest.front() == '.') {
            double scale = 0.1;
            rest.remove_prefix(1);
            while (!rest.empty() && isDigit(rest.front())) {
                seconds += (rest.front() - '0') * scale;
                scale /= 10;
                rest.remove_prefix(1);
            }
        }
        // The only zone allowed is "Z"; an offset such as "+02:00" is refused and not converted.
        if (!rest.empty() && rest != "Z") return false;
        fraction = ((h * 60.0 + mi) * 60.0 + seconds) / 86400.0;
    } else if (text.size() != 10) {
        return false;
    }
    // Counting from 1899-12-30: 1900-01-01 is 2 and becomes 1, 1900-02-28 is 60 and becomes 59,
    // 1900-03-01 stays 61. The serial 60 is left for the phantom day.
    long long days = daysFromCivil(y, mo, d) - daysFromCivil(1899, 12, 30);
    // The 1900 system counts a 29 February 1900 that never was: days before
    // March 1900 are one less.
    if (days <= 60) days -= 1;
    serial = static_cast<double>(days) + fraction;
    return true;
}

bool isDateFormat(int numFmtId, std::string_view code) {
    // For built-in ids the code is not consulted, so isDateFormat(id, "") alone judges a built-in
    // id.
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47)) return true;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            // An unclosed quote ends the judgement with false, even if date letters come after it.
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown (or fills) as it is
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) return false;
            // A bracket that holds anything besides h, m and s letters is skipped whole, so the
            // 'd' in "[Red]0.00" does not count and that format is no date.
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            bool elapsed = !inside.empty();
            for (char e : inside)
                if (e != 'h' && e != 'H' && e != 'm' && e != 'M' && e != 's' && e != 'S') elapsed = false;
            if (elapsed) return true;
            i = close;
        } else if (isDateLetter(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace feedreader
