#include "services/image/ImageLoader.h"

#include "foundation/NSURL.h"
#include "foundation/RunLoop.h"
#include "services/http/HTTPDataClient.h"
#include "services/http/NSURLError.h"
#include "services/image/ImageCache.h"
#include "services/log/LogMacros.h"
#include "ui/UIImage.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The loader's own thread for the disk cache and decoding. Decoding a picture may take long (a
// large or crafted file), so it never runs where it would hold up other transfers or the
// screen; one picture at a time also bounds the memory that decoding takes at once.
class ImageDecodingThread {
public:
    // Returns what then runs on the main queue, or nothing.
    using Step = std::function<RunLoop::Task()>;

    static ImageDecodingThread& shared()
    {
        // Made after the run loop, so torn down before it: what is left is dropped, and the
        // thread ends before the objects it posts into are gone.
        RunLoop::main();
        static ImageDecodingThread thread;
        return thread;
    }

    void perform(Step step)
    {
        RunLoop::main().beginOutsideWork();
        {
            std::lock_guard lock(m_mutex);
            m_steps.push_back(std::move(step));
        }
        m_wakeup.notify_one();
    }

    ~ImageDecodingThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wakeup.notify_one();
        m_thread.join();
        for (size_t i = 0; i < m_steps.size(); ++i)
            RunLoop::main().endOutsideWork();
    }

private:
    ImageDecodingThread()
        : m_thread([this] { run(); })
    {
    }

    void run()
    {
        while (true) {
            Step step;
            {
                std::unique_lock lock(m_mutex);
                m_wakeup.wait(lock, [this] { return m_stopping || !m_steps.empty(); });
                if (m_stopping)
                    return;
                step = std::move(m_steps.front());
                m_steps.pop_front();
            }
            RunLoop::Task then;
            try {
                then = step();
            } catch (...) {
                // Its main-queue part is then simply not run; the thread goes on.
            }
            if (then)
                RunLoop::main().post(std::move(then));
            RunLoop::main().endOutsideWork();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wakeup;
    std::deque<Step> m_steps;
    bool m_stopping { false };
    std::thread m_thread;
};

// Decoding thread side.
std::shared_ptr<UIImage> decode(const ImageLoader::Decoder& decoder, const std::string& bytes)
{
    try {
        if (decoder)
            return decoder(bytes);
        return UIImage::imageWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    } catch (...) {
        // Too large to hold: the load fails like any other undecodable reply.
        return nullptr;
    }
}

void fail(const ImageLoader::Completion& completed, const std::shared_ptr<NSURL>& url, NSErrorPtr error)
{
    logVerbose("image load failed ({}): {}", url ? url->absoluteString() : std::string("no URL"), error->description());
    if (completed)
        completed(nullptr, std::move(error), ImageCacheTypeNone, url);
}

// Pictures in flight from the network, from their request to the end of their decoding: at most
// kPicturesInFlight, as on the phone; the others wait their turn here, their request not yet made.
// So no more than that many bodies wait in memory for the decoder, and a detail of many large
// pictures does not share the line so many ways that the later ones time out. Decoding thread
// only.
constexpr int kPicturesInFlight = 6;

void startDownload(const std::shared_ptr<NSURL>& url, ImageLoader::Decoder decoder, ImageLoader::Progress progress,
    ImageLoader::Completion completed);

struct PicturesInFlight {
    int running { 0 };
    std::deque<std::function<void()>> waiting;
};

PicturesInFlight& picturesInFlight()
{
    static PicturesInFlight shared;
    return shared;
}

void startOrQueuePicture(std::function<void()> start)
{
    auto& flight = picturesInFlight();
    if (flight.running < kPicturesInFlight) {
        ++flight.running;
        return start();
    }
    // A waiting picture is work still to come: a settle waits for it too.
    RunLoop::main().beginOutsideWork();
    flight.waiting.push_back(std::move(start));
}

// Held by a picture's decoding step; its end lets the next waiting picture go.
struct PictureInFlight {
    PictureInFlight() = default;
    PictureInFlight(const PictureInFlight&) = delete;
    PictureInFlight& operator=(const PictureInFlight&) = delete;
    ~PictureInFlight()
    {
        auto& flight = picturesInFlight();
        --flight.running;
        if (flight.waiting.empty())
            return;
        auto next = std::move(flight.waiting.front());
        flight.waiting.pop_front();
        ++flight.running;
        next();
        RunLoop::main().endOutsideWork();
    }
};

void download(const std::shared_ptr<NSURL>& url, ImageLoader::Decoder decoder, ImageLoader::Progress progress,
    ImageLoader::Completion completed)
{
    ImageDecodingThread::shared().perform(
        [start = [url, decoder = std::move(decoder), progress = std::move(progress), completed = std::move(completed)]() mutable {
            startDownload(url, std::move(decoder), std::move(progress), std::move(completed));
        }]() mutable -> RunLoop::Task {
            startOrQueuePicture(std::move(start));
            return nullptr;
        });
}

void startDownload(const std::shared_ptr<NSURL>& url, ImageLoader::Decoder decoder, ImageLoader::Progress progress,
    ImageLoader::Completion completed)
{
    std::string key = ImageLoader::cacheKeyForURL(*url);
    // The transfer thread only hands the bytes on; decoding and the disk write happen on the
    // decoding thread, and only the image comes back to the main queue.
    HTTPDataClient::GETOnWorker(url->absoluteString(),
        [url, key, decoder = std::move(decoder), progress = std::move(progress), completed = std::move(completed)](
            HTTPReply reply) mutable -> RunLoop::Task {
            ImageDecodingThread::shared().perform([url, key, decoder = std::move(decoder), progress = std::move(progress),
                                                      completed = std::move(completed), reply = std::move(reply)]() mutable -> RunLoop::Task {
                const PictureInFlight held;
                bool ok = !reply.transportError && reply.statusCode >= 200 && reply.statusCode < 300;
                std::shared_ptr<UIImage> image;
                if (ok) {
                    image = decode(decoder, reply.body);
                    if (image)
                        ImageCache::sharedImageCache().storeImageDataToDisk(reply.body, key);
                }
                auto size = static_cast<std::int64_t>(reply.body.size());
                return [url, key, image, size, status = reply.statusCode, transportError = reply.transportError,
                           progress = std::move(progress), completed = std::move(completed)] {
                    if (transportError)
                        return fail(completed, url, transportError);
                    if (status < 200 || status >= 300) {
                        return fail(completed, url,
                            makeURLError(NSURLErrorDomain, NSURLErrorBadServerResponse, "The image could not be loaded.",
                                { { NSErrorFailingURLStringKey, url->absoluteString() }, { HTTPStatusCodeKey, status } }));
                    }
                    if (progress)
                        progress(size, size);
                    if (!image) {
                        return fail(completed, url,
                            makeURLError(NSURLErrorDomain, NSURLErrorCannotDecodeContentData, "The image could not be decoded.",
                                { { NSErrorFailingURLStringKey, url->absoluteString() } }));
                    }
                    ImageCache::sharedImageCache().storeImageInMemory(image, key);
                    if (completed)
                        completed(image, nullptr, ImageCacheTypeNone, url);
                };
            });
            return nullptr;
        });
}

}

ImageLoader& ImageLoader::sharedManager()
{
    static auto* shared = new ImageLoader;
    return *shared;
}

ImageCache& ImageLoader::imageCache() { return ImageCache::sharedImageCache(); }

std::string ImageLoader::cacheKeyForURL(const NSURL& url) { return url.absoluteString(); }

void ImageLoader::downloadImageWithURL(const std::shared_ptr<NSURL>& url, Progress progress, Completion completed)
{
    if (!url) {
        return fail(completed, url, makeURLError(NSURLErrorDomain, NSURLErrorBadURL, "Trying to load an absent URL."));
    }
    auto& cache = imageCache();
    std::string key = cacheKeyForURL(*url);
    if (auto image = cache.imageFromMemoryCacheForKey(key)) {
        if (completed)
            completed(image, nullptr, ImageCacheTypeMemory, url);
        return;
    }
    // The disk is read and decoded on the decoding thread; the answer comes back on a later turn,
    // so the caller's own set-up finishes first.
    ImageDecodingThread::shared().perform([url, key, decoder = m_decoder, progress = std::move(progress),
                                        completed = std::move(completed)]() mutable -> RunLoop::Task {
        std::shared_ptr<UIImage> image;
        if (auto bytes = ImageCache::sharedImageCache().diskImageDataForKey(key)) {
            image = decode(decoder, *bytes);
            if (!image)
                logVerbose("image cache file not readable as an image, loading again ({})", url->absoluteString());
        }
        return [url, key, image, decoder = std::move(decoder), progress = std::move(progress),
                   completed = std::move(completed)]() mutable {
            if (!image)
                return download(url, std::move(decoder), std::move(progress), std::move(completed));
            ImageCache::sharedImageCache().storeImageInMemory(image, key);
            if (completed)
                completed(image, nullptr, ImageCacheTypeDisk, url);
        };
    });
}
