/*
 * Builds the row paths of a keyed-table answer. Each key the pool's path rule rejects is counted,
 * and the first such key is kept for the read's notice. notice and addNotice turn those counts
 * into user text.
 */
#include "common/TableKeys.h"

#include "fontis/Limits.h"
#include "fontis_shared/PoolText.h"
#include "fontisbase/SecretPolicy.h"

namespace feedreader {

bool TableKeys::appendRowPath(std::string& out, std::string_view table, std::string_view key) {
    // appendKeyedPath decides whether the key fits, and a key that fits is never counted.
    if (fontis::appendKeyedPath(out, table, key)) return true;
    // Cut before its secrets are hidden, a secret the cut ends too.
    if (m_leftOutCount++ == 0) m_first = fontis::hiddenFirst(key, 80);
    if (m_leftOut) m_leftOut(key);
    return false;
}

std::string TableKeys::notice(std::string_view row) const {
    // With nothing left out the notice is empty, so addNotice adds nothing.
    if (m_leftOutCount == 0) return {};
    const std::string what =
        one() ? "1 " + std::string(row) + " has a key no statement can carry (\"" + m_first + "\") and is not written"
              : std::to_string(m_leftOutCount) + " " + std::string(row) +
                    "s have keys no statement can carry and are not written (the first: \"" + m_first + "\")";
    return what +
           ": a key is not blank, holds no control character and none of \" ; = , { } [ ] / :, and the table's path "
           "with it "
           "is at most " +
           std::to_string(fontis::kMaxPathLength) + " bytes";
}

void addNotice(std::string& notice, const std::string& more) {
    // For example, "" plus "A" gives "A", and adding "B" after that gives "A. B".
    if (more.empty()) return;
    // The notice gets its full stop when it is said.
    notice += notice.empty() ? more : ". " + more;
}

}  // namespace feedreader
