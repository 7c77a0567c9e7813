#pragma once
// The image loader's two caches: decoded images in memory, and the downloaded bytes on disk in a
// folder of the caches folder, one file per URL named by the MD5 of the URL's text. The memory
// cache keeps the most recently stored images up to a count; the disk cache keeps everything
// until it is cleared. The memory cache is main thread only; the disk calls (const) touch only
// the files and may run on the HTTP worker.

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class UIImage;

class ImageCache {
public:
    static ImageCache& sharedImageCache();

    // The folder below the caches folder that holds the files.
    static constexpr const char* kDiskCacheFolder = "WebImageCache";
    std::string diskCachePath() const;
    std::string defaultCachePathForKey(const std::string& key) const;

    std::shared_ptr<UIImage> imageFromMemoryCacheForKey(const std::string& key);
    // The stored bytes, or empty when there are none.
    std::optional<std::string> diskImageDataForKey(const std::string& key) const;
    // False when the file could not be written.
    bool storeImageDataToDisk(const std::string& data, const std::string& key) const;

    void storeImageInMemory(const std::shared_ptr<UIImage>& image, const std::string& key);
    // Memory, then the bytes to disk; false when the file could not be written.
    bool storeImage(const std::shared_ptr<UIImage>& image, const std::string& data, const std::string& key);

    std::size_t maxMemoryCountLimit() const { return m_maxMemoryCount; }
    void setMaxMemoryCountLimit(std::size_t limit);
    std::size_t memoryCount() const { return m_memory.size(); }
    void clearMemory();
    void clearDisk();

private:
    ImageCache() = default;
    void trimMemory();

    std::size_t m_maxMemoryCount { 200 };
    // Most recently stored or used first.
    std::list<std::string> m_order;
    struct Entry {
        std::shared_ptr<UIImage> image;
        std::list<std::string>::iterator position;
    };
    std::unordered_map<std::string, Entry> m_memory;
};
