#pragma once
// The settings of "./Fontis.ini". The library keeps one process-wide copy in
// the statics of IDataHandlerImpl; this type only parses.

#include <string>

struct FontisConfig {
    static constexpr std::size_t kIniLineBuffer = 512;    // a longer line is read in pieces
    static constexpr std::size_t kFolderMax = 511;        // the configuration folder list
    static constexpr std::size_t kObjectFolderMax = 199;  // the object definition folder list

    int multiFontis = 0;
    int nofExtraTypes = 0;
    std::string configurationFolder = ".";
    bool refreshAlways = true;
    bool checkMaterialIfExists = true;
    bool checkImageIfExists = true;

    // Applies one line of the file. Keys match at the very start of the line,
    // case-blind, over the key's own length; '#' starts a comment; lines
    // without '=' are ignored. True when a key took the line.
    bool applyLine(const char* line);

    // Reads a configuration file; false (nothing changed) when it cannot be opened.
    bool readFile(const char* path);

    // The object definition folder list derived from the configuration folder.
    std::string objectFolder() const { return configurationFolder.substr(0, kObjectFolderMax); }
};
