#include "connection/PostgresOptions.h"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

#include "common/ReaderText.h"

namespace feedreader {

ClientOptions checkClientOptions(std::string_view text, std::span<const std::string_view> allowed) {
    ClientOptions out;
    // The parse takes a C string: text holding a NUL would be read shorter
    // than it is written.
    if (text.find('\0') != std::string_view::npos) {
        out.readable = false;
        return out;
    }
    const std::string copy(text);
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(PQconninfoParse(copy.c_str(), &error),
                                                                                 PQconninfoFree);
    // The message may quote the text, which may hold a password: not shown.
    PQfreemem(error);
    if (!options) {
        out.readable = false;
        return out;
    }
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val) continue;  // not given
        const std::string_view keyword = o->keyword;
        if (std::none_of(allowed.begin(), allowed.end(), [&](std::string_view a) { return equalNoCase(a, keyword); }))
            out.refused.emplace_back(keyword);
    }
    return out;
}

bool readAsConnectionString(std::string_view database) {
    // The client library's own test for a connection string where a name
    // is expected.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0 ||
           database.find('=') != std::string_view::npos;
}

}  // namespace feedreader
