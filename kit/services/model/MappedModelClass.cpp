/*
 * Builds, on first use, a model class's resolved table: each property with its key path (table
 * entry or own name), that path split into steps, and its transformer, after the superclass's
 * entries. modelFromJSON walks the table over a JSON object; the dictionary, value and description
 * methods go by property name through it. A name registry lets "$class" pick a subclass.
 */
#include "services/model/MappedModelClass.h"

#include "services/model/ModelPropertyList.h"

#include <map>

namespace {
// Keeps empty steps: "data.id" gives ["data", "id"], "a." gives ["a", ""]. On the last step dot is
// npos, and dot - start is large enough that substr takes the rest.
std::vector<std::string> splitKeyPath(const std::string& keyPath)
{
    std::vector<std::string> steps;
    std::string::size_type start = 0;
    while (true) {
        auto dot = keyPath.find('.', start);
        steps.push_back(keyPath.substr(start, dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return steps;
}

// The value at a key path, or nullptr when a step finds nothing or meets a non-object.
const nlohmann::json* valueAtPath(const nlohmann::json& json, const std::vector<std::string>& steps)
{
    // With steps ["a", "b"], {"a": {"b": 1}} ends on 1 while {"a": 5} stops at the second step; no
    // steps returns the root.
    const nlohmann::json* value = &json;
    for (const auto& step : steps) {
        if (!value->is_object())
            return nullptr;
        auto it = value->find(step);
        if (it == value->end())
            return nullptr;
        value = &*it;
    }
    return value;
}

struct ModelClassRegistry {
    std::mutex mutex;
    std::map<std::string, const MappedModelClass& (*)()> classes;
};

// A function-local static, so registrars running during static initialisation find it built
// whatever the file order.
ModelClassRegistry& modelClassRegistry()
{
    static ModelClassRegistry instance;
    return instance;
}
}

MappedModelClass::MappedModelClass(std::string name, const MappedModelClass* superclass, Factory factory,
    KeyPathsFunction keyPaths, BaseKeyPathsFunction baseKeyPaths, DeclareFunction declare)
    : m_name(std::move(name))
    , m_superclass(superclass)
    , m_factory(factory)
    , m_keyPaths(keyPaths)
    , m_baseKeyPaths(baseKeyPaths)
{
    ModelPropertyList list;
    declare(list);
    m_ownProperties = list.properties();
}

const MappedModelClass::Resolved& MappedModelClass::resolved() const
{
    // The acquire load pairs with the release store, so a thread seeing true also sees m_resolved
    // built; the check under the mutex stops two first callers resolving twice.
    if (!m_isResolved.load(std::memory_order_acquire)) {
        std::lock_guard lock(m_resolveMutex);
        if (!m_isResolved.load(std::memory_order_relaxed)) {
            resolve();
            m_isResolved.store(true, std::memory_order_release);
        }
    }
    return m_resolved;
}

void MappedModelClass::forgetResolutions()
{
    for (const auto& name : registeredClassNames()) {
        const MappedModelClass* cls = classNamed(name);
        if (!cls)
            continue;
        std::lock_guard lock(cls->m_resolveMutex);
        // m_resolved is emptied before the flag drops, so the next resolve builds from nothing
        // instead of appending to old entries.
        cls->m_resolved = {};
        cls->m_isResolved.store(false, std::memory_order_release);
    }
}

void MappedModelClass::resolve() const
{
    std::vector<std::pair<std::shared_ptr<const ModelProperty>, ValueTransformerPtr>> all;
    // The superclass resolves first, so inherited entries and the transformers already made for
    // them come first.
    if (m_superclass) {
        for (const auto& inherited : m_superclass->resolved().properties)
            all.emplace_back(inherited.property, inherited.transformer);
    }
    for (const auto& own : m_ownProperties) {
        bool shadows = false;
        for (const auto& existing : all)
            shadows = shadows || existing.first->name() == own->name();
        // If A declares "id" and its subclass B declares "id" again, the fault is reported and B
        // keeps A's property; a repeat within one class is treated alike.
        if (shadows) {
            reportProgrammingError(m_name + " declares the property \"" + own->name() + "\" twice");
            continue;
        }
        ValueTransformerPtr transformer;
        // The transformer operation runs once per property here, not on each mapping.
        if (own->transformerFunction())
            transformer = own->transformerFunction()();
        all.emplace_back(own, std::move(transformer));
    }

    // Asked of this class, so a table inherited from a base can answer for the class being mapped.
    auto table = m_keyPaths ? m_keyPaths(*this) : std::nullopt;
    for (auto& [property, transformer] : all) {
        std::string keyPath = property->name();
        if (table) {
            if (auto it = table->find(property->name()); it != table->end())
                keyPath = it->second;
        }
        // The index is the position before the push. Entry "id" -> "data.identifier" gives steps
        // ["data", "identifier"].
        m_resolved.indexByName.emplace(property->name(), m_resolved.properties.size());
        auto steps = splitKeyPath(keyPath);
        m_resolved.properties.push_back({ property, std::move(keyPath), std::move(steps), transformer });
    }
    if (table) {
        for (const auto& [key, path] : *table) {
            if (!m_resolved.indexByName.contains(key))
                reportProgrammingError(m_name + ".JSONKeyPathsByPropertyKey names no property \"" + key + "\"");
        }
    }
}

std::shared_ptr<Model> MappedModelClass::modelFromJSON(const nlohmann::json& json) const
{
    if (!json.is_object())
        return nullptr;
    // Any exception from the factory or a property setter turns the result into nullptr, not a
    // partly filled model.
    try {
        auto model = m_factory();
        for (const auto& entry : resolved().properties) {
            const nlohmann::json* value = valueAtPath(json, entry.steps);
            // A missing path or a null value leaves the property as the factory made it.
            if (!value || value->is_null())
                continue;
            if (entry.transformer) {
                const MappedModelClass* modelClass = entry.transformer->modelClass();
                // Models are first built straight into the property; only when that does not fit
                // does the block run, and an empty result changes nothing.
                if (modelClass && entry.property->setModelsFromJSON(*model, *modelClass, entry.transformer->modelShape(), *value))
                    continue;
                std::any transformed = entry.transformer->transformedValue(*value);
                if (transformed.has_value())
                    entry.property->setTransformedValue(*model, transformed);
            } else {
                entry.property->setJSONValue(*model, *value);
            }
        }
        return model;
    } catch (...) {
        return nullptr;
    }
}

bool MappedModelClass::isSubclassOfClass(const MappedModelClass& other) const
{
    // The walk starts at this class, so a class is a subclass of itself.
    for (const MappedModelClass* cls = this; cls; cls = cls->m_superclass) {
        if (cls == &other)
            return true;
    }
    return false;
}

std::shared_ptr<Model> MappedModelClass::newModel() const
{
    return m_factory();
}

std::shared_ptr<Model> MappedModelClass::modelWithDictionary(const nlohmann::json& dictionary, NSErrorPtr* error) const
{
    auto model = m_factory();
    if (!model->initWithDictionary(dictionary, error))
        return nullptr;
    return model;
}

std::vector<std::string> MappedModelClass::propertyKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : resolved().properties)
        keys.push_back(entry.property->name());
    return keys;
}

std::optional<std::string> MappedModelClass::JSONKeyPathForPropertyKey(const std::string& key) const
{
    const auto& r = resolved();
    auto it = r.indexByName.find(key);
    if (it == r.indexByName.end())
        return std::nullopt;
    return r.properties[it->second].keyPath;
}

void MappedModelClass::setDictionary(Model& model, const nlohmann::json& dictionary) const
{
    const auto& r = resolved();
    // Goes by property name, not key path; unknown keys and null values are skipped, leaving those
    // properties as they were.
    for (const auto& [key, value] : dictionary.items()) {
        if (value.is_null())
            continue;
        auto it = r.indexByName.find(key);
        if (it != r.indexByName.end())
            r.properties[it->second].property->setDictionaryValue(model, value);
    }
}

nlohmann::json MappedModelClass::dictionaryValue(const Model& model) const
{
    nlohmann::json dictionary = nlohmann::json::object();
    for (const auto& entry : resolved().properties)
        dictionary[entry.property->name()] = entry.property->dictionaryValue(model);
    return dictionary;
}

nlohmann::json MappedModelClass::valueForKey(const Model& model, const std::string& key) const
{
    const auto& r = resolved();
    auto it = r.indexByName.find(key);
    // An unknown key gives JSON null.
    if (it == r.indexByName.end())
        return nullptr;
    return r.properties[it->second].property->dictionaryValue(model);
}

nlohmann::json MappedModelClass::archivedValue(const Model& model) const
{
    auto value = dictionaryValue(model);
    // Set after the properties, so it wins over a property named "$class".
    value["$class"] = m_name;
    return value;
}

nlohmann::ordered_json MappedModelClass::descriptionValue(const Model& model) const
{
    // Ordered, so "$class" prints first and the properties follow in table order.
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    value["$class"] = m_name;
    for (const auto& entry : resolved().properties)
        value[entry.property->name()] = entry.property->descriptionValue(model);
    return value;
}

std::shared_ptr<Model> MappedModelClass::modelFromDictionaryValue(const MappedModelClass& declared, const nlohmann::json& value)
{
    if (!value.is_object())
        return nullptr;
    // With declared A and "$class": "B", B is used only when registered and its superclass chain
    // reaches A; an unknown name, a non-string or an unrelated class falls back to A.
    const MappedModelClass* cls = &declared;
    if (auto it = value.find("$class"); it != value.end() && it->is_string()) {
        const MappedModelClass* named = classNamed(it->get_ref<const std::string&>());
        if (named && named->isSubclassOfClass(declared))
            cls = named;
    }
    return cls->modelWithDictionary(value);
}

const MappedModelClass* MappedModelClass::classNamed(const std::string& name)
{
    // Looked up under the lock but called after it is released, so building a class object on its
    // first call does not hold the registry mutex.
    const MappedModelClass& (*classObject)() = nullptr;
    {
        auto& r = modelClassRegistry();
        std::lock_guard lock(r.mutex);
        auto it = r.classes.find(name);
        if (it == r.classes.end())
            return nullptr;
        classObject = it->second;
    }
    return &classObject();
}

std::vector<std::string> MappedModelClass::registeredClassNames()
{
    auto& r = modelClassRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& entry : r.classes)
        names.push_back(entry.first);
    return names;
}

void MappedModelClass::registerClass(const std::string& name, const MappedModelClass& (*classObject)())
{
    auto& r = modelClassRegistry();
    std::lock_guard lock(r.mutex);
    // Registering a name again replaces the earlier function.
    r.classes[name] = classObject;
}
