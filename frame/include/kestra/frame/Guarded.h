#pragma once
// Runs the body of an entry point so that no exception reaches the host: a
// failure is reported on the host console as "<who>: <entry> failed[: why]".

#include <exception>

#include "kestra/host_api.h"

namespace kestra::frame {

template <class F>
void guarded(const char* who, const char* entry, F&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        try {
            _kestraprintf("%s: %s failed: %s\n", who, entry, e.what());
        } catch (...) {}
    } catch (...) {
        try {
            _kestraprintf("%s: %s failed\n", who, entry);
        } catch (...) {}
    }
}

}  // namespace kestra::frame
