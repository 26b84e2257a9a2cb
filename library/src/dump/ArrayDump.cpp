/*
 * Writes arrays and keyed tables in the library's text dump form, and arrays in XML. An array
 * writes name[from-to]={ and then each chosen element object, dumped without its name. A table
 * writes name[keys]={ with the objects of the given keys, or of all keys. Both close with };.
 */
#include <ostream>
#include <string>
#include <vector>

#include "dump/DumpRange.h"
#include "dump/DumpText.h"
#include "dump/TableDump.h"
#include "fontis/DataHashTable.h"
#include "fontis/FeedObject.h"
#include "fontis/TextHelpers.h"

using fontis_dump::shown;

void FeedArray::dump(std::ostream& stream, int from, int to, int withName) {
    const int n = getSize();
    fontis_dump::normaliseRange(n, from, to);
    if (withName) {
        indent(stream);
        stream << shown(getName());
        // With fewer than two elements no range is shown; with five elements and from -1, the
        // header is [0-4]=.
        if (n < 2) {
            stream << '=';
        } else {
            stream << '[' << from;
            if (to != from) stream << '-' << to;
            stream << "]=";
        }
    }
    stream << "{\n";
    if (n > 0) {
        incrIndent();
        int first, last;
        // The span is clamped to the last element, so a range past the end writes that element
        // only.
        fontis_dump::writtenSpan(n, from, to, first, last);
        for (int i = first; i <= last; ++i) {
            getObject(i)->dump(stream, -1, -1, 0);
            stream << (i < last ? ",\n" : "\n");
        }
        decrIndent();
    }
    indent(stream);
    stream << "};\n";
    stream.flush();
}

void FeedArray::dumpXML(std::ostream& stream) {
    indent(stream);
    const char* type = getObjectTypeName();
    // Names and type go out as stored, without the console escaping used by the text dump.
    stream << '<' << getName() << " type=\"" << (type ? type : "") << "\">\n";
    incrIndent();
    for (int i = 0; i < getSize(); ++i) {
        getObject(i)->dumpXML(stream);
        stream << '\n';
    }
    decrIndent();
    indent(stream);
    stream << "</" << getName() << ">\n";
}

void fontis_dump::writeTable(DataHashTable& table, std::ostream& stream, const char* keysText,
                             const std::string& name) {
    std::vector<std::string> keys;
    if (keysText) {
        // Keys are the comma-separated texts after leading white space and before an optional
        // closing ']'. They are kept untrimmed, so "a, b" asks for "a" and " b".
        std::string text = skipBlanks(keysText);
        if (!text.empty() && text.back() == ']') text.pop_back();
        size_t start = 0;
        while (true) {
            const size_t comma = text.find(',', start);
            keys.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else {
        // An empty table with no key list writes nothing at all.
        if (table.getNumKeys() == 0) return;
        for (int i = 0; i < table.getNumKeys(); ++i) keys.emplace_back(table.getObjectKey(i));
    }
    std::vector<std::pair<const std::string*, FeedObject*>> found;
    for (const std::string& k : keys)
        if (FeedObject* o = table.getObject(k.c_str())) found.emplace_back(&k, o);

    DataBaseType::indent(stream);
    stream << shown(name) << '[';
    for (size_t i = 0; i < found.size(); ++i) stream << (i ? "," : "") << shown(*found[i].first);
    stream << "]={\n";
    DataBaseType::incrIndent();
    // Separators only between objects actually written.
    for (size_t i = 0; i < found.size(); ++i) {
        if (i) stream << ",\n";
        found[i].second->dump(stream, -1, -1, 0);
    }
    stream << '\n';
    DataBaseType::decrIndent();
    DataBaseType::indent(stream);
    stream << "};\n";
    stream.flush();
}

void DataHashTable::dumpKeys(std::ostream& stream, const char* keys, int) {
    fontis_dump::writeTable(*this, stream, keys, getName());
}

// The range arguments are ignored, so a table dumps every key.
void DataHashTable::dump(std::ostream& stream, int, int, int) { dumpKeys(stream, nullptr, 1); }
