/*
 * Keeps decoded images in a memory cache with a count limit and least-recently-used eviction, and
 * their raw bytes in files under the caches directory, one file per key. Each file is named by the
 * key's MD5 digest in hex. m_memory maps each key to its image and to the key's node in m_order, a
 * list kept most recent first. Every hit and every store moves the key to the front, and
 * trimMemory drops keys from the back. Disk reads and writes go through the shared file manager
 * and report failure by an empty result or false.
 */
#include "services/image/SDImageCache.h"

#include "foundation/MD5Digest.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "services/log/DDLogMacros.h"
#include "ui/UIImage.h"

namespace {

// Two lowercase hex digits per byte, high nibble first: a byte of 0xA5 gives "a5".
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

SDImageCache& SDImageCache::sharedImageCache()
{
    // Never destroyed: images may still be handed out while the process ends.
    static auto* shared = new SDImageCache;
    return *shared;
}

std::string SDImageCache::diskCachePath() const { return NSCachesDirectoryPath() + "/" + kDiskCacheFolder; }

std::string SDImageCache::defaultCachePathForKey(const std::string& key) const
{
    // The digest keeps any text of the URL out of the path.
    return diskCachePath() + "/" + hex(MD5Digest::digest(key));
}

std::shared_ptr<UIImage> SDImageCache::imageFromMemoryCacheForKey(const std::string& key)
{
    auto it = m_memory.find(key);
    if (it == m_memory.end())
        return nullptr;
    // splice relinks the existing node instead of copying it, so the iterator stored in the entry
    // stays valid.
    m_order.splice(m_order.begin(), m_order, it->second.position);
    return it->second.image;
}

std::optional<std::string> SDImageCache::diskImageDataForKey(const std::string& key) const
{
    return NSFileManager::defaultManager().contentsAtPath(defaultCachePathForKey(key));
}

void SDImageCache::storeImageInMemory(const std::shared_ptr<UIImage>& image, const std::string& key)
{
    if (!image)
        return;
    if (auto it = m_memory.find(key); it != m_memory.end()) {
        it->second.image = image;
        m_order.splice(m_order.begin(), m_order, it->second.position);
        return;
    }
    // The key goes in front first, so m_order.begin() is the new node that the entry records as
    // its position.
    m_order.push_front(key);
    m_memory.emplace(key, Entry { image, m_order.begin() });
    trimMemory();
}

bool SDImageCache::storeImage(const std::shared_ptr<UIImage>& image, const std::string& data, const std::string& key)
{
    storeImageInMemory(image, key);
    return storeImageDataToDisk(data, key);
}

bool SDImageCache::storeImageDataToDisk(const std::string& data, const std::string& key) const
{
    auto& files = NSFileManager::defaultManager();
    NSErrorPtr error;
    if (!files.createDirectoryAtPath(diskCachePath(), true, std::nullopt, &error)
        || !files.createFileAtPath(defaultCachePathForKey(key), data, std::nullopt, &error)) {
        DDLogVerbose("image cache not written: {}", error ? error->localizedDescription : std::string("unknown reason"));
        return false;
    }
    return true;
}

void SDImageCache::setMaxMemoryCountLimit(std::size_t limit)
{
    m_maxMemoryCount = limit;
    trimMemory();
}

void SDImageCache::trimMemory()
{
    // A limit of 0 means no limit. The back of m_order is the least recently used key. Its map
    // entry is erased before the node is popped, because erase reads the key from that node.
    while (m_maxMemoryCount > 0 && m_memory.size() > m_maxMemoryCount) {
        m_memory.erase(m_order.back());
        m_order.pop_back();
    }
}

void SDImageCache::clearMemory()
{
    m_memory.clear();
    m_order.clear();
}

void SDImageCache::clearDisk()
{
    auto& files = NSFileManager::defaultManager();
    if (files.fileExistsAtPath(diskCachePath()))
        files.removeItemAtPath(diskCachePath());
}
