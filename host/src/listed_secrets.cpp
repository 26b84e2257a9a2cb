/*
 * Builds the printed forms of parameter values and host commands using the fontisbase secret
 * policy. Values that are not text pass through unchanged, and text values go through shownValue.
 * For a command on a member with a secret name, a non-empty answer becomes the hidden marker, and
 * each copy of its arguments inside the failure reason is replaced before hideSecrets runs over
 * the reason.
 */
#include "listed_secrets.h"

#include <algorithm>

#include "fontisbase/SecretPolicy.h"

namespace kestra::host {

std::string listed_param_value(std::string_view name, std::string_view value, bool text) {
    if (!text) return std::string(value);
    return fontis::shownValue(name, value);
}

ListedCommand listed_command(std::string_view text, std::string_view member, std::string_view args,
                             std::string_view answer, std::string_view reason) {
    ListedCommand shown;
    const bool secretMember = fontis::isSecretName(member);
    shown.text = fontis::shownCommandText(text, member, args);
    shown.answer = secretMember && !answer.empty() ? std::string(fontis::kHiddenSecret) : fontis::hideSecrets(answer);
    // Each later search starts past the marker just inserted, so a marker that itself contains
    // args cannot be matched again and loop forever. Example: reason "bad abc, abc" with args
    // "abc" has both copies replaced.
    std::string why(reason);
    // A reason may quote the value it refused.
    if (secretMember && !args.empty())
        for (size_t at = why.find(args); at != std::string::npos;
             at = why.find(args, at + fontis::kHiddenSecret.size()))
            why.replace(at, args.size(), fontis::kHiddenSecret);
    shown.reason = fontis::hideSecrets(why);
    return shown;
}

}  // namespace kestra::host
