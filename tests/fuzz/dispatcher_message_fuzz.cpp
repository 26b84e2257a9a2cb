// FeedDispatcher's values (outside data): the code and argument of a message,
// and the number a numeric code carries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DispatcherMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const feeddispatcher::Message m = feeddispatcher::parseMessage(text);
    if (feeddispatcher::takesNumber(m.code)) (void)feeddispatcher::numberOf(m.argument);
    return m.argument.size() > size ? 1 : 0;
}
