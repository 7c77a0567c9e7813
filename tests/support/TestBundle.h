#pragma once
// A test's own application bundle and home folder. Makes a fresh temporary folder with
// resources/ (the application's resources, with Info.plist and setting.plist written for the
// test) and home/, points the main bundle and the home folder at them, and puts the device
// facts back to their defaults. The destructor restores the previous paths and removes the
// folder. Every application test makes one.

#include <nlohmann/json.hpp>

#include <string>

class TestBundle {
public:
    static constexpr const char* kBundleIdentifier = "com.qv.merchant";
    static constexpr const char* kBundleVersion = "1.0.0.3";
    static constexpr const char* kAppUUID = "6F1C2A4E-3B7D-4E9A-8C51-2D0B9E7A4F36";

    // `baseAddress` is the settings' address for this build (key "3"); it should end in "/".
    explicit TestBundle(const std::string& baseAddress = "http://127.0.0.1:18080/");
    ~TestBundle();
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    const std::string& root() const { return m_root; }
    const std::string& resourcePath() const { return m_resources; }
    const std::string& homePath() const { return m_home; }

    // The default contents of the two files.
    static nlohmann::json info(const std::string& bundleVersion = kBundleVersion);
    static nlohmann::json settings(const std::string& baseAddress);

    // Replace a file (the main bundle reads the new information dictionary).
    void writeInfo(const nlohmann::json& info);
    void writeSettings(const nlohmann::json& settings);
    void removeSettings();

private:
    std::string m_root;
    std::string m_resources;
    std::string m_home;
    std::string m_previousResources;
};
