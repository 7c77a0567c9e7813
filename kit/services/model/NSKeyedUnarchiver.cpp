/*
 * Checks the archiver tag and the root's "$class" name, looks the class up by that name and
 * rebuilds the model from the root dictionary. The file variant only reads the bytes first.
 */
#include "services/model/NSKeyedUnarchiver.h"

#include "services/model/MappedModelClass.h"

#include "foundation/NSFileManager.h"

std::shared_ptr<Model> NSKeyedUnarchiver::unarchiveObjectWithData(const std::string& data)
{
    try {
        // Parsing with exceptions off gives a discarded value for malformed text, which then fails
        // the is_object check.
        auto archive = nlohmann::json::parse(data, nullptr, false);
        if (!archive.is_object() || archive.value("$archiver", std::string()) != "NSKeyedArchiver")
            return nullptr;
        auto root = archive.find("root");
        if (root == archive.end() || !root->is_object())
            return nullptr;
        auto className = root->find("$class");
        if (className == root->end() || !className->is_string())
            return nullptr;
        // A name that no class answers to gives nullptr instead of a model of some other class.
        const MappedModelClass* cls = MappedModelClass::classNamed(className->get_ref<const std::string&>());
        if (!cls)
            return nullptr;
        return MappedModelClass::modelFromDictionaryValue(*cls, *root);
    } catch (...) {
        return nullptr;
    }
}

std::shared_ptr<Model> NSKeyedUnarchiver::unarchiveObjectWithFile(const std::string& path)
{
    auto data = NSFileManager::defaultManager().contentsAtPath(path);
    return data ? unarchiveObjectWithData(*data) : nullptr;
}
