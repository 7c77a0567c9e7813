#pragma once
// The property types a model may declare, and how each takes a value from JSON, from a
// dictionary of property values or from a transformer, and gives it back as JSON:
//   std::optional<std::string>                       text
//   std::optional<NSNumber>                          number (integer, floating or boolean)
//   bool, any integer type                           plain values (false or 0 until set)
//   std::shared_ptr<T>                               nested model (T derives from Model)
//   std::optional<std::vector<std::shared_ptr<T>>>   list of models
//   std::optional<std::vector<std::string>>          list of texts
//   std::optional<nlohmann::json>                    a JSON value as it comes
// Any other type fails to compile where it is declared.

#include "foundation/NSNumber.h"
#include "services/model/Model.h"
#include "services/model/MappedModelClass.h"
#include "services/model/ValueTransformer.h"

#include <nlohmann/json.hpp>

#include <any>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <vector>

template<typename V>
struct ModelValueTraits;

namespace model_detail {
// NSString's boolValue: a leading Y, y, T or t, or a non-zero number.
bool boolFromText(const std::string& text);
}

template<>
struct ModelValueTraits<std::optional<std::string>> {
    using Value = std::optional<std::string>;
    static void fromJSON(Value& v, const nlohmann::json& j)
    {
        if (j.is_string())
            v = j.get_ref<const std::string&>();
    }
    static void fromDictionary(Value& v, const nlohmann::json& j) { fromJSON(v, j); }
    static void fromAny(Value& v, const std::any& a)
    {
        if (auto* s = std::any_cast<std::string>(&a))
            v = *s;
    }
    template<typename J>
    static J toJSON(const Value& v) { return v ? J(*v) : J(); }
};

template<>
struct ModelValueTraits<std::optional<NSNumber>> {
    using Value = std::optional<NSNumber>;
    static void fromJSON(Value& v, const nlohmann::json& j)
    {
        if (auto n = NSNumber::fromJSON(j))
            v = *n;
    }
    static void fromDictionary(Value& v, const nlohmann::json& j)
    {
        if (j.is_string()) {
            if (auto n = NSNumber::fromString(j.get_ref<const std::string&>()))
                v = *n;
        } else {
            fromJSON(v, j);
        }
    }
    static void fromAny(Value& v, const std::any& a)
    {
        if (auto* n = std::any_cast<NSNumber>(&a))
            v = *n;
    }
    template<typename J>
    static J toJSON(const Value& v) { return v ? J(v->toJSON()) : J(); }
};

template<>
struct ModelValueTraits<bool> {
    static void fromJSON(bool& v, const nlohmann::json& j)
    {
        if (auto n = NSNumber::fromJSON(j))
            v = n->boolValue();
    }
    static void fromDictionary(bool& v, const nlohmann::json& j)
    {
        if (j.is_string())
            v = model_detail::boolFromText(j.get_ref<const std::string&>());
        else
            fromJSON(v, j);
    }
    static void fromAny(bool&, const std::any&) { }
    template<typename J>
    static J toJSON(bool v) { return J(v); }
};

template<std::integral I>
    requires(!std::same_as<I, bool>)
struct ModelValueTraits<I> {
    static void fromNumber(I& v, const NSNumber& n)
    {
        // Booleans and integers keep their bits like the platform's narrowing; floating
        // values are cut toward zero within range.
        v = static_cast<I>(n.longLongValue());
    }
    static void fromJSON(I& v, const nlohmann::json& j)
    {
        if (auto n = NSNumber::fromJSON(j))
            fromNumber(v, *n);
    }
    static void fromDictionary(I& v, const nlohmann::json& j)
    {
        if (j.is_string()) {
            if (auto n = NSNumber::fromString(j.get_ref<const std::string&>()))
                fromNumber(v, *n);
        } else {
            fromJSON(v, j);
        }
    }
    static void fromAny(I& v, const std::any& a)
    {
        if (auto* n = std::any_cast<NSNumber>(&a))
            fromNumber(v, *n);
    }
    template<typename J>
    static J toJSON(I v) { return J(v); }
};

template<typename T>
    requires std::derived_from<T, Model>
struct ModelValueTraits<std::shared_ptr<T>> {
    using Value = std::shared_ptr<T>;
    static void fromJSON(Value& v, const nlohmann::json& j)
    {
        if (auto m = std::dynamic_pointer_cast<T>(T::modelClass().modelFromJSON(j)))
            v = std::move(m);
    }
    static void fromDictionary(Value& v, const nlohmann::json& j)
    {
        if (auto m = std::dynamic_pointer_cast<T>(MappedModelClass::modelFromDictionaryValue(T::modelClass(), j)))
            v = std::move(m);
    }
    // What a dictionary transformer of `cls` gives, without the detour through std::any.
    static bool fromModelJSON(Value& v, const MappedModelClass& cls, ValueTransformer::ModelShape shape, const nlohmann::json& j)
    {
        if (shape != ValueTransformer::ModelShape::Object)
            return false;
        if (auto m = std::dynamic_pointer_cast<T>(cls.modelFromJSON(j)))
            v = std::move(m);
        return true;
    }
    static void fromAny(Value& v, const std::any& a)
    {
        if (auto* m = std::any_cast<std::shared_ptr<Model>>(&a)) {
            if (auto t = std::dynamic_pointer_cast<T>(*m))
                v = std::move(t);
        }
    }
    template<typename J>
    static J toJSON(const Value& v)
    {
        if (!v)
            return J();
        if constexpr (std::is_same_v<J, nlohmann::ordered_json>)
            return v->classObject().descriptionValue(*v);
        else
            return v->classObject().archivedValue(*v);
    }
};

template<typename T>
    requires std::derived_from<T, Model>
struct ModelValueTraits<std::optional<std::vector<std::shared_ptr<T>>>> {
    using Element = ModelValueTraits<std::shared_ptr<T>>;
    using Value = std::optional<std::vector<std::shared_ptr<T>>>;
    // Elements that give no model (not an object) are left out.
    template<typename Fill>
    static void fromArray(Value& v, const nlohmann::json& j, Fill fill)
    {
        if (!j.is_array())
            return;
        std::vector<std::shared_ptr<T>> list;
        list.reserve(j.size());
        for (const auto& element : j) {
            std::shared_ptr<T> m;
            if (!element.is_null())
                fill(m, element);
            if (m)
                list.push_back(std::move(m));
        }
        v = std::move(list);
    }
    static void fromJSON(Value& v, const nlohmann::json& j) { fromArray(v, j, Element::fromJSON); }
    static void fromDictionary(Value& v, const nlohmann::json& j) { fromArray(v, j, Element::fromDictionary); }
    // What an array transformer of `cls` gives, without the detour through std::any: elements
    // that make no model, or no T, are left out.
    static bool fromModelJSON(Value& v, const MappedModelClass& cls, ValueTransformer::ModelShape shape, const nlohmann::json& j)
    {
        if (shape != ValueTransformer::ModelShape::Array)
            return false;
        if (!j.is_array())
            return true;
        std::vector<std::shared_ptr<T>> list;
        list.reserve(j.size());
        for (const auto& element : j) {
            if (auto m = std::dynamic_pointer_cast<T>(cls.modelFromJSON(element)))
                list.push_back(std::move(m));
        }
        v = std::move(list);
        return true;
    }
    static void fromAny(Value& v, const std::any& a)
    {
        auto* models = std::any_cast<std::vector<std::shared_ptr<Model>>>(&a);
        if (!models)
            return;
        std::vector<std::shared_ptr<T>> list;
        for (const auto& m : *models) {
            if (auto t = std::dynamic_pointer_cast<T>(m))
                list.push_back(std::move(t));
        }
        v = std::move(list);
    }
    template<typename J>
    static J toJSON(const Value& v)
    {
        if (!v)
            return J();
        J array = J::array();
        for (const auto& m : *v)
            array.push_back(Element::template toJSON<J>(m));
        return array;
    }
};

template<>
struct ModelValueTraits<std::optional<std::vector<std::string>>> {
    using Value = std::optional<std::vector<std::string>>;
    // Elements that are not text are left out.
    static void fromJSON(Value& v, const nlohmann::json& j)
    {
        if (!j.is_array())
            return;
        std::vector<std::string> list;
        for (const auto& element : j) {
            if (element.is_string())
                list.push_back(element.get_ref<const std::string&>());
        }
        v = std::move(list);
    }
    static void fromDictionary(Value& v, const nlohmann::json& j) { fromJSON(v, j); }
    static void fromAny(Value&, const std::any&) { }
    template<typename J>
    static J toJSON(const Value& v)
    {
        if (!v)
            return J();
        J array = J::array();
        for (const auto& s : *v)
            array.push_back(s);
        return array;
    }
};

template<>
struct ModelValueTraits<std::optional<nlohmann::json>> {
    using Value = std::optional<nlohmann::json>;
    static void fromJSON(Value& v, const nlohmann::json& j) { v = j; }
    static void fromDictionary(Value& v, const nlohmann::json& j) { v = j; }
    static void fromAny(Value&, const std::any&) { }
    template<typename J>
    static J toJSON(const Value& v) { return v ? J(*v) : J(); }
};
