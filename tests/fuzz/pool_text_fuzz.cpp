// Fuzz target: the pool-text writer read back by the pool. The input is a value;
// written into each shape of statement the system builds, it must set the fields
// that statement names to the value as the language carries it (unchanged, unless
// it holds NUL bytes or two double quotes side by side) and change no other field.
// Taken as a table key, a key the writer lets through makes the row under it (its
// white space at the ends left out) and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fontis/DataHashTable.h"
#include "fontis/Fontis.h"
#include "fontis_shared/PoolText.h"
#include "fuzz_support.h"
#include "test_support/pool_text_check.h"

namespace {

// Why the key's statement did not make its one row, empty when it did.
std::string keyFailure(const std::string& key) {
    std::string statement;
    if (!fontis::appendKeyedPath(statement, "tbl", key)) return {};
    Fontis pool("Fontis");
    pool.getField("string:x", 0, 1);
    auto* table = static_cast<DataHashTable*>(pool.getField("DataHashTable:tbl:PoolTextItem", 0, 1));
    std::string before, after;
    pool.getFieldData("x", &before);
    pool.parseCommand((statement + "={{v=1;}};").c_str(), 0);
    pool.getFieldData("x", &after);
    const std::string row(fontis::poolKey(key));
    std::string failure;
    if (!table || table->getSize() != 1 || !table->getObject(row.c_str()))
        failure = "the key's statement made no row, or more than one";
    else if (after != before)
        failure = "the key's statement wrote another field";
    pool.deleteChildren();
    return failure;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silence();
    test_support::PoolTextProbe::readTypes(fuzz::tempPath("pool_text_types.ft"));
    const std::string value(reinterpret_cast<const char*>(data), size);
    test_support::PoolTextProbe probe;
    std::string failure = probe.check(value);
    if (failure.empty()) failure = keyFailure(value);
    if (!failure.empty()) {
        std::fprintf(stderr, "pool text: %s\n", failure.c_str());
        __builtin_trap();
    }
    return 0;
}
