// Object-type definition files: the input is one file's text, read into a table of
// its own; every type is dumped, measured and, when small, built into an object.
#include <cstdint>
#include <sstream>
#include <string>

#include "fontis/FeedObject.h"
#include "fontis/FeedObjectType.h"
#include "fuzz_support.h"

namespace {
// Building stays quick; larger types are still parsed, dumped and measured.
constexpr long long kBuildAtMost = 500;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silence();
    fuzz::readFixtureTypes();
    FeedObjectTypesTable table;
    table.parseDefinitions(std::string(reinterpret_cast<const char*>(data), size));
    table.sortByName();
    // The type dump lists every nested declaration (bounded by the type size limit per
    // type, so up to that many lines per type): dumped when the table is small.
    long long total = 0;
    for (FeedObjectType* t : table.types()) total += t->instanceSize(&table);
    std::ostringstream out;
    if (total <= kBuildAtMost * 4) table.dump(out);

    // Objects look their member types up in the current table: this one, for now.
    FeedObjectTypesTable* const current = FeedObject::s_tTypes;
    FeedObject::s_tTypes = &table;
    for (FeedObjectType* t : table.types()) {
        t->dumpXML(out);
        out << t->getFieldsDescription();
        if (t->objectCost(&table) > kBuildAtMost) continue;
        FeedObject* o = FeedObject::createObject(t, "o");
        if (!o) continue;
        o->dump(out, -1, -1, 1);
        o->deleteChildren();
        DataField::destroy(o);
    }
    FeedObject::s_tTypes = current;
    return 0;
}
