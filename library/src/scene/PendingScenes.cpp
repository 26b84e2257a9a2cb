// Scenes waiting for their initial traversal: 100 slots, filled round-robin.
#include "fontis/kestraDataHandler.h"
#include "kestra/host_api.h"

namespace {

constexpr int kSlots = 100;
constexpr kestra_id kFree = KESTRA_NO_ID;

struct PendingScenes {
    kestra_id slots[kSlots];
    int position = -1;
    // Slots in use; while none is, every handler's per-frame question is
    // answered without asking the host anything.
    int used = 0;
    PendingScenes() {
        for (kestra_id& s : slots) s = kFree;
    }
    void recount() {
        used = 0;
        for (kestra_id id : slots) used += id != kFree ? 1 : 0;
    }
};

PendingScenes& table() {
    static PendingScenes t;
    return t;
}

bool validScene(kestra_id s) { return s != KESTRA_NO_ID && _api__object_valid(s); }

}  // namespace

void kestraDataHandler::setInitFT(int waiting) {
    const kestra_id s = _api__get_sceneid_local();
    if (!validScene(s)) return;
    PendingScenes& t = table();
    if (waiting) {
        for (kestra_id id : t.slots)
            if (id == s) return;
        if (t.position >= 0 && t.slots[t.position] == kFree) {
            t.slots[t.position] = s;
        } else {
            // When full, the slot after the last one used is reused.
            t.position = (t.position + 1) % kSlots;
            t.slots[t.position] = s;
        }
    } else {
        for (kestra_id& id : t.slots)
            if (id == s) id = kFree;
    }
    t.recount();
}

int kestraDataHandler::getInitFT() {
    if (table().used == 0) return 0;
    const kestra_id s = _api__get_sceneid_local();
    // An invalid scene is never waiting (it would match a free slot).
    if (!validScene(s)) return 0;
    for (kestra_id id : table().slots)
        if (id == s) return 1;
    return 0;
}
