#pragma once
// The class object of a model class: its name, superclass, declared properties and class
// operations. It maps JSON to a new model through the class's key table, resolved once (paths
// split, transformers made) on first use and then only read, so any thread may map.

#include "services/model/Model.h"
#include "services/model/ModelProperty.h"
#include "services/model/ModelClass.h"

#include "foundation/NSError.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class MappedModelClass final : public ModelClass {
public:
    using Factory = std::shared_ptr<Model> (*)();
    using KeyPathsFunction = std::optional<KeyPaths> (*)(const MappedModelClass& receiver);
    using BaseKeyPathsFunction = KeyPaths (*)();
    using DeclareFunction = void (*)(ModelPropertyList&);

    // Made once per class by MAPPED_MODEL_IMPLEMENTATION and kept for the whole process.
    template<typename T>
    static const MappedModelClass& make(std::string name)
    {
        static_assert(std::is_base_of_v<typename T::Superclass, T>, "MAPPED_MODEL names a superclass that T does not derive from");
        const MappedModelClass* superclass = nullptr;
        if constexpr (!std::is_same_v<typename T::Superclass, Model>)
            superclass = &T::Superclass::modelClass();
        // Name lookup finds the nearest class that declares the operation: class operations
        // are inherited as on the platform. A key table may take the class it is asked of, so
        // that one inherited from a base still sees the class being mapped.
        KeyPathsFunction keyPaths;
        if constexpr (requires(const MappedModelClass& receiver) { T::JSONKeyPathsByPropertyKey(receiver); })
            keyPaths = [](const MappedModelClass& receiver) -> std::optional<KeyPaths> { return T::JSONKeyPathsByPropertyKey(receiver); };
        else
            keyPaths = [](const MappedModelClass&) -> std::optional<KeyPaths> { return T::JSONKeyPathsByPropertyKey(); };
        BaseKeyPathsFunction baseKeyPaths = nullptr;
        if constexpr (requires { T::JSONKeyPathsByPropertyKeyBase(); })
            baseKeyPaths = [] { return KeyPaths(T::JSONKeyPathsByPropertyKeyBase()); };
        return *new MappedModelClass(std::move(name), superclass,
            [] { return std::shared_ptr<Model>(std::make_shared<T>()); },
            keyPaths, baseKeyPaths, &T::declareProperties);
    }

    const std::string& name() const override { return m_name; }
    // A new model from a JSON object; nullptr for any other value. Never throws.
    std::shared_ptr<Model> modelFromJSON(const nlohmann::json& json) const override;

    const MappedModelClass* superclass() const { return m_superclass; }
    bool isSubclassOfClass(const MappedModelClass& other) const;

    // A new model with every property at its initial value.
    std::shared_ptr<Model> newModel() const;
    // A new model from a dictionary of property values (see Model::initWithDictionary).
    std::shared_ptr<Model> modelWithDictionary(const nlohmann::json& dictionary, NSErrorPtr* error = nullptr) const;

    // The class operation JSONKeyPathsByPropertyKey, asked afresh of this class: absent when
    // the class has no table.
    std::optional<KeyPaths> JSONKeyPathsByPropertyKey() const { return m_keyPaths(*this); }
    // The class operation JSONKeyPathsByPropertyKeyBase (the table an extending key table
    // starts from) of this class, declared or inherited; absent when no class above has one.
    std::optional<KeyPaths> JSONKeyPathsByPropertyKeyBase() const
    {
        return m_baseKeyPaths ? std::optional<KeyPaths>(m_baseKeyPaths()) : std::nullopt;
    }
    // Every property name, bases first, in declaration order.
    std::vector<std::string> propertyKeys() const;
    // The key path a property is read from: its table entry, else its own name.
    std::optional<std::string> JSONKeyPathForPropertyKey(const std::string& key) const;

    // --- for the model base class and the property types ---
    void setDictionary(Model& model, const nlohmann::json& dictionary) const;
    nlohmann::json dictionaryValue(const Model& model) const;
    nlohmann::json valueForKey(const Model& model, const std::string& key) const;
    // dictionaryValue() with "$class": how nested models are archived.
    nlohmann::json archivedValue(const Model& model) const;
    nlohmann::ordered_json descriptionValue(const Model& model) const;
    // A model from a dictionary that may name its class under "$class": that class when it
    // is registered and a subclass of `declared`, else `declared`.
    static std::shared_ptr<Model> modelFromDictionaryValue(const MappedModelClass& declared, const nlohmann::json& value);

    // Registered classes by name (archives name their root's class).
    static const MappedModelClass* classNamed(const std::string& name);
    // Every registered class's name (the fuzz target maps a reply through each).
    static std::vector<std::string> registeredClassNames();
    static void registerClass(const std::string& name, const MappedModelClass& (*classObject)());
    // Every registered class resolves its table afresh on its next use, reporting its faults
    // again: the process reset between tests, when no thread is mapping.
    static void forgetResolutions();

private:
    struct ResolvedProperty {
        std::shared_ptr<const ModelProperty> property;
        std::string keyPath;
        std::vector<std::string> steps;
        ValueTransformerPtr transformer;
    };
    struct Resolved {
        std::vector<ResolvedProperty> properties;
        std::unordered_map<std::string, std::size_t> indexByName;
    };

    MappedModelClass(std::string name, const MappedModelClass* superclass, Factory factory,
        KeyPathsFunction keyPaths, BaseKeyPathsFunction baseKeyPaths, DeclareFunction declare);
    const Resolved& resolved() const;
    void resolve() const;

    std::string m_name;
    const MappedModelClass* m_superclass { nullptr };
    Factory m_factory { nullptr };
    KeyPathsFunction m_keyPaths { nullptr };
    BaseKeyPathsFunction m_baseKeyPaths { nullptr };
    std::vector<std::shared_ptr<const ModelProperty>> m_ownProperties;

    mutable std::mutex m_resolveMutex;
    mutable std::atomic<bool> m_isResolved { false };
    mutable Resolved m_resolved;
};

// Registers a class object by name at start-up (see MAPPED_MODEL_IMPLEMENTATION).
struct ModelClassRegistrar {
    ModelClassRegistrar(const char* name, const MappedModelClass& (*classObject)())
    {
        MappedModelClass::registerClass(name, classObject);
    }
};
