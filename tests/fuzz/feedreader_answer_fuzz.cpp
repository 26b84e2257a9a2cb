// The reader's own scans over arbitrary bytes: the record count read back
// from the end of an answer, and the sheet without a name found in a query
// on a workbook. What each finds must stand in the text as it says.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/AnswerTarget.h"
#include "workbook/ExcelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kCount = "R_READER_NUM_RECORDS";
    if (const std::optional<long long> n = feedreader::answerRecordCount(text, kCount)) {
        // "...<kCount>=<digits>;" at the end, the digits giving n.
        const std::size_t eq = text.rfind('=');
        if (eq == std::string::npos || eq < kCount.size() || text.back() != ';' ||
            text.compare(eq - kCount.size(), kCount.size(), kCount) != 0)
            __builtin_trap();
        long long value = 0;
        for (std::size_t i = eq + 1; i + 1 < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') __builtin_trap();
            value = value * 10 + (text[i] - '0');
        }
        if (value != *n) __builtin_trap();
    }
    const std::string unnamed = feedreader::unnamedSheet(text);
    if (!unnamed.empty() &&
        (unnamed.rfind("[$", 0) != 0 || unnamed.back() != ']' || text.find(unnamed) == std::string::npos))
        __builtin_trap();
    return 0;
}
