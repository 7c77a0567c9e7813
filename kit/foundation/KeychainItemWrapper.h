#pragma once
// One keychain item: a few text attributes kept under an identifier (and an optional access
// group), surviving the process. All items live in one property list in the application's
// home (Library/Keychains/keychain.plist), readable by its owner only: the file is 0600 and its
// folder 0700 from the moment they are made. Processes sharing the home take turns at the store
// (a lock file beside it), so that one's change never undoes another's.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

inline const std::string kSecAttrService = "svce";
inline const std::string kSecAttrAccount = "acct";
inline const std::string kSecAttrGeneric = "gena";
inline const std::string kSecAttrLabel = "labl";
inline const std::string kSecAttrDescription = "desc";
inline const std::string kSecValueData = "v_Data";

class KeychainItemWrapper {
public:
    // Loads the item's attributes as they are now; an item not yet stored has none.
    explicit KeychainItemWrapper(std::string identifier, std::optional<std::string> accessGroup = std::nullopt);

    std::optional<std::string> objectForKey(const std::string& key) const;
    // Stores the attribute at once; false when the store can't be written (logged, with the reason).
    bool setObject(const std::string& value, const std::string& key);
    // Stores `value` unless the stored item already holds a non-empty value under `key`, in one
    // turn at the store: of two processes making the item at once, the second takes the first's
    // value. Answers the value the item holds now (`value` itself when the store can't be written).
    std::string addObjectIfAbsent(const std::string& value, const std::string& key);
    // Forgets every attribute of the item, in memory and in the store.
    bool resetKeychainItem();

    // The store's file, for inspection, and the file whose lock gives a process its turn at it.
    static std::string storePath();
    static std::string lockPath();

private:
    bool save();
    bool saveHoldingTheStore();

    std::string m_identifier;
    std::string m_accessGroup;
    nlohmann::json m_attributes = nlohmann::json::object();
};
