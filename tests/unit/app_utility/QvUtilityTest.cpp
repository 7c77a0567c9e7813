/*
 * Tests the QvUtility helpers. Hex text is upper case, the text digest is upper case and stops at
 * the first zero byte, and the data and file digests are lower case, with the file digest read in
 * chunks. Device facts come from UIDevice and Info.plist. The device identifier is kept in the
 * keychain item named by the bundle identifier. Further tests cover an empty or earlier stored
 * value, ten processes racing on a fresh home under the keychain's file lock, and a damaged store
 * that is replaced.
 */
#include "QvKit/QvUtility.h"

#include "foundation/KeychainItemWrapper.h"
#include "foundation/NSFileManager.h"
#include "foundation/UIDevice.h"

#include "TestBundle.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// regex_match must cover the whole string, so this accepts only upper-case hex digits in groups of
// 8-4-4-4-12, 36 characters with the hyphens.
const std::regex kUUIDForm("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");

// Gives content of any length that is known in advance: byte i is i % 251. For example, byte 250
// is 250 and byte 251 is 0 again.
std::vector<std::uint8_t> pattern(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    return bytes;
}

TEST(QvUtilityTest, HexText)
{
    const std::vector<std::uint8_t> bytes { 0x0F, 0xA0 };
    const std::vector<std::uint8_t> empty;
    // Each byte becomes two upper-case hex digits, so 0x0F gives "0F" and 0xA0 gives "A0"; empty
    // input and nullptr both give "".
    EXPECT_EQ(QvUtility::stringWithHexBytes(bytes), "0FA0");
    EXPECT_EQ(QvUtility::stringWithHexBytes(std::vector<std::uint8_t> { 0x00, 0xFF, 0x7c }), "00FF7C");
    EXPECT_EQ(QvUtility::stringWithHexBytes(empty), "");
    EXPECT_EQ(QvUtility::stringWithHexBytes(nullptr), "");
}

TEST(QvUtilityTest, TextDigestIsUpperCaseAndStopsAtTheFirstZeroByte)
{
    // Each digest is upper case. The last case hashes to the same value as "abc", so the text is
    // hashed only up to its first zero byte. The Chinese text is hashed as its UTF-8 bytes.
    struct Case {
        std::string text;
        const char* digest;
    } cases[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "abc", "900150983CD24FB0D6963F7D28E17F72" },
        { "123456", "E10ADC3949BA59ABBE56E057F20F883E" },
        { "密码abc", "F47BF2FB76CF064228AF8AE8B5568EAE" },
        { std::string("abc\0def", 7), "900150983CD24FB0D6963F7D28E17F72" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QvUtility::md5(c.text), c.digest) << c.text;
}

TEST(QvUtilityTest, DataDigestIsLowerCaseAndAbsentForAbsentData)
{
    const std::vector<std::uint8_t> bytes { 'a', 'b', 'c' };
    // Hashes the raw bytes and gives lower-case hex; the argument is a pointer, and nullptr gives
    // no value rather than a digest of nothing.
    EXPECT_EQ(QvUtility::fileMD5FromData(&bytes), "900150983cd24fb0d6963f7d28e17f72");
    const std::vector<std::uint8_t> withZero { 0x0F, 0xA0 };
    EXPECT_EQ(QvUtility::fileMD5FromData(&withZero), "46a4e281d53f8b675697883b4c0c9d22");
    EXPECT_FALSE(QvUtility::fileMD5FromData(nullptr).has_value());
}

TEST(QvUtilityTest, FileDigestReadsWholeChunksAndReportsUnreadableFiles)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    // 262144 bytes fill exactly one chunk, 262145 bytes need a second chunk holding one byte, and
    // 0 bytes give the digest of empty input. Each digest is checked against both fileMD5 and
    // fileMD5FromData, so the chunked read must hash the same bytes as a single pass.
    struct Case {
        std::size_t length;
        const char* digest;
    } cases[] = {
        { 262144, "f6224c81f6d6b0c9c260a4f677f5db6f" }, // one full chunk, then an empty read
        { 262145, "644ebc1faebf34018d0e30c198b1cc08" },
        { 0, "d41d8cd98f00b204e9800998ecf8427e" },
    };
    for (const auto& c : cases) {
        const auto bytes = pattern(c.length);
        const std::string path = bundle.root() + "/file-" + std::to_string(c.length);
        ASSERT_TRUE(files.createFileAtPath(path, std::string(bytes.begin(), bytes.end())));
        EXPECT_EQ(QvUtility::fileMD5(path), c.digest) << c.length << " bytes";
        EXPECT_EQ(QvUtility::fileMD5FromData(&bytes), c.digest) << c.length << " bytes";
    }
    // A failure gives this fixed text instead of an empty or absent value, so callers must compare
    // against it; a missing path and a folder give the same text.
    EXPECT_EQ(QvUtility::fileMD5(bundle.root() + "/missing"), "ERROR GETTING FILE MD5");
    EXPECT_EQ(QvUtility::fileMD5(bundle.root()), "ERROR GETTING FILE MD5") << "a folder can't be read";
}

TEST(QvUtilityTest, DeviceFacts)
{
    TestBundle bundle;
    UIDevice& device = UIDevice::currentDevice();
    struct Case {
        const char* model;
        const char* type;
    } cases[] = { { "iPad", "2" }, { "iPhone", "1" }, { "iPod touch", "1" }, { "iPhone Simulator", "1" }, { "ipad", "1" }, { "", "1" } };
    for (const auto& c : cases) {
        device.setModel(c.model);
        EXPECT_EQ(QvUtility::getDeviceType(), c.type) << c.model;
    }

    EXPECT_EQ(QvUtility::getOS(), "2");
    // In this setup the system version starts as "7.0"; an empty system version set on the device
    // comes back as an empty string.
    EXPECT_EQ(QvUtility::getSystemVersion(), "7.0");
    device.setSystemVersion("");
    EXPECT_EQ(QvUtility::getSystemVersion(), "");

    device.setMachine("iPhone6,2");
    EXPECT_EQ(QvUtility::getDeviceVersion(), "iPhone6,2");
    device.setMachine(std::string("\xff\xfe"));
    // Machine bytes that are not valid UTF-8 give an empty string rather than raw bytes.
    EXPECT_EQ(QvUtility::getDeviceVersion(), "") << "not UTF-8";
    // std::nullopt removes the value the test set, so the result falls back to the host's own
    // uname machine field, which is never empty.
    device.setMachine(std::nullopt);
    EXPECT_FALSE(QvUtility::getDeviceVersion().empty()) << "the real uname machine field";

    EXPECT_EQ(QvUtility::getBundleVersion(), "1.0.0.3");
    // This Info.plist holds no CFBundleVersion, so the bundle version reads as "".
    bundle.writeInfo({ { "CFBundleIdentifier", "com.qv.merchant" } });
    EXPECT_EQ(QvUtility::getBundleVersion(), "");
}

TEST(QvUtilityTest, GenUUIDIsUpperCaseAndLoggedToTheConsole)
{
    testing::internal::CaptureStderr();
    const std::string uuid = QvUtility::gen_uuid();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(uuid, kUUIDForm)) << uuid;
    // The UUID shows up in stderr after a "]" that closes the log line's prefix and is followed by
    // a line break; a second call makes a different one.
    EXPECT_NE(log.find("] UUID:" + uuid + "\n"), std::string::npos) << log;
    EXPECT_NE(QvUtility::gen_uuid(), uuid);
}

TEST(QvUtilityTest, DeviceIdIsMadeOnceAndKeptAcrossReopens)
{
    TestBundle bundle;
    const std::string first = QvUtility::getDeviceId();
    EXPECT_TRUE(std::regex_match(first, kUUIDForm)) << first;
    EXPECT_EQ(QvUtility::getDeviceId(), first);
    // The identifier is kept in the kSecAttrService attribute of the keychain item named by the
    // bundle identifier, "com.qv.merchant".
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), first)
        << "kept in the service attribute of the item named by the bundle identifier";

    // An empty stored identifier counts as none: a new one is made, stored and returned from then
    // on.
    KeychainItemWrapper("com.qv.merchant").setObject("", kSecAttrService);
    const std::string fresh = QvUtility::getDeviceId();
    EXPECT_TRUE(std::regex_match(fresh, kUUIDForm)) << "an empty identifier is replaced";
    EXPECT_NE(fresh, first);
    EXPECT_EQ(QvUtility::getDeviceId(), fresh);

    // A stored value that is not empty is returned as it is, even when it does not have the UUID
    // form.
    KeychainItemWrapper("com.qv.merchant").setObject("SET-BY-AN-EARLIER-INSTALL", kSecAttrService);
    EXPECT_EQ(QvUtility::getDeviceId(), "SET-BY-AN-EARLIER-INSTALL");
}

// Ten processes on one home asking at the same moment, before any identifier exists (ten fresh
// starts at once): one identifier for all, the one the keychain keeps. The store is held while
// they start, so that each has looked for an identifier before any is stored.
TEST(QvUtilityTest, TenProcessesAskingAtOnceOnAFreshHomeGetOneIdentifier)
{
    TestBundle bundle;
    // Makes the folder of the lock file with mode 0700, then takes an exclusive flock on that
    // file, so each child's getDeviceId must wait for it.
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(
        KeychainItemWrapper::lockPath().substr(0, KeychainItemWrapper::lockPath().rfind('/')), true, 0700));
    const int held = ::open(KeychainItemWrapper::lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // ready carries one byte from each child before it asks; answers carries each child's
    // identifier as one line.
    int ready[2];
    int answers[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(answers), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 10; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(held);
            // Writes ready before calling getDeviceId, so the parent knows the child has started
            // before it releases the lock.
            const bool told = ::write(ready[1], "r", 1) == 1;
            // Blocks on the keychain lock until the parent lets go; after that the children go on
            // one at a time.
            const std::string identifier = QvUtility::getDeviceId() + "\n";
            // _exit skips gtest's exit handlers and destructors in the child. The status is 0 only
            // when both writes were complete.
            const bool written = ::write(answers[1], identifier.data(), identifier.size()) == static_cast<ssize_t>(identifier.size());
            ::_exit(told && written ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        children.push_back(child);
    }
    ::close(ready[1]);
    ::close(answers[1]);
    char byte = 0;
    // All ten ready bytes must arrive before the lock is released, so every child is already
    // waiting on the lock when it opens.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(held);
    // Waits for all children before reading answers; the parent closed its write ends, so the read
    // loop below ends at end of file.
    for (pid_t child : children) {
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string all;
    char buffer[512];
    for (ssize_t n; (n = ::read(answers[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<std::size_t>(n));
    ::close(answers[0]);
    std::set<std::string> identifiers;
    std::istringstream lines(all);
    int count = 0;
    // count counts lines, duplicates included, while the set keeps distinct values: ten lines with
    // one value means every process got the same identifier.
    for (std::string line; std::getline(lines, line); ++count)
        identifiers.insert(line);
    EXPECT_EQ(count, 10);
    ASSERT_EQ(identifiers.size(), 1u) << all;
    EXPECT_TRUE(std::regex_match(*identifiers.begin(), kUUIDForm)) << all;
    // That one identifier must also be what the keychain holds, so no process overwrote another's
    // choice.
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), *identifiers.begin());
}

TEST(QvUtilityTest, DamagedKeychainFileIsTakenAsAbsentAndANewDeviceIdIsMade)
{
    TestBundle bundle;
    const std::string first = QvUtility::getDeviceId();
    // A binary store whose one string holds a NUL, { "k": "\u00e9\0b" }: reading it once ended the
    // process at every sign-in.
    const std::string damaged("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x51\x6b\x63\x00\xe9\x00\x00\x00\x62"
                              "\x08\x0b\x0d\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00"
                              "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x14",
        55);
    // Overwrites the store that the first call wrote, so the next read meets the damaged file in
    // its place.
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(KeychainItemWrapper::storePath(), damaged));

    testing::internal::CaptureStderr();
    // The read is captured so the log line about the unreadable store can be checked; the damaged
    // store counts as absent and a new identifier is made.
    const std::string fresh = QvUtility::getDeviceId();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(fresh, kUUIDForm)) << fresh;
    EXPECT_NE(fresh, first);
    EXPECT_NE(log.find("keychain: unreadable store"), std::string::npos) << log;
    // A second call must return the same identifier, so it was written back in place of the
    // damaged store.
    EXPECT_EQ(QvUtility::getDeviceId(), fresh) << "the new identifier is kept";
}

} // namespace
