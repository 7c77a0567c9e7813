/*
 * Wraps POSIX and std::filesystem calls for existence checks, folder creation, bounded reads,
 * replacing writes, moves and removal. Failures are reported through fail(), which fills an
 * NSError only when the caller passed a place for one. Writes go to a temporary sibling that is
 * then renamed over the target, and removeStaleTemporaryFiles() clears such siblings left behind.
 * Links get particular handling: createDirectoryAtPath() removes a link in its place,
 * createFileAtPath() replaces a link rather than writing through it, and the move and remove
 * checks look at the link itself.
 */
#include "foundation/NSFileManager.h"

#include "foundation/NSLog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kCocoaErrorDomain = "NSCocoaErrorDomain";

// Codes used in this file are 4 when the path or item is missing, 516 when something is in the
// way, 513 for other write failures and 256 for a failed read; the path goes into userInfo.
void fail(NSErrorPtr* error, long code, const std::string& path, const std::string& reason)
{
    if (!error)
        return;
    auto e = std::make_shared<NSError>();
    e->domain = kCocoaErrorDomain;
    e->code = code;
    e->localizedDescription = reason;
    e->userInfo["NSFilePath"] = path;
    *error = std::move(e);
}

bool writeAll(int fd, const std::string& contents)
{
    const char* p = contents.data();
    size_t left = contents.size();
    // write() may take fewer bytes than asked, so the loop resumes from where it stopped and
    // retries an interrupted call.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

NSFileManager& NSFileManager::defaultManager()
{
    static NSFileManager manager;
    return manager;
}

bool NSFileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const
{
    struct stat st {};
    // stat follows links, so a link to nothing counts as absent; isDirectory is set only when the
    // path exists.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    if (isDirectory)
        *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool NSFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
    std::optional<mode_t> permissions, NSErrorPtr* error) const
{
    if (path.empty()) {
        fail(error, 4, path, "empty path");
        return false;
    }
    struct stat link {};
    // lstat sees the link itself, which is unlinked so that the folder is made at the path rather
    // than wherever the link points.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (::unlink(path.c_str()) != 0) {
            fail(error, 513, path, std::strerror(errno));
            NSLog("folder refused: %@ is a link, which can't be removed", path);
            return false;
        }
        NSLog("folder: %@ was a link; it is removed and a folder made in its place", path);
    }
    bool isDirectory = false;
    if (fileExistsAtPath(path, &isDirectory)) {
        // An existing folder is accepted as it is, and `permissions` is not applied to it.
        if (isDirectory)
            return true;
        fail(error, 516, path, "a file exists at the path");
        return false;
    }
    std::error_code ec;
    fs::path target(path);
    fs::path parent = target.parent_path();
    if (withIntermediateDirectories && !parent.empty()) {
        // Parents are made with the default mode; only the last folder gets `permissions`.
        fs::create_directories(parent, ec);
        if (ec) {
            fail(error, 513, path, ec.message());
            return false;
        }
    }
    if (::mkdir(path.c_str(), permissions.value_or(0755)) != 0) {
        // Another maker may have won the race between the check and mkdir, so a folder there now
        // counts as success.
        if (errno == EEXIST && fileExistsAtPath(path, &isDirectory) && isDirectory)
            return true;
        fail(error, errno == ENOENT ? 4 : 513, path, std::strerror(errno));
        return false;
    }
    // mkdir's mode passes through the umask; the asked-for mode is exact.
    if (permissions)
        ::chmod(path.c_str(), *permissions);
    return true;
}

std::optional<std::string> NSFileManager::contentsAtPath(const std::string& path, std::size_t maxLength, NSErrorPtr* error) const
{
    auto unread = [&](const std::string& why) -> std::optional<std::string> {
        fail(error, 256, path, why);
        return std::nullopt;
    };
    // Looked at before it is opened, so that no device is opened at all; looked at again once
    // open, as the path may have changed in between.
    struct stat st {};
    // An empty or missing path answers nullopt without an error; every other failure sets one.
    if (path.empty())
        return std::nullopt;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        return unread(std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode))
        return unread("it is a folder");
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        NSLog("file refused: %@ %@", path, why);
        return unread(why);
    };
    if (!S_ISREG(st.st_mode))
        return refuse("is not a regular file");
    // Non-blocking: a FIFO put in the file's place meanwhile must not hold the thread.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : unread(std::strerror(errno));
    struct FileCloser {
        int fd;
        ~FileCloser() { ::close(fd); }
    } closer { fd };
    if (::fstat(fd, &st) != 0)
        return unread(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return unread("it is a folder");
    if (!S_ISREG(st.st_mode))
        return refuse("is not a regular file");
    const std::string beyond = "is beyond the bound of " + std::to_string(maxLength) + " bytes";
    if (static_cast<std::uint64_t>(st.st_size) > maxLength)
        return refuse(beyond + " (" + std::to_string(st.st_size) + " bytes)");
    std::string contents(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t length = 0;
    // Read until the end, which may come later than the size said when the file grows.
    for (;;) {
        if (length == contents.size()) {
            if (contents.size() > maxLength)
                return refuse(beyond);
            // Growth is capped at maxLength + 1 so that one byte past the bound shows. With
            // maxLength 5000 and a reported size of 0, the buffer grows to 4096, then to 5001, and
            // filling all 5001 bytes refuses the file.
            contents.resize(std::min(maxLength + 1, std::max<std::size_t>(contents.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd, contents.data() + length, contents.size() - length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return unread(std::strerror(errno));
        }
        if (n == 0)
            break;
        length += static_cast<std::size_t>(n);
    }
    if (length > maxLength)
        return refuse(beyond);
    contents.resize(length);
    return contents;
}

bool NSFileManager::createFileAtPath(const std::string& path, const std::string& contents,
    std::optional<mode_t> permissions, NSErrorPtr* error) const
{
    if (path.empty()) {
        fail(error, 4, path, "empty path");
        return false;
    }
    std::string temp = path + ".XXXXXX";
    // mkstemp creates the file 0600, so it is never wider than asked while it is written, and
    // exclusively: a link planted at the temporary name fails it rather than being followed.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        fail(error, 513, path, std::strerror(errno));
        return false;
    }
    // The mode is set on the open descriptor and the data flushed before the rename, so the file
    // appears under its name complete and with its final mode.
    bool ok = writeAll(fd, contents) && ::fchmod(fd, permissions.value_or(0644)) == 0 && ::fsync(fd) == 0;
    // errno is saved before close(), which may overwrite it; a rename failure replaces it below.
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    struct stat link {};
    const bool replacesLink = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    // rename replaces a link at `path` itself and leaves its target untouched; on any failure the
    // temporary file is removed and the old file stays.
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        if (replacesLink)
            NSLog("file: %@ was a link; the file replaces it and what it pointed at is left alone", path);
        return true;
    }
    if (ok)
        savedErrno = errno;
    ::unlink(temp.c_str());
    fail(error, 513, path, std::strerror(savedErrno));
    return false;
}

bool NSFileManager::moveItemAtPath(const std::string& path, const std::string& toPath, NSErrorPtr* error) const
{
    std::error_code ec;
    // symlink_status counts a link, even a dangling one, as an item; a move is refused whenever an
    // item exists at the new path.
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) {
        fail(error, 4, path, "no such file");
        return false;
    }
    if (toPath.empty() || fs::exists(fs::symlink_status(toPath, ec))) {
        fail(error, 516, toPath, "an item exists at the new path");
        return false;
    }
    if (::rename(path.c_str(), toPath.c_str()) != 0) {
        fail(error, 513, path, std::strerror(errno));
        return false;
    }
    return true;
}

int NSFileManager::removeStaleTemporaryFiles(const std::string& path) const
{
    // createFileAtPath's temporary files are the file's name, a dot and mkstemp's six letters.
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".";
    std::error_code ec;
    fs::directory_iterator entries(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    if (ec)
        return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // For "keychain.plist" the prefix is "keychain.plist.", and a name like
        // "keychain.plist.a1B2c3" qualifies; any six letters or digits after the dot do.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool temporary = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
            [](unsigned char c) { return std::isalnum(c) != 0; });
        std::error_code removeError;
        if (temporary && entry.is_regular_file(removeError) && fs::remove(entry.path(), removeError))
            ++removed;
    }
    // An unreadable folder yields 0, and failed removals are not counted.
    return removed;
}

bool NSFileManager::removeItemAtPath(const std::string& path, NSErrorPtr* error) const
{
    std::error_code ec;
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) {
        fail(error, 4, path, "no such file");
        return false;
    }
    // remove_all removes a folder together with its contents, and removes a link without following
    // it.
    fs::remove_all(path, ec);
    if (ec) {
        fail(error, 513, path, ec.message());
        return false;
    }
    return true;
}
