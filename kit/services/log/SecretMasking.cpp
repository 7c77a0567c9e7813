#include "services/log/SecretMasking.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace {

bool holdsWordIgnoringCase(const std::string& text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t start = 0; start + word.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < word.size() && std::tolower(static_cast<unsigned char>(text[start + i])) == word[i])
            ++i;
        if (i == word.size())
            return true;
    }
    return false;
}

// Null and empty text hold no secret, and show that none was there.
bool isMaskableValue(const nlohmann::json& value)
{
    if (value.is_null())
        return false;
    return !(value.is_string() && value.get_ref<const std::string&>().empty());
}

} // namespace

bool isSecretLogKey(const std::string& key)
{
    return holdsWordIgnoringCase(key, "token") || holdsWordIgnoringCase(key, "password");
}

nlohmann::json jsonWithSecretsMasked(const nlohmann::json& value)
{
    // The copy is made once and masked in place, walked with a stack of our own (a reply's depth
    // is bounded where it is read, but the log need not rely on it).
    nlohmann::json copy = value;
    std::vector<nlohmann::json*> pending { &copy };
    while (!pending.empty()) {
        nlohmann::json* node = pending.back();
        pending.pop_back();
        if (node->is_array()) {
            for (auto& element : *node) {
                if (element.is_structured())
                    pending.push_back(&element);
            }
        } else if (node->is_object()) {
            for (auto it = node->begin(); it != node->end(); ++it) {
                if (isSecretLogKey(it.key())) {
                    if (isMaskableValue(*it))
                        *it = kMaskedSecretText;
                } else if (it->is_structured()) {
                    pending.push_back(&it.value());
                }
            }
        }
    }
    return copy;
}

std::string maskedSecret(const std::optional<std::string>& secret)
{
    if (!secret)
        return "(null)";
    return isMaskableValue(*secret) ? std::string(kMaskedSecretText) : std::string();
}
