#include "services/image/ImageCache.h"

#include "foundation/MD5Digest.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "services/log/LogMacros.h"
#include "ui/UIImage.h"

namespace {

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

std::shared_ptr<UIImage> ImageCache::imageFromMemoryCacheForKey(const std::string& key)
{
    auto it = m_memory.find(key);
    if (it == m_memory.end())
        return nullptr;
    m_order.splice(m_order.begin(), m_order, it->second.position);
    return it->second.image;
}

std::optional<std::string> ImageCache::diskImageDataForKey(const std::string& key) const
{
    return NSFileManager::defaultManager().contentsAtPath(defaultCachePathForKey(key));
}

void ImageCache::storeImageInMemory(const std::shared_ptr<UIImage>& image, const std::string& key)
{
    if (!image)
        return;
    if (auto it = m_memory.find(key); it != m_memory.end()) {
        it->second.image = image;
        m_order.splice(m_order.begin(), m_order, it->second.position);
        return;
    }
    m_order.push_front(key);
    m_memory.emplace(key, Entry { image, m_order.begin() });
    trimMemory();
}

bool ImageCache::storeImage(const std::shared_ptr<UIImage>& image, const std::string& data, const std::string& key)
{
    storeImageInMemory(image, key);
    return storeImageDataToDisk(data, key);
}

bool ImageCache::storeImageDataToDisk(const std::string& data, const std::string& key) const
{
    auto& files = NSFileManager::defaultManager();
    NSErrorPtr error;
    if (!files.createDirectoryAtPath(diskCachePath(), true, std::nullopt, &error)
        || !files.createFileAtPath(defaultCachePathForKey(key), data, std::nullopt, &error)) {
        logVerbose("image cache not written: {}", error ? error->localizedDescription : std::string("unknown reason"));
        return false;
    }
    return true;
}

void ImageCache::setMaxMemoryCountLimit(std::size_t limit)
{
    m_maxMemoryCount = limit;
    trimMemory();
}

void ImageCache::trimMemory()
{
    while (m_maxMemoryCount > 0 && m_memory.size() > m_maxMemoryCount) {
        m_memory.erase(m_order.back());
        m_order.pop_back();
    }
}

void ImageCache::clearMemory()
{
    m_memory.clear();
    m_order.clear();
}

void ImageCache::clearDisk()
{
    auto& files = NSFileManager::defaultManager();
    if (files.fileExistsAtPath(diskCachePath()))
        files.removeItemAtPath(diskCachePath());
}
