/*
 * Keeps every value handed to the screen in `values`, a repeated key replacing the earlier value,
 * and reads values back by their type; its storyboard definition registers the class as the scene
 * "OrderEntry".
 */
#include "StandInOrderList.h"

bool StandInOrderList::setValueForKey(const std::string& key, const std::any& value)
{
    values[key] = value;
    return true;
}

std::optional<NSNumber> StandInOrderList::number(const std::string& key) const
{
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    // The pointer form of any_cast gives null when the stored type differs, so a value of another
    // type reads as absent instead of throwing.
    if (auto* value = std::any_cast<NSNumber>(&it->second))
        return *value;
    return std::nullopt;
}

std::optional<std::string> StandInOrderList::text(const std::string& key) const
{
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    if (auto* value = std::any_cast<std::string>(&it->second))
        return *value;
    return std::nullopt;
}

void defineStandInOrderListStoryboard(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<StandInOrderList>("OrderEntry");
}
