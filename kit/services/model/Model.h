#pragma once
// The base of every JSON-mappable model. A model class declares its properties once, in its
// own .cpp; the layer fills them from JSON (JsonAdapter) or from a dictionary of property
// values, archives them (NSKeyedArchiver), compares and describes them.
//
//   class QvThing : public QvModelBase {
//       MAPPED_MODEL(QvThing, QvModelBase)
//       static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();   // absent: inherited
//       ...getters...
//   private:
//       std::optional<std::string> m_name;
//   };
//
//   MAPPED_MODEL_IMPLEMENTATION(QvThing)
//   void QvThing::declareProperties(ModelPropertyList& properties)
//   {
//       properties.add("name", &QvThing::m_name);
//   }

#include "foundation/NSError.h"
#include "foundation/NSObject.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

class MappedModelClass;
class ModelPropertyList;

// A key table: property name -> JSON key path, steps separated by dots ("body.orderList.list").
using KeyPaths = std::map<std::string, std::string>;

class Model : public NSObject {
public:
    virtual const MappedModelClass& classObject() const = 0;

    // Sets each property that the dictionary names (property name -> value). Values follow the
    // JSON rules, and decimal text also fills number, boolean and integer properties (a
    // database row read as text). Null and unknown keys are skipped. A value that is not an
    // object changes nothing and gives false with an error.
    bool initWithDictionary(const nlohmann::json& dictionary, NSErrorPtr* error = nullptr);

    // Every property by name, bases first; absent values are null. A nested model appears as
    // its own dictionary with "$class" naming its class.
    nlohmann::json dictionaryValue() const;
    // One property's value as in dictionaryValue(); null for an unknown key.
    nlohmann::json valueForKey(const std::string& key) const;

    // Same class and equal property values.
    bool isEqual(const Model& other) const;

    // "<ClassName> {...}" with the properties in declaration order. Deterministic (no
    // addresses), for the log.
    std::string description() const;

protected:
    Model() = default;
};

// First line of a model class's body: its class object, its name and its property list, and
// the aliases Superclass and Self. Leaves the class in public access.
#define MAPPED_MODEL(Class, Super)                                                    \
public:                                                                            \
    using Superclass = Super;                                                      \
    /* The class itself, for class operations that must ask their receiver. */    \
    using Self = Class;                                                            \
    static const MappedModelClass& modelClass();                                      \
    const MappedModelClass& classObject() const override { return modelClass(); }     \
    std::string className() const override { return #Class; }                      \
    static void declareProperties(ModelPropertyList& properties);                    \
                                                                                   \
public:

// In the model's .cpp, once: the class object, made on first use, registered by name so that
// archives can name it.
#define MAPPED_MODEL_IMPLEMENTATION(Class)                                            \
    const MappedModelClass& Class::modelClass()                                       \
    {                                                                              \
        static const MappedModelClass& cls = MappedModelClass::make<Class>(#Class);      \
        return cls;                                                                \
    }                                                                              \
    static const ModelClassRegistrar Class##ModelClassRegistrar(#Class, &Class::modelClass);
