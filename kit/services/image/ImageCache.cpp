/*
 * Keeps decoded images in a memory cache bounded by pixel cost, with recency tracked by a list
 * whose iterators the map entries hold. Downloaded bytes are kept on disk, one file per key named
 * by the hex MD5 of the key, with a size-and-use record per file. That record is built lazily from
 * the folder and rebuilt whenever the caches folder changes. Both sides evict the least recently
 * used entry until under their bound. Disk methods take m_diskMutex, while the memory methods take
 * no lock.
 */
#include "services/image/ImageCache.h"

#include "foundation/MD5Digest.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "services/log/LogMacros.h"
#include "ui/UIImage.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Each byte becomes two lowercase hex digits, high nibble first, so a byte of 0x3A gives "3a" and
// a 16-byte MD5 digest gives 32 characters.
std::string hex(const MD5Digest::Digest& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (auto byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}

ImageCache& ImageCache::sharedImageCache()
{
    // Never destroyed: images may still be handed out while the process ends.
    static auto* shared = new ImageCache;
    return *shared;
}

std::string ImageCache::diskCachePath() const { return NSCachesDirectoryPath() + "/" + kDiskCacheFolder; }

std::string ImageCache::defaultCachePathForKey(const std::string& key) const
{
    // The digest keeps any text of the URL out of the path.
    return diskCachePath() + "/" + hex(MD5Digest::digest(key));
}

// An image with no pixels still costs 1, so every stored entry adds to m_memoryBytes.
std::size_t ImageCache::costOf(const UIImage& image) { return std::max<std::size_t>(image.pixels().size(), 1); }

std::shared_ptr<UIImage> ImageCache::imageFromMemoryCacheForKey(const std::string& key)
{
    auto it = m_memory.find(key);
    if (it == m_memory.end())
        return nullptr;
    // Moving the hit to the front of the list marks it most recently used, in constant time and
    // without invalidating the stored iterator.
    m_order.splice(m_order.begin(), m_order, it->second.position);
    return it->second.image;
}

void ImageCache::storeImageInMemory(const std::shared_ptr<UIImage>& image, const std::string& key)
{
    if (!image)
        return;
    std::size_t cost = costOf(*image);
    // Replacing a key first takes out the old entry and its cost, so a key is never counted twice;
    // an oversized replacement therefore also drops the old image.
    if (auto it = m_memory.find(key); it != m_memory.end()) {
        m_memoryBytes -= it->second.cost;
        m_order.erase(it->second.position);
        m_memory.erase(it);
    }
    // Keeping it would only push out everything else and then itself.
    if (cost > m_maxMemoryBytes)
        return;
    // The iterator to the new front element is kept in the entry, so later hits and replacements
    // can unlink the key directly.
    m_order.push_front(key);
    m_memory.emplace(key, Entry { image, cost, m_order.begin() });
    m_memoryBytes += cost;
    // The new entry is at the front and its cost is within the bound, so trimming removes older
    // entries before it.
    trimMemory();
}

void ImageCache::setMaxMemoryBytes(std::size_t bytes)
{
    m_maxMemoryBytes = bytes;
    trimMemory();
}

void ImageCache::trimMemory()
{
    // The back of the list is the least recently used key; every key in the list has a map entry,
    // so the find always succeeds.
    while (m_memoryBytes > m_maxMemoryBytes && !m_order.empty()) {
        auto it = m_memory.find(m_order.back());
        m_memoryBytes -= it->second.cost;
        m_memory.erase(it);
        m_order.pop_back();
    }
}

void ImageCache::clearMemory()
{
    m_memory.clear();
    m_order.clear();
    m_memoryBytes = 0;
}

void ImageCache::loadDiskIndex()
{
    // The home folder, and with it the caches folder, may change (between tests).
    std::string folder = diskCachePath();
    // Same folder as the current record: nothing to reread.
    if (m_diskIndexFolder == folder)
        return;
    m_diskIndexFolder = folder;
    m_disk.clear();
    m_diskBytes = 0;
    // Oldest use first, so that the counter gives the files their order.
    std::vector<std::pair<std::filesystem::file_time_type, std::pair<std::string, std::size_t>>> found;
    std::error_code error;
    // A missing folder sets the error, so the loop does not run and the record starts empty; files
    // whose type, size or time cannot be read are skipped.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError))
            continue;
        auto size = it->file_size(fileError);
        auto time = it->last_write_time(fileError);
        if (!fileError)
            found.push_back({ time, { it->path().filename().string(), static_cast<std::size_t>(size) } });
    }
    // Sorting by modification time puts the oldest first, so the counter hands it the smallest
    // lastUse.
    std::sort(found.begin(), found.end());
    for (auto& [time, file] : found) {
        m_disk[file.first] = DiskFile { file.second, ++m_useCounter };
        m_diskBytes += file.second;
    }
    // The folder may already hold more than the bound, for example after setMaxDiskBytes lowered
    // it before the first load.
    trimDisk();
}

void ImageCache::forgetDiskFile(const std::string& name)
{
    auto it = m_disk.find(name);
    if (it == m_disk.end())
        return;
    m_diskBytes -= it->second.size;
    m_disk.erase(it);
}

void ImageCache::trimDisk()
{
    // The oldest file is found by a linear scan over lastUse, which is unique because the counter
    // only grows.
    while (m_diskBytes > m_maxDiskBytes && !m_disk.empty()) {
        auto oldest = std::min_element(m_disk.begin(), m_disk.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        std::string name = oldest->first;
        // The file is dropped from the record before it is deleted, so a failed delete is only
        // logged and the loop still ends.
        forgetDiskFile(name);
        std::error_code error;
        std::filesystem::remove(m_diskIndexFolder + "/" + name, error);
        if (error)
            logVerbose("image cache file not removed: {}", error.message());
    }
}

std::optional<std::string> ImageCache::diskImageDataForKey(const std::string& key)
{
    // The file is read before the lock is taken; the record is then brought in line with what was
    // found.
    std::string path = defaultCachePathForKey(key);
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    std::lock_guard lock(m_diskMutex);
    loadDiskIndex();
    std::string name = std::filesystem::path(path).filename().string();
    auto it = m_disk.find(name);
    // A missing file is dropped from the record, so its size stops counting.
    if (!bytes) {
        forgetDiskFile(name);
        return std::nullopt;
    }
    if (it == m_disk.end()) {
        // Written behind the cache's back: counted from now on.
        it = m_disk.emplace(name, DiskFile { bytes->size(), 0 }).first;
        m_diskBytes += bytes->size();
    }
    // Touching the modification time too keeps this use in the order after a reload; failure to
    // set the time is ignored.
    it->second.lastUse = ++m_useCounter;
    std::error_code error;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
    trimDisk();
    return bytes;
}

bool ImageCache::storeImageDataToDisk(const std::string& data, const std::string& key)
{
    std::lock_guard lock(m_diskMutex);
    loadDiskIndex();
    std::string path = defaultCachePathForKey(key);
    std::string name = std::filesystem::path(path).filename().string();
    // Checked before writing, since such a file would be evicted at once by trimDisk.
    if (data.size() > m_maxDiskBytes) {
        logVerbose("image cache not written: {} bytes are more than the whole cache may hold", data.size());
        return false;
    }
    auto& files = NSFileManager::defaultManager();
    NSErrorPtr error;
    if (!files.createDirectoryAtPath(diskCachePath(), true, std::nullopt, &error)
        || !files.createFileAtPath(path, data, std::nullopt, &error)) {
        logVerbose("image cache not written: {}", error ? error->localizedDescription : std::string("unknown reason"));
        return false;
    }
    // Forgetting the old record first keeps a rewrite from being counted twice: 10 bytes replaced
    // by 30 changes the total by -10 then +30.
    forgetDiskFile(name);
    m_disk[name] = DiskFile { data.size(), ++m_useCounter };
    m_diskBytes += data.size();
    trimDisk();
    return true;
}

std::size_t ImageCache::maxDiskBytes() const
{
    std::lock_guard lock(m_diskMutex);
    return m_maxDiskBytes;
}

void ImageCache::setMaxDiskBytes(std::size_t bytes)
{
    std::lock_guard lock(m_diskMutex);
    m_maxDiskBytes = bytes;
    // With no record loaded yet, the new bound takes effect when loadDiskIndex trims after its
    // first read.
    if (!m_diskIndexFolder.empty())
        trimDisk();
}

std::size_t ImageCache::diskBytes()
{
    std::lock_guard lock(m_diskMutex);
    loadDiskIndex();
    return m_diskBytes;
}

void ImageCache::clearDisk()
{
    std::lock_guard lock(m_diskMutex);
    auto& files = NSFileManager::defaultManager();
    if (files.fileExistsAtPath(diskCachePath()))
        files.removeItemAtPath(diskCachePath());
    m_disk.clear();
    m_diskBytes = 0;
    // Clearing the folder name makes the next disk call rebuild the record from the folder.
    m_diskIndexFolder.clear();
}
