#pragma once
// The object types Point and Team in ./types.ft, named by FT_OBJECTS_FILE as
// the program starts: the definitions must exist before the modules register
// their type lists.

#include "test_support/types_file.h"

inline const bool kPointTeamTypesWritten = test_support::writeTypesFile(
    "types.ft", "Point = { string x=0; string y=0; };\nTeam = { string name; string score=0; };\n");
