#pragma once
// Hostile local files made at test time: property lists nested or shared beyond the reader's
// bounds, and things that are no regular file (a device, a FIFO, a sparse file of gigabytes)
// put where the application reads a file of its own.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crafted {

inline void appendBigEndian(std::string& out, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = size; i-- > 0;)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A binary list of `count` arrays: array i holds array i+1 `fanOut` times (the last one is
// empty), and with `cycle` the last one holds the first. fanOut 1 nests `count` deep; fanOut 2
// shares each array twice, so a reader that copies shared objects makes 2^count of them.
inline std::string binaryArrayChain(std::size_t count, unsigned fanOut = 1, bool cycle = false)
{
    const std::size_t refSize = count < 0x100 ? 1 : count < 0x10000 ? 2 : 4;
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (std::size_t i = 0; i < count; ++i) {
        offsets.push_back(out.size());
        const bool last = i + 1 == count;
        const unsigned held = last ? (cycle ? 1 : 0) : fanOut;
        out += static_cast<char>(0xA0 | held);
        for (unsigned k = 0; k < held; ++k)
            appendBigEndian(out, last ? 0 : i + 1, refSize);
    }
    const std::uint64_t table = out.size();
    const std::size_t offsetSize = table < 0x100 ? 1 : table < 0x10000 ? 2 : 4;
    for (auto offset : offsets)
        appendBigEndian(out, offset, offsetSize);
    out += std::string(6, '\0');
    out += static_cast<char>(offsetSize);
    out += static_cast<char>(refSize);
    appendBigEndian(out, count, 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, table, 8);
    return out;
}

// `unit` `times` over, made by doubling (a million appends one by one are slow unoptimised).
inline std::string repeatedText(const std::string& unit, std::size_t times)
{
    std::string out;
    out.reserve(unit.size() * times);
    std::string block = unit;
    for (std::size_t left = times; left > 0; left >>= 1) {
        if (left & 1)
            out += block;
        if (left > 1)
            block += block;
    }
    return out;
}

// An XML list whose root array holds arrays `depth` deep.
inline std::string xmlArrayNest(std::size_t depth)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + repeatedText("<array>", depth)
        + repeatedText("</array>", depth) + "</plist>\n";
}

// What is put at a path instead of the file the application wrote.
enum class NotAFile { DevZero, DevUrandom, SparseFile, Fifo };

inline const char* nameOf(NotAFile kind)
{
    switch (kind) {
    case NotAFile::DevZero:
        return "a link to /dev/zero";
    case NotAFile::DevUrandom:
        return "a link to /dev/urandom";
    case NotAFile::SparseFile:
        return "a sparse file of 8 GB";
    case NotAFile::Fifo:
        return "a FIFO";
    }
    return "?";
}

inline bool plant(NotAFile kind, const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    switch (kind) {
    case NotAFile::DevZero:
        return ::symlink("/dev/zero", path.c_str()) == 0;
    case NotAFile::DevUrandom:
        return ::symlink("/dev/urandom", path.c_str()) == 0;
    case NotAFile::SparseFile: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const bool ok = ::ftruncate(fd, off_t { 8 } << 30) == 0;
        ::close(fd);
        return ok;
    }
    case NotAFile::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    }
    return false;
}

inline const NotAFile kNotAFile[] = { NotAFile::DevZero, NotAFile::DevUrandom, NotAFile::SparseFile, NotAFile::Fifo };

} // namespace crafted
