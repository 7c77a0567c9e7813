/*
 * Exercises the image view loading extension end to end against a loopback server. It covers the
 * placeholder and spinner while loading, the memory and disk caches behind them, failures, damaged
 * JPEGs, completion delivery, and the loader's thread and concurrency rules. The fixture registers
 * routes in SetUp; those in Stall mode hold their reply until server.release(), so a test can look
 * at a view while its load is pending. Tests turn the main run loop with waitUntil or runPending
 * so posted completions land before the checks. Separate tests check the caches' byte bounds
 * directly and the loader's cap on pictures in flight.
 */
#include "HostilePictures.h"
#include "HangGuard.h"
#include "HudTesting.h"
#include "LoopbackServer.h"
#include "PictureFiles.h"

#include "QvKit/UIImageView+ImageCache.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSURL.h"
#include "foundation/NSPathUtilities.h"
#include "services/http/HTTPDataClient.h"
#include "services/image/ImageCache.h"
#include "services/image/UIImageView+ImageLoading.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UIImage.h"
#include "ui/UIImageView.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A real PNG of the given size, filled with one colour.
std::string png(int width, int height, std::uint8_t red)
{
    // Four bytes per pixel, with only red and alpha set, so each pixel is (red, 0, 0, 255); for
    // example, 4 × 3 gives 48 bytes.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = red;
        pixels[i + 3] = 255;
    }
    return PictureFiles::png(width, height, 4, pixels);
}

struct ImageCacheTest : HudTest {
    void SetUp() override
    {
        HudTest::SetUp();
        // Emptying the shared disk store means a disk hit in a test can only come from that test's
        // own download.
        ImageCache::sharedImageCache().clearDisk();
        server.on("/logo.png", { 200, "image/png", png(4, 3, 200) });
        // These stalled routes keep their loads pending until server.release(), including the 404,
        // whose failure is held the same way.
        server.on("/held/a.png", { 200, "image/png", png(5, 5, 10), LoopbackServer::Mode::Stall });
        server.on("/held/b.png", { 200, "image/png", png(6, 6, 20), LoopbackServer::Mode::Stall });
        server.on("/held/missing.png", { 404, "text/plain", "not here", LoopbackServer::Mode::Stall });
        server.on("/not-an-image.png", { 200, "image/png", "<html>oops</html>" });
        server.on("/huge.png", { 200, "image/png", hostilePicture("png-9000-square.png") });
        server.on("/short.pnm", { 200, "image/x-portable-graymap", hostilePicture("pnm-16bit-short.pnm") });
        // A one-pixel opaque black image; tests compare the view's image pointer with it to tell
        // whether a load replaced it.
        placeholder = UIImage::imageWithPixels(1, 1, { 0, 0, 0, 255 });
        placeholder->setName("ic_users_default");
    }

    std::shared_ptr<UIImageView> imageView()
    {
        auto view = UIView::make<UIImageView>(CGRectMake(0, 0, 80, 80));
        // Adding the view under the root view puts it in the shown window, so layout and subview
        // checks act on a live view hierarchy.
        root->view()->addSubview(view);
        return view;
    }

    static std::vector<std::shared_ptr<UIActivityIndicatorView>> spinnersOn(const std::shared_ptr<UIView>& view)
    {
        std::vector<std::shared_ptr<UIActivityIndicatorView>> spinners;
        for (auto& subview : view->subviews())
            if (auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(subview))
                spinners.push_back(spinner);
        return spinners;
    }

    // Until the load's completion has taken the spinner away.
    static bool waitForLoadEnd(const std::shared_ptr<UIImageView>& view)
    {
        // The end of a load is detected by the spinner accessor going empty, not by the image
        // changing, so failed loads that keep the placeholder also end the wait.
        return RunLoop::main().waitUntil([&] { return !UIImageViewImageCache::activityIndicator(*view); }, kHangGuardSeconds);
    }

    LoopbackServer server;
    std::shared_ptr<UIImage> placeholder;
};

TEST_F(ImageCacheTest, ANetworkLoadSpinsUntilTheImageArrivesThenMemoryAndDiskServeIt)
{
    auto first = imageView();
    // A cache miss: the placeholder is set before the call returns, and the download runs
    // afterwards.
    UIImageViewImageCache::cacheImageWithURL(first, server.url("/logo.png"), placeholder);
    EXPECT_EQ(first->image(), placeholder);
    ASSERT_TRUE(waitForLoadEnd(first));
    ASSERT_TRUE(first->image());
    EXPECT_EQ(first->image()->pixelWidth(), 4);
    EXPECT_EQ(first->image()->pixelHeight(), 3);
    EXPECT_TRUE(spinnersOn(first).empty());
    EXPECT_EQ(server.requestCount("/logo.png"), 1);

    // From memory: the image is there when the call returns, and no spinner is ever added.
    auto second = imageView();
    UIImageViewImageCache::cacheImageWithURL(second, server.url("/logo.png"), placeholder);
    EXPECT_EQ(second->image(), first->image());
    EXPECT_FALSE(UIImageViewImageCache::activityIndicator(*second));
    // Running posted work shows that no spinner gets added late.
    RunLoop::main().runPending();
    EXPECT_TRUE(spinnersOn(second).empty());

    // From disk, in a file named by the URL's digest in the caches folder.
    auto& cache = ImageCache::sharedImageCache();
    std::string file = cache.defaultCachePathForKey(server.url("/logo.png"));
    EXPECT_EQ(file.rfind(NSCachesDirectoryPath() + "/WebImageCache/", 0), 0u) << file;
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(file));
    // With memory cleared, the next load can only come from the file; the request count staying at
    // one shows the server was not asked again.
    cache.clearMemory();
    auto third = imageView();
    UIImageViewImageCache::cacheImageWithURL(third, server.url("/logo.png"), placeholder);
    // A disk hit still completes later, so the placeholder shows first.
    EXPECT_EQ(third->image(), placeholder);
    ASSERT_TRUE(waitForLoadEnd(third));
    ASSERT_TRUE(third->image());
    EXPECT_EQ(third->image()->pixelWidth(), 4);
    EXPECT_EQ(server.requestCount("/logo.png"), 1);
}

TEST_F(ImageCacheTest, TwoLoadsOnOneViewShareOneSpinnerAndOnlyTheLaterImageShows)
{
    auto view = imageView();
    // Both URLs stall, so neither can complete before the spinner checks below.
    UIImageViewImageCache::cacheImageWithURL(view, server.url("/held/a.png"), placeholder);
    UIImageViewImageCache::cacheImageWithURL(view, server.url("/held/b.png"), placeholder);
    RunLoop::main().runPending();
    auto spinners = spinnersOn(view);
    ASSERT_EQ(spinners.size(), 1u);
    EXPECT_TRUE(spinners[0]->isAnimating());
    EXPECT_EQ(spinners[0]->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleWhiteLarge);
    EXPECT_EQ(view->image(), placeholder);

    // Releasing lets both replies through; the earlier one still lands in the cache even though
    // the view does not show it.
    server.release();
    auto& cache = ImageCache::sharedImageCache();
    // Both replies have come back once the earlier one is cached and the later one shown.
    ASSERT_TRUE(RunLoop::main().waitUntil([&] {
        return cache.imageFromMemoryCacheForKey(server.url("/held/a.png")) && view->image() != placeholder;
    }, kHangGuardSeconds));
    // Width 6 is b.png, the later URL, whereas a.png is 5 wide.
    EXPECT_EQ(view->image()->pixelWidth(), 6);
    EXPECT_TRUE(spinnersOn(view).empty());
    EXPECT_FALSE(UIImageViewImageCache::activityIndicator(*view));
}

TEST_F(ImageCacheTest, AnAbsentOrEmptyURLLeavesTheViewExactlyAsItWas)
{
    // Both an absent optional and an empty string are tried, each on a fresh view that already
    // holds a 2 × 2 white image.
    for (auto url : { std::optional<std::string>(), std::optional<std::string>("") }) {
        SCOPED_TRACE(url ? "empty text" : "absent");
        auto view = imageView();
        auto before = UIImage::imageWithPixels(2, 2, std::vector<std::uint8_t>(16, 255));
        view->setImage(before);
        UIImageViewImageCache::cacheImageWithURL(view, url, placeholder);
        RunLoop::main().runPending();
        EXPECT_EQ(view->image(), before);
        // No subviews at all means no spinner was ever added, not merely removed.
        EXPECT_TRUE(view->subviews().empty());
        EXPECT_FALSE(UIImageViewImageCache::activityIndicator(*view));
    }
}

TEST_F(ImageCacheTest, AFailedLoadTakesTheSpinnerAwayAndKeepsThePlaceholder)
{
    struct Case {
        const char* name;
        std::string url;
        bool spinnerShows;
    };
    // Only the stalled 404 is certain to be still pending when the test looks for a spinner; for
    // the other cases the test does not check whether one appeared.
    const Case cases[] = {
        { "status 404", server.url("/held/missing.png"), true },
        { "bytes that are no image", server.url("/not-an-image.png"), false },
        { "a picture beyond the size bound", server.url("/huge.png"), false },
        { "a format the decoder does not take", server.url("/short.pnm"), false },
        { "text that is no URL", "http://127.0.0.1/商品 图片.png", false },
        { "no server there", "http://127.0.0.1:1/logo.png", false },
        { "a scheme the loader does not fetch", "file:///etc/passwd", false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = imageView();
        UIImageViewImageCache::cacheImageWithURL(view, c.url, placeholder);
        EXPECT_EQ(view->image(), placeholder);
        if (c.spinnerShows) {
            RunLoop::main().runPending();
            EXPECT_EQ(spinnersOn(view).size(), 1u);
            // Releasing the stalled 404 lets its failure end the wait below.
            server.release();
        }
        ASSERT_TRUE(waitForLoadEnd(view));
        // Running posted work first lets a late spinner or image change show up before the checks.
        RunLoop::main().runPending();
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_TRUE(spinnersOn(view).empty());
    }
}

// Bytes an editing tool left in a JPEG, before its tables or before its end: the JPEG library
// warns of them and reads on, and the picture shows in place of the placeholder.
TEST_F(ImageCacheTest, AJPEGTheLibraryReadsPastAWarningInIsShown)
{
    // 16 × 16 RGB with every pixel (255, 140, 0).
    std::vector<std::uint8_t> orange(16 * 16 * 3);
    for (std::size_t i = 0; i < orange.size(); i += 3) {
        orange[i] = 255;
        orange[i + 1] = 140;
    }
    const auto jpeg = PictureFiles::jpeg(16, 16, 3, orange);
    auto beforeEnd = jpeg;
    // Three bytes go just ahead of the last two, which in a normally written JPEG are the
    // end-of-image marker.
    beforeEnd.insert(beforeEnd.size() - 2, "\x00\x11\x22", 3);
    server.on("/before-tables.jpg", { 200, "image/jpeg", PictureFiles::withBytesBeforeTables(jpeg) });
    server.on("/before-end.jpg", { 200, "image/jpeg", beforeEnd });
    for (const char* path : { "/before-tables.jpg", "/before-end.jpg" }) {
        SCOPED_TRACE(path);
        auto view = imageView();
        UIImageViewImageCache::cacheImageWithURL(view, server.url(path), placeholder);
        ASSERT_TRUE(waitForLoadEnd(view));
        ASSERT_TRUE(view->image());
        EXPECT_NE(view->image(), placeholder);
        EXPECT_EQ(view->image()->pixelWidth(), 16);
        EXPECT_EQ(view->image()->pixelHeight(), 16);
    }
}

TEST_F(ImageCacheTest, TheSpinnerStaysCentredWheneverTheImageViewIsLaidOut)
{
    auto view = imageView();
    view->setFrame(CGRectMake(0, 0, 100.3, 60));
    // The spinner is added directly, without a load, so only its placement is under test.
    UIImageViewImageCache::addActivityIndicatorWithStyle(view, UIActivityIndicatorViewStyleWhiteLarge);
    auto spinner = UIImageViewImageCache::activityIndicator(*view);
    ASSERT_TRUE(spinner);
    CGSize size = spinner->bounds().size;
    // Centring uses half the spare space in float, (100.3 − width) × 0.5 across and (60 − height)
    // × 0.5 down; with no autoresizing mask, any later centring must come from layout.
    EXPECT_EQ(spinner->frame(), CGRectMake(static_cast<float>((100.3 - size.width) * 0.5), static_cast<float>((60 - size.height) * 0.5), size.width, size.height));
    EXPECT_EQ(spinner->autoresizingMask(), UIViewAutoresizingNone);

    view->setFrame(CGRectMake(10, 10, 200, 150.7));
    // After the frame changes, a layout pass must re-centre the spinner in the new 200 × 150.7
    // bounds.
    root->view()->layoutIfNeeded();
    EXPECT_EQ(spinner->frame().origin, (CGPoint { static_cast<float>((200 - size.width) * 0.5), static_cast<float>((150.7 - size.height) * 0.5) }));

    UIImageViewImageCache::removeActivityIndicator(*view);
    // The accessor is empty at once; the subview check waits for runPending in case the removal is
    // posted.
    EXPECT_FALSE(UIImageViewImageCache::activityIndicator(*view));
    RunLoop::main().runPending();
    EXPECT_TRUE(spinnersOn(view).empty());
    // Removing again, and laying out without one, do nothing.
    UIImageViewImageCache::removeActivityIndicator(*view);
    root->view()->layoutIfNeeded();
}

TEST_F(ImageCacheTest, ALoaderCompletionRunsOnceOnTheMainThreadAndNotForASupersededLoad)
{
    auto view = imageView();
    std::vector<std::string> completions;
    bool onMain = true;
    auto record = [&](const char* name) {
        // Each completion records its name and whether it got an image or an error, and clears
        // onMain if it ever runs off the main thread.
        return [&, name](const std::shared_ptr<UIImage>& image, NSErrorPtr error, ImageCacheType, const std::shared_ptr<NSURL>&) {
            onMain = onMain && RunLoop::main().isMainThread();
            completions.push_back(std::string(name) + (image ? " image" : "") + (error ? " error" : ""));
        };
    };
    setImageWithURL(view, NSURL::URLWithString(server.url("/held/a.png")), placeholder, nullptr, record("a"));
    // Issued on the same view, this call supersedes the a.png load, so only "missing" should
    // report a completion.
    setImageWithURL(view, NSURL::URLWithString(server.url("/held/missing.png")), placeholder, nullptr, record("missing"));
    server.release();
    // The wait lasts until the missing load has completed and a.png has arrived and been cached,
    // so a completion for a has had every chance to run.
    ASSERT_TRUE(RunLoop::main().waitUntil([&] {
        return !completions.empty() && ImageCache::sharedImageCache().imageFromMemoryCacheForKey(server.url("/held/a.png"));
    }, kHangGuardSeconds));
    RunLoop::main().runPending();
    EXPECT_EQ(completions, std::vector<std::string> { "missing error" });
    EXPECT_TRUE(onMain);
    // The failed load keeps the placeholder, and a.png's image is never applied to the view.
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(ImageCacheTest, DownloadedAndDiskCachedBytesAreDecodedOffTheMainThread)
{
    struct Decodes {
        std::atomic<int> onMain { 0 };
        std::atomic<int> elsewhere { 0 };
    };
    auto decodes = std::make_shared<Decodes>();
    // The replacement decoder counts which thread calls it, then decodes the bytes as usual.
    ImageLoader::sharedManager().setImageDecoder([decodes](const std::string& bytes) {
        ++(RunLoop::main().isMainThread() ? decodes->onMain : decodes->elsewhere);
        return UIImage::imageWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    });
    // The disk read feeds the decoder in the same worker step, so a disk hit decoded off the main
    // thread was also read there.
    for (auto expected : { ImageCacheTypeNone, ImageCacheTypeDisk }) {
        SCOPED_TRACE(expected == ImageCacheTypeNone ? "network" : "disk");
        // Memory is cleared each round, so the second round must read the file the first round
        // wrote.
        ImageCache::sharedImageCache().clearMemory();
        auto view = imageView();
        std::optional<ImageCacheType> cacheType;
        setImageWithURL(view, NSURL::URLWithString(server.url("/logo.png")), placeholder, nullptr,
            [&](const std::shared_ptr<UIImage>&, NSErrorPtr, ImageCacheType type, const std::shared_ptr<NSURL>&) { cacheType = type; });
        ASSERT_TRUE(RunLoop::main().waitUntil([&] { return cacheType.has_value(); }, kHangGuardSeconds));
        EXPECT_EQ(*cacheType, expected);
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->pixelWidth(), 4);
    }
    // One decode per round, both off the main thread; a single request overall shows the second
    // round came from disk.
    EXPECT_EQ(decodes->onMain, 0);
    EXPECT_EQ(decodes->elsewhere, 2);
    EXPECT_EQ(server.requestCount("/logo.png"), 1);
}

}

namespace {

std::shared_ptr<UIImage> picture(int side)
{
    // A square picture with four bytes per pixel, all 255: side 10 gives 400 bytes and side 16
    // gives 1024.
    return UIImage::imageWithPixels(side, side, std::vector<std::uint8_t>(static_cast<size_t>(side * side * 4), 255));
}

using ImageCacheBoundsTest = KitTest;

TEST_F(ImageCacheBoundsTest, TheMemoryCacheKeepsItsDecodedBytesUnderItsBoundLettingTheLeastRecentlyUsedGo)
{
    auto& cache = ImageCache::sharedImageCache();
    EXPECT_EQ(cache.maxMemoryBytes(), ImageCache::kDefaultMaxMemoryBytes);
    // Room for two 10 × 10 pictures (400 bytes each), not three.
    cache.setMaxMemoryBytes(1000);
    cache.storeImageInMemory(picture(10), "a");
    cache.storeImageInMemory(picture(10), "b");
    ASSERT_TRUE(cache.imageFromMemoryCacheForKey("a"));
    // Reading a just before made b the least recently used, so storing c, which would reach 1200
    // bytes against the 1000 bound, drops b.
    cache.storeImageInMemory(picture(10), "c");
    EXPECT_TRUE(cache.imageFromMemoryCacheForKey("a"));
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey("b"));
    EXPECT_TRUE(cache.imageFromMemoryCacheForKey("c"));
    EXPECT_EQ(cache.memoryBytes(), 800u);

    // Larger than the whole bound: not kept, and nothing else pushed out for it.
    cache.storeImageInMemory(picture(16), "huge");
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey("huge"));
    EXPECT_EQ(cache.memoryCount(), 2u);

    // Storing again under a key replaces the entry and its cost.
    cache.storeImageInMemory(picture(5), "a");
    // a now costs 100 bytes (5 × 5 × 4), plus c's 400.
    EXPECT_EQ(cache.memoryBytes(), 500u);
    // A smaller bound lets the least recently used go at once.
    ASSERT_TRUE(cache.imageFromMemoryCacheForKey("c"));
    // c was read just now, so a (100 bytes) goes first, leaving 400, which fits under 450.
    cache.setMaxMemoryBytes(450);
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey("a"));
    EXPECT_TRUE(cache.imageFromMemoryCacheForKey("c"));
    EXPECT_EQ(cache.memoryBytes(), 400u);
}

TEST_F(ImageCacheBoundsTest, TheDiskCacheKeepsItsFilesUnderItsBoundLettingTheLeastRecentlyUsedGo)
{
    auto& cache = ImageCache::sharedImageCache();
    auto& files = NSFileManager::defaultManager();
    cache.clearDisk();
    EXPECT_EQ(cache.maxDiskBytes(), ImageCache::kDefaultMaxDiskBytes);
    // 250 bytes holds two 100-byte files but not three.
    cache.setMaxDiskBytes(250);
    ASSERT_TRUE(cache.storeImageDataToDisk(std::string(100, 'a'), "a"));
    ASSERT_TRUE(cache.storeImageDataToDisk(std::string(100, 'b'), "b"));
    // A read is a use: "b" is now the least recently used.
    ASSERT_TRUE(cache.diskImageDataForKey("a"));
    // Storing c would make 300 bytes, so b, last used before the read of a, is removed.
    ASSERT_TRUE(cache.storeImageDataToDisk(std::string(100, 'c'), "c"));
    EXPECT_TRUE(files.fileExistsAtPath(cache.defaultCachePathForKey("a")));
    EXPECT_FALSE(files.fileExistsAtPath(cache.defaultCachePathForKey("b")));
    EXPECT_FALSE(cache.diskImageDataForKey("b"));
    EXPECT_EQ(cache.diskImageDataForKey("c"), std::string(100, 'c'));
    EXPECT_EQ(cache.diskBytes(), 200u);

    // Larger than the whole bound: not written, nothing else removed for it.
    EXPECT_FALSE(cache.storeImageDataToDisk(std::string(251, 'd'), "d"));
    EXPECT_FALSE(files.fileExistsAtPath(cache.defaultCachePathForKey("d")));
    EXPECT_EQ(cache.diskBytes(), 200u);

    // A smaller bound removes the least recently used at once ("a": "c" was read last).
    cache.setMaxDiskBytes(150);
    EXPECT_FALSE(files.fileExistsAtPath(cache.defaultCachePathForKey("a")));
    EXPECT_TRUE(files.fileExistsAtPath(cache.defaultCachePathForKey("c")));
    EXPECT_EQ(cache.diskBytes(), 100u);
}

// A picture being decoded holds up neither the other downloads (the transfer thread only moves
// bytes) nor the main queue; the decoder is held until the test lets it go.
TEST_F(ImageCacheTest, ADecodeInProgressHoldsUpNeitherOtherDownloadsNorTheMainQueue)
{
    // Gate holds the decoder on whatever thread calls it and records that thread; entered and
    // decodingThread are read only under the mutex.
    struct Gate {
        std::mutex mutex;
        std::condition_variable condition;
        bool entered { false };
        bool open { false };
        std::thread::id decodingThread;
        void letGo()
        {
            {
                std::lock_guard lock(mutex);
                open = true;
            }
            condition.notify_all();
        }
    };
    auto gate = std::make_shared<Gate>();
    // Whatever fails below, the decoding thread is not left waiting.
    std::unique_ptr<Gate, void (*)(Gate*)> opener(gate.get(), [](Gate* g) { g->letGo(); });
    ImageLoader::sharedManager().setImageDecoder([gate](const std::string& bytes) {
        {
            std::unique_lock lock(gate->mutex);
            gate->entered = true;
            gate->decodingThread = std::this_thread::get_id();
            RunLoop::main().post([] { });
            // The decoder waits until letGo or 60 seconds, whichever comes first; the predicate
            // keeps a spurious wakeup from releasing it.
            gate->condition.wait_for(lock, std::chrono::seconds(60), [&] { return gate->open; });
        }
        return UIImage::imageWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    });

    auto view = imageView();
    bool loaded = false;
    setImageWithURL(view, NSURL::URLWithString(server.url("/logo.png")), placeholder, nullptr,
        [&](const std::shared_ptr<UIImage>& image, NSErrorPtr, ImageCacheType, const std::shared_ptr<NSURL>&) { loaded = image != nullptr; });
    auto entered = [&] {
        std::lock_guard lock(gate->mutex);
        return gate->entered;
    };
    // Once entered is set, the decode of logo.png is under way and held.
    ASSERT_TRUE(RunLoop::main().waitUntil(entered, 30));

    // Another download on the same transfer thread comes back to the main queue meanwhile.
    server.on("/other.bin", { 200, "application/octet-stream", "other bytes" });
    std::optional<std::thread::id> transferThread;
    std::optional<std::string> other;
    // The reply handler runs on the worker and returns a task for the main queue; it takes its own
    // thread id there so the test can compare it with the decoder's.
    HTTPDataClient::GETOnWorker(server.url("/other.bin"), [&transferThread, &other](HTTPReply reply) -> RunLoop::Task {
        auto thread = std::this_thread::get_id();
        return [&transferThread, &other, thread, body = reply.body] {
            transferThread = thread;
            other = body;
        };
    });
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return other.has_value(); }, 30));
    EXPECT_EQ(*other, "other bytes");
    // With the decode held, the logo completion has not run and the placeholder remains.
    EXPECT_FALSE(loaded);
    EXPECT_EQ(view->image(), placeholder);
    {
        std::lock_guard lock(gate->mutex);
        // The decoder's thread must be neither the transfer thread nor the main thread.
        EXPECT_NE(gate->decodingThread, *transferThread);
        EXPECT_NE(gate->decodingThread, std::this_thread::get_id());
    }

    // Opening the gate lets the decode finish; the opener calls letGo again at scope end, which
    // only sets open once more.
    gate->letGo();
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return loaded; }, 30));
    EXPECT_EQ(view->image()->pixelWidth(), 4);
}

}

namespace {

TEST_F(ImageCacheTest, AtMostSixPicturesAreInFlightAndTheOthersWaitTheirTurnUnrequested)
{
    // Ten stalled pictures against a cap of six, so four must wait without being requested.
    constexpr int pictures = 10;
    auto path = [](int i) { return "/many/" + std::to_string(i) + ".png"; };
    for (int i = 0; i < pictures; ++i)
        server.on(path(i), { 200, "image/png", png(2, 2, static_cast<std::uint8_t>(i)), LoopbackServer::Mode::Stall });
    int loaded = 0;
    for (int i = 0; i < pictures; ++i)
        ImageLoader::sharedManager().downloadImageWithURL(NSURL::URLWithString(server.url(path(i))), nullptr,
            [&](const std::shared_ptr<UIImage>& image, NSErrorPtr, ImageCacheType, const std::shared_ptr<NSURL>&) { loaded += image != nullptr; });
    auto requested = [&] {
        int count = 0;
        for (int i = 0; i < pictures; ++i)
            count += server.requestCount(path(i));
        return count;
    };
    // Six requests reach the server, and the stalls keep all six open.
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return requested() == 6; }, kHangGuardSeconds));
    // Another download goes through the same transfer thread meanwhile; by its end, a seventh
    // picture would have been asked for had it not waited.
    server.on("/other.bin", { 200, "application/octet-stream", "other bytes" });
    bool other = false;
    HTTPDataClient::GET(server.url("/other.bin"), [&](const HTTPReply&) { other = true; });
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return other; }, kHangGuardSeconds));
    EXPECT_EQ(requested(), 6);
    EXPECT_EQ(loaded, 0);

    // Releasing the stalls lets the six finish, each freeing a slot for a waiting picture, until
    // all ten have loaded.
    server.release();
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return loaded == pictures; }, kHangGuardSeconds));
    for (int i = 0; i < pictures; ++i)
        EXPECT_EQ(server.requestCount(path(i)), 1) << path(i);
}

}
