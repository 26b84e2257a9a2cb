/*
 * Writes a value in the text dump as name=v; for a single element, or as name[from-to]=v1,v2; for
 * several, and in XML as raw comma-separated elements.
 */
#include <ostream>

#include "dump/DumpRange.h"
#include "dump/DumpText.h"
#include "fontis/DataValue.h"

using fontis_dump::shown;

void DataValue::dump(std::ostream& stream, int from, int to, int withName) {
    const int n = getSize();
    if (n < 2) {
        if (withName) stream << shown(getName()) << '=';
        stream << shown(m_values.front()) << ';';
        stream.flush();
        return;
    }
    // With three elements and from -1, the output is x[0-2]=a,b,c;, and with from 1 and to -1 it
    // is x[1]=b;.
    fontis_dump::normaliseRange(n, from, to);
    if (withName) {
        stream << shown(getName()) << '[' << from;
        if (to != from) stream << '-' << to;
        stream << "]=";
    }
    int first, last;
    fontis_dump::writtenSpan(n, from, to, first, last);
    for (int i = first; i <= last; ++i) {
        if (i > first) stream << ',';
        stream << shown(m_values[static_cast<size_t>(i)]);
    }
    stream << ';';
    stream.flush();
}

void DataValue::dumpXML(std::ostream& stream) {
    indent(stream);
    stream << '<' << getName() << '>';
    bool first = true;
    for (const std::string& v : m_values) {
        if (!first) stream << ',';
        first = false;
        // XML values go out unescaped.
        stream << v;
    }
    stream << "</" << getName() << '>';
    stream.flush();
}
