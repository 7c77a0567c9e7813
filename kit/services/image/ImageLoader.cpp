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

// Pictures in flight from the network, from their request to the end of their decoding: at most
// kPicturesInFlight, as on the phone; the others wait their turn here, their request not yet made.
// So no more than that many bodies wait in memory for the decoder, and a detail of many large
// pictures does not share the line so many ways that the later ones time out.
constexpr int kPicturesInFlight = 6;

struct PicturesInFlight {
    int running { 0 };
    std::deque<std::function<void()>> waiting;
};

// The loader's own thread for the disk cache and decoding. Decoding a picture may take long (a
// large or crafted file), so it never runs where it would hold up other transfers or the
// screen; one picture at a time also bounds the memory that decoding takes at once. It keeps the
// pictures in flight, which only it touches.
class ImageDecodingThread {
public:
    // Returns what then runs on the main queue, or nothing.
    using Step = std::function<RunLoop::Task()>;

    // Never destroyed: the end of the process stops and joins the thread before anything it uses
    // is gone, so no order of the statics' teardown matters. The thread starts with the first step.
    static ImageDecodingThread& shared()
    {
        static auto* thread = new ImageDecodingThread;
        return *thread;
    }

    // Once the thread has stopped, the step is dropped: the process is ending.
    void perform(Step step)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            RunLoop::main().beginOutsideWork();
            m_steps.push_back(std::move(step));
        }
        m_wakeup.notify_one();
    }

    PicturesInFlight& flight() { return m_flight; }

    bool stopping() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopping;
    }

    // No step is taken from now on; the thread ends once the one it runs is done.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wakeup.notify_one();
    }

    // After stop(): waits for the thread, then drops the steps and pictures that were waiting.
    void join()
    {
        if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id())
            return;
        m_thread.join();
        std::deque<Step> steps;
        {
            std::lock_guard lock(m_mutex);
            steps.swap(m_steps);
        }
        auto waiting = std::move(m_flight.waiting);
        for (size_t i = 0; i < steps.size() + waiting.size(); ++i)
            RunLoop::main().endOutsideWork();
    }

private:
    ImageDecodingThread() = default;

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

    mutable std::mutex m_mutex;
    std::condition_variable m_wakeup;
    std::deque<Step> m_steps;
    bool m_stopping { false };
    PicturesInFlight m_flight;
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

void startDownload(const std::shared_ptr<NSURL>& url, ImageLoader::Decoder decoder, ImageLoader::Progress progress,
    ImageLoader::Completion completed);

// Decoding thread only.
PicturesInFlight& picturesInFlight() { return ImageDecodingThread::shared().flight(); }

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
        // The process is ending: what waits is dropped with the thread, unrequested.
        if (flight.waiting.empty() || ImageDecodingThread::shared().stopping())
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

void ImageLoader::stopDecodingThread() { ImageDecodingThread::shared().stop(); }

void ImageLoader::joinDecodingThread() { ImageDecodingThread::shared().join(); }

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
