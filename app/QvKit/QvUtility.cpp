/*
 * Answers device, bundle and digest questions by asking the platform objects afresh on each call;
 * nothing is kept between calls except what the keychain stores. Every digest and byte dump goes
 * through one hex writer, in upper or lower case as each caller chooses.
 */
#include "QvKit/QvUtility.h"

#include "foundation/KeychainItemWrapper.h"
#include "foundation/MD5Digest.h"
#include "foundation/NSBundle.h"
#include "foundation/NSLog.h"
#include "foundation/NSUUID.h"
#include "foundation/UIDevice.h"

#include <unicode/ustring.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes two digits per byte, high half first: the bytes 0x0F, 0xA0 give "0FA0" in upper case or
// "0fa0" in lower case, and a length of zero gives empty text.
std::string hex(const std::uint8_t* bytes, std::size_t length, bool upper)
{
    static const char* const lowerDigits = "0123456789abcdef";
    static const char* const upperDigits = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lowerDigits;
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

// Converts into a scratch buffer only to learn whether ICU accepts the bytes; the converted text
// is thrown away.
bool isUTF8(const std::string& text)
{
    // UTF-8 never takes fewer bytes than UTF-16 units, so this buffer always suffices.
    std::vector<UChar> buffer(text.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(buffer.data(), static_cast<int32_t>(buffer.size()), &length, text.data(),
        static_cast<int32_t>(text.size()), &status);
    return U_SUCCESS(status);
}

// The number of bytes read per step while hashing a file, so memory use stays the same for a file
// of any size.
constexpr std::size_t kFileChunk = 262144;

} // namespace

std::string QvUtility::stringWithHexBytes(const std::vector<std::uint8_t>* data)
{
    if (!data)
        return std::string();
    return hex(data->data(), data->size(), true);
}

std::string QvUtility::gen_uuid()
{
    std::string uuid = NSUUID().UUIDString();
    NSLog("UUID:%@", uuid);
    return uuid;
}

std::string QvUtility::getDeviceId()
{
    // One keychain item per bundle identifier; the device identifier lives under its service
    // attribute.
    KeychainItemWrapper item(NSBundle::mainBundle().bundleIdentifier().value_or(std::string()));
    auto identifier = item.objectForKey(kSecAttrService);
    // An empty stored value is treated like no value at all.
    if (!identifier || identifier->empty()) {
        // Another instance on the same home may be making it at this moment: the first one
        // stored is everyone's.
        identifier = item.addObjectIfAbsent(gen_uuid(), kSecAttrService);
    }
    return identifier.value_or(std::string());
}

std::string QvUtility::getOS()
{
    return "2";
}

std::string QvUtility::getDeviceType()
{
    return UIDevice::currentDevice().model() == "iPad" ? "2" : "1";
}

std::string QvUtility::getSystemVersion()
{
    return UIDevice::currentDevice().systemVersion();
}

std::string QvUtility::getDeviceVersion()
{
    auto machine = UIDevice::currentDevice().machine();
    // Callers get either text that ICU accepts as UTF-8 or empty text.
    if (!machine || !isUTF8(*machine))
        return std::string();
    return *machine;
}

std::string QvUtility::getBundleVersion()
{
    auto version = NSBundle::mainBundle().objectForInfoDictionaryKey(kCFBundleVersionKey);
    // A version stored as anything other than text counts as none.
    if (!version || !version->is_string())
        return std::string();
    return version->get<std::string>();
}

std::string QvUtility::md5(const std::string& text)
{
    auto digest = MD5Digest::digest(text.c_str(), std::strlen(text.c_str()));
    return hex(digest.data(), digest.size(), true);
}

std::string QvUtility::fileMD5(const std::string& path)
{
    static const std::string failure = "ERROR GETTING FILE MD5";
    // O_CLOEXEC keeps the descriptor out of any child process started while the file is open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure;
    MD5Digest md5;
    std::vector<char> chunk(kFileChunk);
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // A read cut short by a signal is tried again rather than treated as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // A folder, or a file that fails midway: no digest of part of it.
            ::close(fd);
            return failure;
        }
        // Zero bytes read is the end of the file; an empty file ends here at once and gets the
        // digest of no bytes.
        if (n == 0)
            break;
        md5.update(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    auto digest = md5.final();
    return hex(digest.data(), digest.size(), false);
}

std::optional<std::string> QvUtility::fileMD5FromData(const std::vector<std::uint8_t>* data)
{
    if (!data)
        return std::nullopt;
    // Unlike md5, this hashes every byte including zero bytes, and writes lower-case digits.
    auto digest = MD5Digest::digest(data->data(), data->size());
    return hex(digest.data(), digest.size(), false);
}
