// What the fuzz targets share: quiet library output, the input cut into lines, and a
// small fixture pool with object types, arrays, a keyed table and watching handlers.
#pragma once

#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fontis/DataHandler.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataPrintf.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"

namespace fuzz {

inline int quietPrintf(const char*, va_list) { return 0; }

// The library's messages and standard output go nowhere (thousands of refusals).
inline void silence() {
    DataSetVPrintfFunction(quietPrintf);
    static std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf());
    sink.str("");
}

// "Type[1000]:name" and larger: a big array takes seconds under the sanitizers, so
// under libFuzzer such inputs are skipped and the fuzzer spends its time elsewhere.
// The replayed corpus still runs them (the creation budget's reproducers are such
// texts).
inline bool makesLargeArray(const std::string& text) {
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        // The count of a typed segment: its ':' comes before the segment ends.
        const size_t close = text.find_first_of(":/;=\n", open);
        if (close == std::string::npos || text[close] != ':') continue;
        int digits = 0;
        for (size_t i = open + 1; i < close && digits < 4; ++i)
            digits = std::isdigit(static_cast<unsigned char>(text[i])) ? digits + 1 : 0;
        if (digits >= 4) return true;
    }
    return false;
}

// Whether a target of the pool command language takes the input: not one that
// makes a large array under libFuzzer (above). The console is silenced for it.
inline bool takesPoolInput(const uint8_t* data, size_t size) {
#ifdef FONTIS_LIBFUZZER
    if (makesLargeArray(std::string(reinterpret_cast<const char*>(data), size))) return false;
#else
    (void)data;
    (void)size;
#endif
    silence();
    return true;
}

inline std::vector<std::string> lines(const uint8_t* data, size_t size) {
    std::vector<std::string> out;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A file of this process in the temporary folder.
inline std::string tempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/fontis_fuzz_" + std::to_string(getpid()) + "_" + name;
}

// The object types of the fixture pools, read once per process.
inline void readFixtureTypes() {
    static const bool ready = [] {
        const std::string path = tempPath("types.ft");
        std::ofstream(path, std::ios::trunc) << "Player = { string name; string number; };\n"
                                                "Team = { string name; string score=0; Player players[2]; };\n"
                                                "Point = { string x; string y=0; };\n"
                                                "Shape = { string kind; Point corners[4]; Point centre; };\n";
        setenv("FT_OBJECTS_FILE", path.c_str(), 1);
        FeedObject::init();
        std::remove(path.c_str());
        return true;
    }();
    (void)ready;
}

// Reads the text of its field on every notice, as a plug-in would.
class ReadingHandler : public DataHandler {
public:
    ReadingHandler() : DataHandler("fuzz") {}
    void onChange(DataField& f, bool) override { read(f, 0); }
    void onChange(DataField& f, bool, int from, int to) override {
        for (int i = from; i <= to && i - from < 8; ++i) read(f, i);
    }
    void onTypeChange(DataField& f, const char*) override { read(f, 0); }

private:
    void read(DataField& f, int i) {
        if (std::string* v = f.getData(i)) m_length += v->size();
    }
    size_t m_length = 0;
};

// x: four elements; s: {a, t{u}}; arr: three Team objects; obj: a Team; tbl: Team
// objects k1, k2; shapes: two Shape objects. Handlers watch some fields.
class FixturePool {
public:
    FixturePool() {
        readFixtureTypes();
        m_pool = new Fontis("Fontis");
        m_pool->getField("string:x", 0, 1)->setSize(4);
        m_pool->getField("node:s/string:a", 0, 1);
        m_pool->getField("node:s/node:t/string:u", 0, 1);
        m_pool->getField("Team[3]:arr", 0, 1);
        m_pool->getField("Team:obj", 0, 1);
        m_pool->getField("Shape[2]:shapes", 0, 1);
        if (auto* tbl = dynamic_cast<DataHashTable*>(m_pool->getField("DataHashTable:tbl:Team", 0, 1))) {
            tbl->newObject("k1");
            tbl->newObject("k2");
        }
        m_pool->parseCommand("x[0-3] = p,q,r,s; s = {a=A;t={u=U}}; tbl[k1] = {{score=K}}", 0);
        for (const char* path : {"x", "s/a", "s/t/u", "arr[2]/score", "tbl[k2]/score", "obj/players[1]/name", "arr"})
            watch(path);
    }
    ~FixturePool() {
        for (auto& h : m_handlers)
            if (h->getField()) h->getField()->DataField::unregisterHandler(h.get());
        m_pool->deleteChildren();
        delete m_pool;
    }
    FixturePool(const FixturePool&) = delete;
    FixturePool& operator=(const FixturePool&) = delete;

    Fontis* pool() const { return m_pool; }

private:
    void watch(const char* path) {
        DataField* f = m_pool->getField(path, 0, 1);
        if (!f) return;
        m_handlers.push_back(std::make_unique<ReadingHandler>());
        f->DataField::registerHandler(m_handlers.back().get());
    }

    Fontis* m_pool = nullptr;
    std::vector<std::unique_ptr<ReadingHandler>> m_handlers;
};

}  // namespace fuzz
