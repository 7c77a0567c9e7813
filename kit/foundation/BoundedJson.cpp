#include "foundation/BoundedJson.h"

#include <utility>
#include <vector>

namespace {

// Counts brackets outside strings. Up to the first syntax error this follows the parser's own
// nesting exactly; past it the parser reads nothing, so what comes after cannot matter.
bool textNestsWithinBound(std::string_view text)
{
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > kJsonNestingBound)
                return false;
            break;
        case ']':
        case '}':
            // A closing bracket without an opening one: the parser stops here.
            if (depth == 0)
                return true;
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

}

nlohmann::json parseBoundedJson(std::string_view text, bool* tooDeep)
{
    const bool within = textNestsWithinBound(text);
    if (tooDeep)
        *tooDeep = !within;
    if (!within)
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

bool jsonNestsWithinBound(const nlohmann::json& value)
{
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending { { &value, 0 } };
    while (!pending.empty()) {
        auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured())
            continue;
        if (depth + 1 > kJsonNestingBound)
            return false;
        for (const auto& element : *current)
            pending.emplace_back(&element, depth + 1);
    }
    return true;
}
