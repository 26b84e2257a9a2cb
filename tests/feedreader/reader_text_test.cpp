// Numbers in the readers' answers: the quick path for doubles with a few
// decimals must give exactly the shortest round-trip text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "common/ReaderText.h"

namespace {

// What the answer has always held: whole numbers in plain digits, any other
// double in the standard library's shortest form.
std::string expectedText(double v) {
    if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 9007199254740992.0)
        return std::to_string(static_cast<long long>(v));
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void expectShortest(double v) {
    ASSERT_EQ(feedreader::numberText(v), expectedText(v)) << "bits " << std::hex << [v] {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }();
}

TEST(ReaderText, DoublesGiveTheShortestRoundTripText) {
    for (double v : {0.1,      -0.1, 0.3, 0.001,      0.0011,        0.00099,           1e-5, 48.10001, 11.49999,
                     14799.63, 0.5,  2.5, 1e15 + 0.5, 123456789.123, 562949953421311.5, 1e16, 1e300,    5e-324,
                     -0.0,     0.0})
        expectShortest(v);
    std::mt19937_64 random(7);
    // Decimals of every length at every scale, and their neighbours.
    for (int places = 0; places <= 17; ++places)
        for (int i = 0; i < 4000; ++i) {
            const double digits = static_cast<double>(random() % 100000000000ull);
            const double v = digits / std::pow(10.0, places) * (i % 2 ? -1 : 1);
            expectShortest(v);
            expectShortest(std::nextafter(v, 1e300));
            expectShortest(std::nextafter(v, -1e300));
        }
    // Any bit pattern.
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        expectShortest(v);
    }
}

}  // namespace
