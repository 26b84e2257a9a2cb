#pragma once
// Line reading and trimming for the library's own text files (configuration,
// conversion tables, presets, case table). Results are owned strings, so no
// line length can overrun a buffer.

#include <cstdio>
#include <string>
#include <vector>

namespace fontis_text {

// Reads like fgets into a buffer of `bufferSize` bytes: at most bufferSize-1
// characters, stopping after a line feed, which is kept. A longer line comes
// back in pieces. False at end of file with nothing read.
bool readLine(std::FILE* f, std::size_t bufferSize, std::string& line);

// Leading blanks and tabs, trailing blanks, tabs, CR and LF removed.
std::string trimBlanks(const std::string& s);
// Trailing CR and LF removed.
std::string trimLineEnd(const std::string& s);
// Leading and trailing blanks, tabs, CR, LF, form feeds and vertical tabs removed.
std::string trimWhite(const std::string& s);

// The text between the first and the second ',' (or the end). False when the
// text holds no ','.
bool secondCommaField(const std::string& line, std::string& field);

// Splits at every `sep` into at most maxFields fields (the last one keeps the
// rest of the text); a separator at the very end of the text adds no field.
// Empty fields stay as empty texts.
std::vector<std::string> splitFields(const std::string& text, char sep, std::size_t maxFields);

// Splits a ';'-separated folder list; each piece trimmed with trimWhite,
// empty pieces kept.
std::vector<std::string> splitFolderList(const std::string& list);

bool startsWith(const std::string& s, const char* prefix);

// A section line of a table file ("__TABLE__,<name>", "__PLUGIN__,<name>"):
// true when the line begins with the marker, holds a ',' and is longer than the
// marker by more than two characters; name is then the trimmed text between
// the first and the second ',' (possibly empty).
bool sectionLine(const std::string& line, const char* marker, std::string& name);

// The optional version line of a table file ("__VERSION__,<version>"), which
// only the first line not skipped may be.
enum class VersionLine {
    Other,  // an ordinary line (also every line after the first)
    Read,   // the version line: its version was printed
    Ends,   // a version line without a version: reading of the file ends
};
// Call for every line not skipped; `checked` starts false and is set by the
// first call.
VersionLine checkVersionLine(const std::string& line, bool& checked);

}  // namespace fontis_text
