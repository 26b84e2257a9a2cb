/*
 * Builds the quoted form with fontis::shownText at 80 bytes; a null name shows as empty quotes.
 */
#include "text/QuotedName.h"

#include "fontisbase/ShownText.h"

namespace fontis_text {

std::string quotedName(const char* name) { return "\"" + fontis::shownText(name ? name : "", 80) + "\""; }

}  // namespace fontis_text
