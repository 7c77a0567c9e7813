#pragma once
// Device facts, the device identifier kept in the keychain, the build version, MD5 and hex text.
// Data is bytes (std::vector<std::uint8_t>); a null pointer is absent data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QvUtility {
public:
    // "%02X" per byte; empty text for absent or empty data.
    static std::string stringWithHexBytes(const std::vector<std::uint8_t>* data);
    static std::string stringWithHexBytes(const std::vector<std::uint8_t>& data) { return stringWithHexBytes(&data); }
    // A new UUID, 8-4-4-4-12 upper-case; also written to the console log.
    static std::string gen_uuid();
    // The identifier kept in the keychain item named by the bundle identifier; made on first use.
    static std::string getDeviceId();
    // The remote-notification token as hex text (AppDelegate.deviceToken); empty text while
    // there is none. Defined with the application frame, which owns the token.
    static std::string getDeviceToken();
    static std::string getOS();
    // "2" for an iPad, "1" for anything else.
    static std::string getDeviceType();
    static std::string getSystemVersion();
    // The hardware model identifier (uname's machine field), or empty text.
    static std::string getDeviceVersion();
    // CFBundleVersion of the main bundle, unchanged (empty text when it has none).
    static std::string getBundleVersion();
    // MD5 of the text's bytes up to the first zero byte: 32 upper-case hex digits.
    static std::string md5(const std::string& text);
    // MD5 of the file in 32 lower-case hex digits, or "ERROR GETTING FILE MD5".
    static std::string fileMD5(const std::string& path);
    // MD5 in 32 lower-case hex digits; absent for absent data.
    static std::optional<std::string> fileMD5FromData(const std::vector<std::uint8_t>* data);
};
