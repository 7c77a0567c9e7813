/*
 * Model's shared behaviour, all routed through its class object: filling from a dictionary,
 * reading back, comparing and printing.
 */
#include "services/model/Model.h"

#include "services/model/MappedModelClass.h"

bool Model::initWithDictionary(const nlohmann::json& dictionary, NSErrorPtr* error)
{
    // Rejects any non-object with ModelErrorDomain code 1; the error is written only when a
    // pointer is given.
    if (!dictionary.is_object()) {
        if (error) {
            *error = std::make_shared<NSError>(NSError { "ModelErrorDomain", 1,
                "Could not initialize " + className() + ": the values are not a dictionary",
                { { "value", dictionary.type_name() } } });
        }
        return false;
    }
    classObject().setDictionary(*this, dictionary);
    return true;
}

nlohmann::json Model::dictionaryValue() const
{
    return classObject().dictionaryValue(*this);
}

nlohmann::json Model::valueForKey(const std::string& key) const
{
    return classObject().valueForKey(*this, key);
}

bool Model::isEqual(const Model& other) const
{
    // Same class object by identity, then equal dictionary values; a subclass model never equals a
    // base-class model.
    return &classObject() == &other.classObject() && dictionaryValue() == other.dictionaryValue();
}

std::string Model::description() const
{
    auto value = classObject().descriptionValue(*this);
    // Drops "$class" since className() already heads the line; replace keeps bad UTF-8 from
    // throwing.
    value.erase("$class");
    return "<" + className() + "> " + value.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
