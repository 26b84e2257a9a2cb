#pragma once
// The object types Point and Team in ./types.ft, named by FT_OBJECTS_FILE as
// the program starts: the definitions must exist before the modules register
// their type lists.

#include <cstdio>
#include <cstdlib>

inline const bool kPointTeamTypesWritten = [] {
    FILE* f = std::fopen("types.ft", "w");
    std::fputs("Point = { string x=0; string y=0; };\nTeam = { string name; string score=0; };\n", f);
    std::fclose(f);
    ::setenv("FT_OBJECTS_FILE", "types.ft", 1);
    return true;
}();
