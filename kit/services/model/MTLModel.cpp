/*
 * Gives a model its dictionary form, lookup, equality and printout by passing itself to its class
 * object, which holds the property table.
 */
#include "services/model/MTLModel.h"

#include "services/model/MTLModelClass.h"

bool MTLModel::initWithDictionary(const nlohmann::json& dictionary, NSErrorPtr* error)
{
    // Anything but an object is refused with code 1 and no property is touched.
    if (!dictionary.is_object()) {
        if (error) {
            *error = std::make_shared<NSError>(NSError { "MTLModelErrorDomain", 1,
                "Could not initialize " + className() + ": the values are not a dictionary",
                { { "value", dictionary.type_name() } } });
        }
        return false;
    }
    classObject().setDictionary(*this, dictionary);
    return true;
}

nlohmann::json MTLModel::dictionaryValue() const
{
    return classObject().dictionaryValue(*this);
}

nlohmann::json MTLModel::valueForKey(const std::string& key) const
{
    return classObject().valueForKey(*this, key);
}

bool MTLModel::isEqual(const MTLModel& other) const
{
    // Models of different classes are never equal, even with the same values.
    return &classObject() == &other.classObject() && dictionaryValue() == other.dictionaryValue();
}

std::string MTLModel::description() const
{
    auto value = classObject().descriptionValue(*this);
    // The class name already starts the line, so "$class" is removed; invalid UTF-8 is replaced
    // rather than throwing.
    value.erase("$class");
    return "<" + className() + "> " + value.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
