/*
 * Keeps each object's associated values in a map keyed by address. Two process-wide tables are
 * built on first use: the programming-error handler and the factories for classes looked up by
 * name.
 */
#include "foundation/NSObject.h"

#include <iostream>
#include <map>
#include <mutex>

void NSObject::setAssociatedValue(const void* key, std::any value)
{
    m_associated[key] = std::move(value);
}

const std::any& NSObject::associatedValue(const void* key) const
{
    // A missing key returns this static empty value, so the returned reference stays valid after
    // the call.
    static const std::any none;
    auto it = m_associated.find(key);
    return it == m_associated.end() ? none : it->second;
}

void NSObject::removeAssociatedValue(const void* key) { m_associated.erase(key); }

void NSObject::removeAllAssociatedValues() { m_associated.clear(); }

bool NSObject::setValueForKey(const std::string& key, const std::any&)
{
    reportProgrammingError("setValue:forKey: " + className() + " is not key value coding-compliant for the key \"" + key + "\"");
    return false;
}

namespace {
ProgrammingErrorHandler& errorHandler()
{
    static ProgrammingErrorHandler handler;
    return handler;
}

std::map<std::string, ObjectFactory>& classes()
{
    static std::map<std::string, ObjectFactory> table;
    return table;
}
}

void setProgrammingErrorHandler(ProgrammingErrorHandler handler) { errorHandler() = std::move(handler); }

void reportProgrammingError(const std::string& message)
{
    if (errorHandler())
        errorHandler()(message);
    else
        std::cerr << "programming error: " << message << std::endl;
}

// Registering a name again replaces its earlier factory.
void registerClass(const std::string& name, ObjectFactory factory) { classes()[name] = std::move(factory); }

std::shared_ptr<NSObject> NSClassFromString_new(const std::string& name)
{
    auto it = classes().find(name);
    if (it == classes().end()) {
        // An unknown name is reported and answered with null, so callers must check the result.
        reportProgrammingError("no class named " + name);
        return nullptr;
    }
    return it->second();
}
