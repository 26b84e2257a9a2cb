// A pool field handler that only counts the notifications it hears.
#pragma once

#include "fontis/DataHandler.h"

namespace bench {

class CountingHandler : public DataHandler {
public:
    CountingHandler() : DataHandler("bench") {}
    void onChange(DataField&, bool) override { ++count; }
    void onChange(DataField&, bool, int, int) override { ++count; }
    long count = 0;
};

}  // namespace bench
