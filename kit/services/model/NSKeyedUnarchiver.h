#pragma once
// Restores a model archived by NSKeyedArchiver. Bytes that are not such an archive, or that
// name a class this program does not have, give nullptr: never a crash.

#include "services/model/Model.h"

#include <memory>
#include <string>

class NSKeyedUnarchiver {
public:
    static std::shared_ptr<Model> unarchiveObjectWithData(const std::string& data);
    // nullptr when the file is missing or unreadable as an archive.
    static std::shared_ptr<Model> unarchiveObjectWithFile(const std::string& path);

    // The same, and nullptr unless the root is a T (or a subclass of it).
    template<typename T>
    static std::shared_ptr<T> unarchiveObjectWithData(const std::string& data)
    {
        return std::dynamic_pointer_cast<T>(unarchiveObjectWithData(data));
    }
    template<typename T>
    static std::shared_ptr<T> unarchiveObjectWithFile(const std::string& path)
    {
        return std::dynamic_pointer_cast<T>(unarchiveObjectWithFile(path));
    }

    NSKeyedUnarchiver() = delete;
};
