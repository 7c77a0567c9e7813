#pragma once
// The image loader's two caches: decoded images in memory, and the downloaded bytes on disk in a
// folder of the caches folder, one file per URL named by the MD5 of the URL's text. Each is
// bounded in bytes (the memory cache by the images' decoded pixels, the disk cache by the files'
// sizes) and lets go of the least recently used first; an entry larger than the whole bound is
// not kept. The disk cache keeps its own record of use (the files' modification times, set on
// every read and write), so the order survives a restart whatever the file system does with
// access times. The memory cache is main thread only; the disk calls may run on any thread (the
// loader's decoding thread uses them).

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class UIImage;

class ImageCache {
public:
    static ImageCache& sharedImageCache();

    // The folder below the caches folder that holds the files.
    static constexpr const char* kDiskCacheFolder = "WebImageCache";
    static constexpr std::size_t kDefaultMaxMemoryBytes = 64u << 20;
    static constexpr std::size_t kDefaultMaxDiskBytes = 100u << 20;

    std::string diskCachePath() const;
    std::string defaultCachePathForKey(const std::string& key) const;

    std::shared_ptr<UIImage> imageFromMemoryCacheForKey(const std::string& key);
    // The stored bytes, or empty when there are none; a hit counts as a use.
    std::optional<std::string> diskImageDataForKey(const std::string& key);
    // False when the file could not be written or is larger than the whole bound.
    bool storeImageDataToDisk(const std::string& data, const std::string& key);

    void storeImageInMemory(const std::shared_ptr<UIImage>& image, const std::string& key);

    // The bounds; setting one lets go of what no longer fits at once. Reset puts the defaults back.
    std::size_t maxMemoryBytes() const { return m_maxMemoryBytes; }
    void setMaxMemoryBytes(std::size_t bytes);
    std::size_t maxDiskBytes() const;
    void setMaxDiskBytes(std::size_t bytes);

    std::size_t memoryCount() const { return m_memory.size(); }
    std::size_t memoryBytes() const { return m_memoryBytes; }
    // The sum of the files' sizes, as the cache has recorded them.
    std::size_t diskBytes();
    void clearMemory();
    void clearDisk();

    // An image's cost in memory: its decoded pixels.
    static std::size_t costOf(const UIImage& image);

private:
    ImageCache() = default;
    void trimMemory();

    std::size_t m_maxMemoryBytes { kDefaultMaxMemoryBytes };
    std::size_t m_memoryBytes { 0 };
    // Most recently stored or used first.
    std::list<std::string> m_order;
    struct Entry {
        std::shared_ptr<UIImage> image;
        std::size_t cost { 0 };
        std::list<std::string>::iterator position;
    };
    std::unordered_map<std::string, Entry> m_memory;

    // The disk side, read from the folder on first use and kept in step with it after.
    struct DiskFile {
        std::size_t size { 0 };
        // Larger is more recent.
        std::uint64_t lastUse { 0 };
    };
    void loadDiskIndex();
    void trimDisk();
    void forgetDiskFile(const std::string& name);
    mutable std::mutex m_diskMutex;
    // The folder the record is of; empty before first use.
    std::string m_diskIndexFolder;
    std::size_t m_maxDiskBytes { kDefaultMaxDiskBytes };
    std::size_t m_diskBytes { 0 };
    std::uint64_t m_useCounter { 0 };
    std::map<std::string, DiskFile> m_disk;
};
