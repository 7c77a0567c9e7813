#pragma once
// The root of the kit's object model: shared ownership, associated values under opaque keys
// (how extensions of platform classes keep state) and key-value hand-over between screens.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    virtual ~NSObject() = default;

    // Associated values. The key is any address; only its identity matters.
    void setAssociatedValue(const void* key, std::any value);
    // Empty std::any when nothing is stored under the key.
    const std::any& associatedValue(const void* key) const;
    template<typename T>
    T associated(const void* key) const
    {
        if (auto* v = std::any_cast<T>(&associatedValue(key)))
            return *v;
        return T {};
    }
    void removeAssociatedValue(const void* key);
    void removeAllAssociatedValues();

    // Key-value hand-over ("itemModel", "url", ...). A class that accepts a key overrides this
    // and returns true; an unknown key reaches the base, which reports a programming error.
    virtual bool setValueForKey(const std::string& key, const std::any& value);

    // The class name as the platform would print it; subclasses that are looked up by name
    // or printed override it.
    virtual std::string className() const { return "NSObject"; }

    template<typename T>
    std::shared_ptr<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }
    template<typename T>
    std::weak_ptr<T> weakSelf() { return std::static_pointer_cast<T>(shared_from_this()); }

protected:
    NSObject() = default;

private:
    std::unordered_map<const void*, std::any> m_associated;
};

// Programming errors (an unknown hand-over key, a missing storyboard scene) are reported here,
// never silently dropped. The default handler writes to stderr; tests may install their own.
using ProgrammingErrorHandler = std::function<void(const std::string&)>;
void setProgrammingErrorHandler(ProgrammingErrorHandler handler);
void reportProgrammingError(const std::string& message);

// Classes looked up by name (the application delegate, storyboard scenes' classes).
using ObjectFactory = std::function<std::shared_ptr<NSObject>()>;
void registerClass(const std::string& name, ObjectFactory factory);
std::shared_ptr<NSObject> NSClassFromString_new(const std::string& name);

struct ClassRegistrar {
    ClassRegistrar(const std::string& name, ObjectFactory factory) { registerClass(name, std::move(factory)); }
};
