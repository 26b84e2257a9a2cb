/*
 * Finds a target container and sends it a set-value request through the host's function
 * dispatcher, as a single name||||value text.
 */
#include <cstdint>
#include <string>

#include "fontis_shared/StructureMessages.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/function.h"

namespace fontis {

namespace {

constexpr std::uint64_t kSetValueCode = KESTRA_CODE('S', 'V', 'A', 'L');
constexpr int kRemote = 3;

}  // namespace

kestra_id objectContainer(kestra_id container, int which, const char* remote) {
    // A which of 3 finds a remote container by its name. Otherwise the loop calls level_up_2
    // which+1 times, so a which of 0 steps up once, and any failed step gives KESTRA_NO_ID.
    if (which == kRemote) return CONTAINER(remote).id();
    CONTAINER c(container);
    for (int up = 0; up <= which && c.valid(); ++up)
        if (!c.level_up_2()) return KESTRA_NO_ID;
    return c.valid() ? c.id() : KESTRA_NO_ID;
}

bool sendSetValue(kestra_id target, const std::string& name, const std::string& value) {
    CONTAINER container(target);
    if (!container.valid()) return false;
    FUNCTION receiver;
    container.get_function(receiver, "FeedObject");
    // A FeedObject receiver is tried first and FeedStructure second; true means only that a
    // receiver was found, because the reply is never read.
    if (!receiver.valid()) container.get_function(receiver, "FeedStructure");
    if (!receiver.valid()) return false;
    const std::string message = name + "||||" + value;
    std::uint64_t reply = 0;
    receiver.dispatcher(kSetValueCode, reinterpret_cast<std::uint64_t>(message.c_str()), &reply);
    return true;
}

}  // namespace fontis
