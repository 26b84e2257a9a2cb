/*
 * Two constant texts for the range plug-ins: a help text that explains the range syntax, and the
 * starting text of the "ranges" parameter.
 */
#pragma once
// The range description texts the range plug-ins register: the information
// text and the initial "ranges" text.

namespace fontis {

// Explains the form "( left, right ] = value;", where a square bracket includes the edge and a
// round one excludes it.
inline constexpr const char* kRangeInfoText =
    "This plugin is calculating the result field according\n"
    "to the belonging of the input field to a set of ranges.\n"
    "\n"
    "A defintion of a range is something like\n"
    "\n"
    "      ( left, right ] = value;\n"
    "\n"
    "where left and right are are numbers, (integer or real)\n"
    "defining the range, and value is the result string.\n"
    "\n"
    "Note that square brackts [ and ] mean the edge value is also \n"
    "part of the range, while round brackets mean the opposite.\n"
    "\n"
    "The definition of each range should end with ;\n"
    "\n"
    "Lines starting with a # sign are considered as a comment line.\n";

// Each line begins with '#', which the information text calls a comment, so the default text
// defines no range.
inline constexpr const char* kDefaultRanges =
    "#A range description will be something like\n"
    "#     ( 0, 100 ) = BlaBla;\n"
    "#For more details press the plugin i button.\n";

}  // namespace fontis
