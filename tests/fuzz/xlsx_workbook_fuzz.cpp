// The xlsx sheet reader over arbitrary input. Input that starts like a zip
// archive ("PK") is read as the workbook itself; any other input is a list of
// parts, each introduced by a line "@@ <part name>", packed into an archive
// first, so the fuzzer reaches the XML of the parts rather than the archive's
// checksums. The first line names the sheet to read.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workbook/XlsxWorkbook.h"

namespace {

// The parts packed as a zip archive in memory; empty when libzip refuses.
std::string packParts(const std::vector<std::pair<std::string, std::string>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        zip_error_fini(&error);
        return {};
    }
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) zip_source_free(source);
    }
    std::string bytes;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    } else if (zip_source_open(buffer) == 0) {
        char chunk[4096];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Small bounds: the fuzzer looks for faults, not for large sheets.
    feedreader::XlsxLimits limits;
    limits.maxPartBytes = 1u << 20;
    limits.maxCells = 100000;
    limits.maxTextBytes = 1u << 20;
    limits.maxSharedStrings = 10000;
    feedreader::XlsxSheet sheet;
    std::string error;

    if (input.rfind("PK", 0) == 0) {
        feedreader::readXlsxSheetFromMemory(input, "Sheet1", sheet, error, limits);
        return 0;
    }
    std::size_t eol = input.find('\n');
    const std::string sheetName = input.substr(0, eol);
    std::vector<std::pair<std::string, std::string>> parts;
    while (eol != std::string::npos) {
        const std::size_t start = eol + 1;
        if (input.compare(start, 3, "@@ ") == 0) {
            const std::size_t nameEnd = input.find('\n', start);
            parts.emplace_back(input.substr(start + 3, nameEnd == std::string::npos ? nameEnd : nameEnd - start - 3),
                               std::string());
            eol = nameEnd;
            continue;
        }
        eol = input.find('\n', start);
        if (!parts.empty())
            parts.back().second += input.substr(start, eol == std::string::npos ? eol : eol - start + 1);
    }
    const std::string bytes = packParts(parts);
    if (!bytes.empty()) feedreader::readXlsxSheetFromMemory(bytes, sheetName, sheet, error, limits);
    return 0;
}
