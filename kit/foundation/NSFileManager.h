#pragma once
// The file system as the application sees it. Failures are return values (false or an empty
// optional), with the reason in `error` when one is asked for; nothing throws.

#include "foundation/NSError.h"

#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

class NSFileManager {
public:
    static NSFileManager& defaultManager();

    bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;

    // Creates the folder (and its missing parents when asked). An existing folder is success.
    // `permissions` applies to the last folder only, when this call creates it. A link in the
    // folder's place is not followed: it is removed (logged) and the folder made, so that nothing
    // written into the folder lands where the link pointed.
    bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
        std::optional<mode_t> permissions = std::nullopt, NSErrorPtr* error = nullptr) const;

    // The whole file, or empty when it can't be read (a missing file or a folder, silently).
    // Only a regular file of at most `maxLength` bytes is read (a link to one is followed);
    // anything else (a device, a FIFO, a larger file, sparse or not) is refused with a log line,
    // without blocking and without reading it. `error` tells a missing file (left empty) from
    // one that is there but was not read (set, with the reason): a caller that writes the file
    // back must not write over one it never read.
    std::optional<std::string> contentsAtPath(const std::string& path, std::size_t maxLength = kDefaultFileReadLimit,
        NSErrorPtr* error = nullptr) const;
    // The bound of a read that states none: above a picture's bound and a cached reply's.
    static constexpr std::size_t kDefaultFileReadLimit = 64u << 20;

    // Writes the whole file through a temporary file and a rename, so a reader sees the old
    // or the new contents, never a part. The file is never more open than `permissions`
    // (default 0644), not even for a moment. The folder must exist. Every file the application
    // writes whole goes through here: the temporary file is made exclusively (never through a
    // link planted at its name) and the rename replaces a link at `path` rather than writing
    // where it points (logged).
    bool createFileAtPath(const std::string& path, const std::string& contents,
        std::optional<mode_t> permissions = std::nullopt, NSErrorPtr* error = nullptr) const;

    // Moves a file or folder to a new path in the same file system. An item already at the new
    // path is never replaced: that is a failure, as is a missing source.
    bool moveItemAtPath(const std::string& path, const std::string& toPath, NSErrorPtr* error = nullptr) const;

    // Removes the temporary files that createFileAtPath left beside `path` when the process ended
    // during a write; answers how many. Only for a file that one writer writes at a time: a write
    // of it in progress elsewhere would lose its temporary file.
    int removeStaleTemporaryFiles(const std::string& path) const;

    // Removes a file, or a folder with everything in it. A missing item is a failure.
    bool removeItemAtPath(const std::string& path, NSErrorPtr* error = nullptr) const;

private:
    NSFileManager() = default;
};
