/*
 * Checks the names an answer will carry before any is written. TGT_MODE 4 needs none, TGT_MODE 2
 * may leave TABLE empty, and in every other case TABLE and the record-count name must both pass
 * isPoolPathName; a failure fills error with the offending value.
 */
#include "AnswerTarget.h"

#include "fontis_shared/PoolText.h"

namespace feedreader {

std::string recordCountName(const ReaderOptions& o) { return o.VARSPREFIX + "READER_NUM_RECORDS"; }

bool answerTargetUsable(const ReaderOptions& o, std::string& error) {
    if (o.TGT_MODE == 4) return true;
    // A structure without TABLE is named by each row's key.
    const bool tableOptional = o.TGT_MODE == 2 && o.TABLE.empty();
    if (!tableOptional && !fontis::isPoolPathName(o.TABLE)) {
        error = "Invalid table name \"" + o.TABLE + "\".\n";
        return false;
    }
    if (!fontis::isPoolPathName(recordCountName(o))) {
        error = "Invalid return variables prefix \"" + o.VARSPREFIX + "\".\n";
        return false;
    }
    return true;
}

}  // namespace feedreader
