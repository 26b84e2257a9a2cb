// The root structure of a pool.
//
// Operations that need the whole pool (the clear name "Fontis", link texts, full
// paths) look for the nearest Fontis at or above the node they run on.
#pragma once

#include <iosfwd>

#include "fontis/FeedStructure.h"

class Fontis : public FeedStructure {
public:
    explicit Fontis(const char* name);
    ~Fontis() override;

    const char* getTypeName() const override;  // "Fontis"

    // Specification dump: the declared shape (objects, tables, arrays, values and their
    // types, no values) of the whole pool (field null) or of one field.
    void dumpSpec(std::ostream& stream, DataField* field = nullptr);

    // The nearest Fontis at or above f, or null.
    static Fontis* findRoot(DataField* f);

    static DataType* classType;
    static void init();
    static DataType* getClassType();
};
