#include "fontisbase/ConnectionStringItems.h"

#include <algorithm>

namespace fontis {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::size_t skipBlanks(std::string_view s, std::size_t i, std::size_t end) {
    while (i < end && isBlank(s[i])) ++i;
    return i;
}

std::size_t trimEnd(std::string_view s, std::size_t begin, std::size_t end) {
    while (end > begin && isBlank(s[end - 1])) --end;
    return end;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The key of [begin, eq), blanks around it left out.
std::string keyOf(std::string_view s, std::size_t begin, std::size_t eq) {
    begin = skipBlanks(s, begin, eq);
    return std::string(s.substr(begin, trimEnd(s, begin, eq) - begin));
}

// Reads the value that starts at `v` and may run up to `end`: a quoted one
// (braces or double quotes, the closer doubled standing for itself) or a
// plain one up to `stop` (a separator) or `end`. Fills the value's fields of
// `item` and returns where the value's text ends (the separator or `end`).
std::size_t readOdbcValue(std::string_view s, std::size_t v, std::size_t end, ConnectionItem& item) {
    v = skipBlanks(s, v, end);
    item.valueBegin = v;
    if (v < end && (s[v] == '{' || s[v] == '"')) {
        const char close = s[v] == '{' ? '}' : '"';
        item.quoted = true;
        std::size_t k = v + 1;
        for (; k < end; ++k) {
            if (s[k] != close) {
                item.value += s[k];
            } else if (k + 1 < end && s[k + 1] == close) {
                item.value += close;
                ++k;
            } else {
                break;
            }
        }
        item.contentEnd = k;
        // Text between the closer and the separator belongs to this value.
        std::size_t stop = k < end ? s.find(';', k + 1) : std::string_view::npos;
        if (stop == std::string_view::npos || stop > end) stop = end;
        item.valueEnd = trimEnd(s, v, stop);
        return stop;
    }
    std::size_t stop = s.find(';', v);
    if (stop == std::string_view::npos || stop > end) stop = end;
    item.valueEnd = trimEnd(s, v, stop);
    item.contentEnd = item.valueEnd;
    item.value = std::string(s.substr(v, item.valueEnd - v));
    return stop;
}

}  // namespace

bool isConnectionKey(std::string_view key) {
    if (key.empty() || isBlank(key.front()) || isBlank(key.back())) return false;
    for (char c : key) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '_' && c != '-' && c != '.' && c != ' ') return false;
    }
    return true;
}

namespace {

constexpr std::size_t kUnclear = std::string_view::npos;

// Reads the value of the item whose '=' is at `eq` (the next ';' after the
// key at `semicolon`, or the end): fills the value's fields of `item` and
// returns where the item ends (its separator or the end), or kUnclear.
using ValueReader = std::size_t (*)(std::string_view s, std::size_t eq, std::size_t semicolon, ConnectionItem& item);

std::size_t odbcValueAt(std::string_view s, std::size_t eq, std::size_t, ConnectionItem& item) {
    return readOdbcValue(s, eq + 1, s.size(), item);
}

std::size_t valueUpToSemicolon(std::string_view s, std::size_t eq, std::size_t semicolon, ConnectionItem& item) {
    return readOdbcValue(s.substr(0, semicolon), eq + 1, semicolon, item);
}

// The PostgreSQL driver's value: braced only when '{' follows the '=' at
// once, and then read as the ODBC reading reads braces; else as written.
std::size_t postgresValue(std::string_view s, std::size_t eq, std::size_t semicolon, ConnectionItem& item) {
    item.valueBegin = eq + 1;
    if (eq + 1 >= s.size() || s[eq + 1] != '{') {
        item.valueEnd = item.contentEnd = semicolon;
        item.value = std::string(s.substr(eq + 1, semicolon - eq - 1));
        return semicolon;
    }
    const std::size_t stop = readOdbcValue(s, eq + 1, s.size(), item);
    // Closed by a '}' that is not doubled, with nothing after it but blanks.
    if (item.contentEnd >= s.size() || skipBlanks(s, item.contentEnd + 1, stop) != stop) return kUnclear;
    item.valueEnd = item.contentEnd + 1;
    return stop;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Items "key=value" separated by ';', each value read by `readValue` and
// handed to `visit`; false when a value cannot be read for sure (the items
// before it were handed over already).
bool readItems(std::string_view s, ValueReader readValue, const ItemVisitor& visit) {
    std::size_t i = 0;
    // The next '=' is looked for again only once the reading has passed it:
    // a long stretch of ';' before one is read once.
    std::size_t eq = s.find('=');
    while (i < s.size()) {
        if (eq != std::string_view::npos && eq < i) eq = s.find('=', i);
        if (eq == std::string_view::npos) break;
        const std::size_t semicolon = std::min(s.find(';', i), s.size());
        if (semicolon < eq) {  // a stretch without '='
            i = semicolon + 1;
            continue;
        }
        ConnectionItem item;
        item.itemBegin = skipBlanks(s, i, eq);
        item.key = keyOf(s, i, eq);
        item.itemEnd = readValue(s, eq, semicolon, item);
        if (item.itemEnd == kUnclear) return false;
        i = item.itemEnd + 1;
        visit(item);
    }
    return true;
}

std::vector<ConnectionItem> collected(void (*reading)(std::string_view, const ItemVisitor&), std::string_view s) {
    std::vector<ConnectionItem> items;
    reading(s, [&items](const ConnectionItem& item) { items.push_back(item); });
    return items;
}

}  // namespace

void visitOdbcItems(std::string_view s, const ItemVisitor& visit) { readItems(s, odbcValueAt, visit); }

void visitItemsAtEverySemicolon(std::string_view s, const ItemVisitor& visit) {
    readItems(s, valueUpToSemicolon, visit);
}

std::vector<ConnectionItem> odbcItems(std::string_view s) { return collected(visitOdbcItems, s); }

std::vector<ConnectionItem> itemsAtEverySemicolon(std::string_view s) {
    return collected(visitItemsAtEverySemicolon, s);
}

std::vector<ConnectionItem> postgresItems(std::string_view s, bool& unclear) {
    std::vector<ConnectionItem> items;
    unclear = !readItems(s, postgresValue, [&items](const ConnectionItem& item) { items.push_back(item); });
    if (unclear) items.clear();
    return items;
}

void visitOptionItems(std::string_view s, const ItemVisitor& visit) {
    std::size_t i = 0;
    while (i < s.size()) {
        i = skipBlanks(s, i, s.size());
        if (i >= s.size()) break;
        const std::size_t keyBegin = i;
        while (i < s.size() && !isBlank(s[i]) && s[i] != '=') ++i;
        const std::size_t keyEnd = i;
        i = skipBlanks(s, i, s.size());
        if (i >= s.size() || s[i] != '=') continue;  // a word without '=': no item
        ConnectionItem item;
        item.itemBegin = keyBegin;
        item.key = std::string(s.substr(keyBegin, keyEnd - keyBegin));
        i = skipBlanks(s, i + 1, s.size());
        item.valueBegin = i;
        if (i < s.size() && s[i] == '\'') {
            item.quoted = true;
            ++i;
            while (i < s.size() && s[i] != '\'') {
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                item.value += s[i++];
            }
            item.contentEnd = i;
            // Text after the closing quote up to the next blank belongs to
            // this value as written.
            while (i < s.size() && !isBlank(s[i])) ++i;
        } else {
            while (i < s.size() && !isBlank(s[i])) {
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                item.value += s[i++];
            }
            item.contentEnd = i;
        }
        item.valueEnd = item.itemEnd = i;
        visit(item);
    }
}

std::vector<ConnectionItem> optionItems(std::string_view s) { return collected(visitOptionItems, s); }

DecodedValue percentDecoded(std::string_view value) {
    DecodedValue out;
    for (std::size_t i = 0; i < value.size();) {
        out.from.push_back(i);
        if (value[i] == '+') {
            out.text += ' ';
            ++i;
        } else if (value[i] == '%' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 &&
                   hexDigit(value[i + 2]) >= 0 && (value[i + 1] != '0' || value[i + 2] != '0')) {
            out.text += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            i += 3;
        } else {
            if (value[i] == '%') out.exact = false;
            out.text += value[i++];
        }
    }
    out.from.push_back(value.size());
    return out;
}

std::string odbcValue(std::string_view text, std::string_view key) {
    for (const ConnectionItem& item : odbcItems(text)) {
        if (item.key.size() != key.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < key.size(); ++i) same = lowerAscii(item.key[i]) == lowerAscii(key[i]);
        if (same) return item.value;
    }
    return {};
}

}  // namespace fontis
