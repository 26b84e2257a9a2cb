// The pool-text writer checked against the command language's own reading: a
// value written by the writer into each shape of statement the system builds
// (a field, a structure, array elements, a field array) must set exactly the
// fields that statement names, each to the value as the language can carry it,
// and leave every other field of the pool as it was. A quoted value is text on
// every field: written onto a node (a structure, an object, an array, a keyed
// table, or one of their elements) it sets nothing at all.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fontis/DataHashTable.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis_shared/PoolText.h"

namespace test_support {

// True when `stored` is `value` as a quoted stretch carries it: NUL bytes gone and
// a double quote that directly follows another one possibly an apostrophe; no two
// double quotes side by side; and exactly `value` when it holds neither.
inline bool carriedAs(std::string_view value, std::string_view stored) {
    std::string kept;
    for (const char c : value)
        if (c != '\0') kept += c;
    if (stored.size() != kept.size() || stored.find("\"\"") != std::string_view::npos) return false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (stored[i] == kept[i]) continue;
        if (!(kept[i] == '"' && stored[i] == '\'' && i > 0 && kept[i - 1] == '"')) return false;
    }
    return kept.find("\"\"") != std::string::npos || stored == kept;
}

class PoolTextProbe {
public:
    // The object type of the array elements, read from a file at `typesPath` (once per
    // process, before the first probe).
    static void readTypes(const std::string& typesPath) {
        static const bool ready = [&] {
            std::ofstream(typesPath, std::ios::trunc) << "PoolTextItem = { string v; string w; };\n";
            setenv("FT_OBJECTS_FILE", typesPath.c_str(), 1);
            FeedObject::init();
            return true;
        }();
        (void)ready;
    }

    PoolTextProbe() {
        m_pool = new Fontis("Fontis");
        for (const char* path :
             {"string:x", "string:pwn", "string:cmd", "node:s/string:a", "node:s/string:b", "PoolTextItem[2]:arr",
              "string:list", "PoolTextItem:obj", "DataHashTable:tbl:PoolTextItem"})
            m_pool->getField(path, 0, 1);
        m_pool->getField("list", 0, 0)->setSize(3);
        static_cast<DataHashTable*>(m_pool->getField("tbl", 0, 0))->newObject("k");
    }
    ~PoolTextProbe() {
        m_pool->deleteChildren();
        delete m_pool;
    }
    PoolTextProbe(const PoolTextProbe&) = delete;
    PoolTextProbe& operator=(const PoolTextProbe&) = delete;

    // What went wrong with `value` in the first statement shape that fails; empty when
    // every shape sets its fields and nothing else.
    std::string check(std::string_view value) {
        std::string q;
        fontis::appendQuotedValue(q, value);
        std::string field;
        fontis::appendAssignment(field, "x", value);
        std::string member;
        fontis::appendAssignment(member, "a", value);
        // The value alone on a node: the whole statement is that path and that value.
        const auto onNode = [&](std::string_view path) {
            std::string text;
            fontis::appendAssignment(text, path, value);
            return text;
        };
        const struct Shape {
            std::string text;
            std::vector<std::string> sets;  // "path" or "list#i"
        } shapes[] = {
            {field, {"x"}},
            {"s={" + member + "}", {"s/a"}},
            {"arr={{v=" + q + "},{v=" + q + ";w=" + q + "}};", {"arr[0]/v", "arr[1]/v", "arr[1]/w"}},
            {"list[0-1]=" + q + "," + q + ";", {"list#0", "list#1"}},
            {onNode("s"), {}},
            {onNode("s[0]"), {}},
            {onNode("obj"), {}},
            {onNode("arr"), {}},
            {onNode("arr[0-1]"), {}},
            {onNode("tbl[k]"), {}},
            {"arr={" + q + "," + q + "};", {}},
            {"tbl[k]={" + q + "};", {}},
        };
        for (const Shape& shape : shapes) {
            reset();
            m_pool->parseCommand(shape.text.c_str(), 0);
            for (const Probe& p : kProbes) {
                const bool named = std::find(shape.sets.begin(), shape.sets.end(), p.name) != shape.sets.end();
                const std::string got = read(p);
                if (named ? !carriedAs(value, got) : got != kUntouched)
                    return "statement " + shape.text + " left " + p.name + " = " + got;
            }
        }
        return {};
    }

private:
    struct Probe {
        const char* name;
        const char* path;
        int element;
    };
    static constexpr const char* kUntouched = "-";
    static constexpr Probe kProbes[] = {
        {"x", "x", 0},
        {"pwn", "pwn", 0},
        {"cmd", "cmd", 0},
        {"s/a", "s/a", 0},
        {"s/b", "s/b", 0},
        {"arr[0]/v", "arr[0]/v", 0},
        {"arr[0]/w", "arr[0]/w", 0},
        {"arr[1]/v", "arr[1]/v", 0},
        {"arr[1]/w", "arr[1]/w", 0},
        {"list#0", "list", 0},
        {"list#1", "list", 1},
        {"list#2", "list", 2},
        {"obj/v", "obj/v", 0},
        {"obj/w", "obj/w", 0},
        {"tbl[k]/v", "tbl[k]/v", 0},
        {"tbl[k]/w", "tbl[k]/w", 0},
    };

    void reset() {
        for (const Probe& p : kProbes)
            if (DataField* f = m_pool->getField(p.path, 0, 0)) f->setData(kUntouched, p.element);
    }
    std::string read(const Probe& p) {
        DataField* f = m_pool->getField(p.path, 0, 0);
        const std::string* v = f ? f->getData(p.element) : nullptr;
        return v ? *v : "<missing>";
    }

    Fontis* m_pool = nullptr;
};

}  // namespace test_support
