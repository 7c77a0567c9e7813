#include "services/scan/BarcodeReaderViewController.h"

#include "services/scan/BarcodeScanner.h"
#include "ui/PictureDecoder.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIView.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

struct BarcodeReaderViewController::FrameJob {
    // Worker: what it read, handed to the main queue by its post.
    FrameOutcome outcome;
    BarcodeSymbolSet symbols;
    // Set once the outcome is given; a worker still reading then has nothing more to do.
    std::atomic<bool> over { false };
    std::atomic<bool> outsideWorkEnded { false };
    // Main thread only.
    bool delivered { false };
    RunLoop::TimerId budgetTimer { 0 };
    FrameHandler done;
    std::weak_ptr<BarcodeReaderViewController> reader;
    // Worker: replaces zbar when set.
    FrameScanner scan;

    void endOutsideWork()
    {
        if (!outsideWorkEnded.exchange(true))
            RunLoop::main().endOutsideWork();
    }
};

namespace {

// The threads frames are read on. zbar cannot be stopped part-way, so a read past its budget runs
// on to its end on its own thread while later frames get threads of their own; the number running
// is bounded, and the end of the process joins them.
class FrameReadingThreads {
public:
    // `work` reads a frame and gives the task that hands its outcome to the main queue. False
    // when as many frames are being read as are read at once, or the process is ending.
    bool start(std::function<RunLoop::Task()> work)
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return false;
        std::erase_if(m_threads, [](Running& running) {
            if (!running.finished->load())
                return false;
            running.thread.join(); // it has only its post left to make
            return true;
        });
        if (m_reading.load() >= BarcodeReaderViewController::kMaxFramesInFlight)
            return false;
        ++m_reading;
        auto finished = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back({ std::thread([this, work = std::move(work), finished] {
            auto deliver = work();
            // Counted out before the post, so that whoever hears the outcome may start the next.
            --m_reading;
            finished->store(true);
            RunLoop::main().post(std::move(deliver));
        }),
            finished });
        return true;
    }

    int reading() const { return m_reading.load(); }

    // No frame is started from now on.
    void stop()
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }

    // After stop(): waits for the reads still running to end (and post what they found).
    void join()
    {
        std::vector<Running> threads;
        {
            std::lock_guard lock(m_mutex);
            threads.swap(m_threads);
        }
        for (auto& running : threads) {
            if (running.thread.get_id() == std::this_thread::get_id())
                running.thread.detach();
            else
                running.thread.join();
        }
    }

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::mutex m_mutex;
    std::vector<Running> m_threads;
    bool m_stopped { false };
    std::atomic<int> m_reading { 0 };
};

FrameReadingThreads& frameReadingThreads()
{
    // Never destroyed: the end of the process joins the threads before anything they use is gone.
    static auto* threads = new FrameReadingThreads;
    return *threads;
}

// A frame as a camera gives it: a larger picture scaled down, each pixel the average of the block
// it covers, to kCameraLongSide on its longer side.
std::vector<std::uint8_t> toCameraSize(std::vector<std::uint8_t> grey, int& width, int& height)
{
    const int longSide = std::max(width, height);
    if (longSide <= BarcodeReaderViewController::kCameraLongSide)
        return grey;
    const int outWidth = std::max(1, static_cast<int>(static_cast<long long>(width) * BarcodeReaderViewController::kCameraLongSide / longSide));
    const int outHeight = std::max(1, static_cast<int>(static_cast<long long>(height) * BarcodeReaderViewController::kCameraLongSide / longSide));
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight), 0);
    std::vector<std::uint32_t> counts(sums.size(), 0);
    for (int y = 0; y < height; ++y) {
        const auto outRow = static_cast<std::size_t>(static_cast<long long>(y) * outHeight / height) * static_cast<std::size_t>(outWidth);
        const std::uint8_t* row = grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const auto at = outRow + static_cast<std::size_t>(static_cast<long long>(x) * outWidth / width);
            sums[at] += row[x];
            ++counts[at];
        }
    }
    std::vector<std::uint8_t> frame(sums.size());
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint8_t>(counts[i] ? (sums[i] + counts[i] / 2) / counts[i] : 255);
    width = outWidth;
    height = outHeight;
    return frame;
}

void readFrame(BarcodeReaderViewController::FrameJob& job, const BarcodeScanner::Settings& settings,
    std::vector<std::uint8_t> grey, int width, int height);

} // namespace

BarcodeReaderViewController::BarcodeReaderViewController()
    : m_scanner(BarcodeScanner::make())
{
}

void BarcodeReaderViewController::viewDidLoad()
{
    auto bounds = view()->bounds();
    auto hint = UIView::make<UILabel>();
    hint->setText("Point the camera at a barcode");
    hint->setFrame(CGRectMake(20, bounds.size.height / 2 - 20, bounds.size.width - 40, 40));
    view()->addSubview(hint);

    auto cancelButton = UIButton::buttonWithType(UIButtonTypeSystem);
    cancelButton->setTitle("Cancel", UIControlStateNormal);
    cancelButton->setFrame(CGRectMake(0, bounds.size.height - 44, 80, 44));
    std::weak_ptr<BarcodeReaderViewController> weak = weakSelf<BarcodeReaderViewController>();
    cancelButton->addTarget(nullptr, [weak](const std::shared_ptr<UIControl>&) {
        if (auto reader = weak.lock())
            reader->cancel();
    }, UIControlEventTouchUpInside);
    view()->addSubview(cancelButton);
}

namespace {

// Main thread: the outcome, once, whichever of the worker's post and the budget comes first.
void deliverFrame(const std::shared_ptr<BarcodeReaderViewController::FrameJob>& job,
    BarcodeReaderViewController::FrameOutcome outcome, BarcodeSymbolSet symbols)
{
    using Frame = BarcodeReaderViewController::Frame;
    if (job->delivered)
        return;
    job->delivered = true;
    job->over.store(true);
    RunLoop::main().cancel(job->budgetTimer);
    auto reader = job->reader.lock();
    if (!reader || !reader->isScanning())
        outcome = { Frame::NotScanning, {} };
    else if (outcome.frame == Frame::Read) {
        if (auto delegate = reader->readerDelegate())
            delegate->imagePickerController(reader, UIImagePickerControllerInfo { { BarcodeReaderResults, std::move(symbols) } });
    }
    // The outside work ends after the outcome has run: whoever waits for it sees its effects.
    job->endOutsideWork();
    if (job->done)
        job->done(outcome);
}

void readFrame(BarcodeReaderViewController::FrameJob& job, const BarcodeScanner::Settings& settings,
    std::vector<std::uint8_t> grey, int width, int height)
{
    using Frame = BarcodeReaderViewController::Frame;
    if (job.over.load())
        return;
    grey = toCameraSize(std::move(grey), width, height);
    if (job.over.load())
        return;
    job.symbols = job.scan ? job.scan(grey, width, height) : BarcodeScanner::scanImage(settings, grey.data(), width, height);
    job.outcome.frame = job.symbols.count() > 0 ? Frame::Read : Frame::NothingFound;
}

} // namespace

bool BarcodeReaderViewController::startFrame(std::function<void(FrameJob&)> read, FrameHandler done)
{
    if (!isScanning())
        return false;
    auto job = std::make_shared<FrameJob>();
    job->done = std::move(done);
    job->reader = weakSelf<BarcodeReaderViewController>();
    job->scan = m_frameScanner;
    auto& loop = RunLoop::main();
    loop.beginOutsideWork();
    const bool started = frameReadingThreads().start([job, read = std::move(read)]() -> RunLoop::Task {
        read(*job);
        return [job] { deliverFrame(job, job->outcome, std::move(job->symbols)); };
    });
    if (!started) {
        loop.post([job] { deliverFrame(job, { Frame::Busy, {} }, {}); });
        return true;
    }
    job->budgetTimer = loop.after(m_scanBudget, [job] { deliverFrame(job, { Frame::OutOfTime, {} }, {}); });
    return true;
}

int BarcodeReaderViewController::framesBeingRead() { return frameReadingThreads().reading(); }

void BarcodeReaderViewController::stopReadingFrames() { frameReadingThreads().stop(); }

void BarcodeReaderViewController::joinFrameReadingThreads() { frameReadingThreads().join(); }

bool BarcodeReaderViewController::scanImageFile(const std::string& path, FrameHandler done)
{
    return startFrame([path, settings = m_scanner->settings()](FrameJob& job) {
        std::string why;
        auto bytes = readPictureFile(path, &why);
        if (!bytes) {
            job.outcome = { Frame::Unreadable, why };
            return;
        }
        // Decoded at the camera's size rather than a view's: a photo of a waybill keeps its bars.
        // A JPEG photo of up to 16 megapixels is decoded whole (16 MB of grey) and then scaled
        // down as a PNG's rows are: the JPEG library's own scaling by eighths blurs bars of a pixel
        // and a half.
        constexpr std::size_t kDecodedPixels = 4096u * 4096u;
        const PictureBound cameraFrame { kDecodedPixels, kCameraLongSide };
        auto picture = decodePicture(bytes->data(), bytes->size(), DecodedPicture::Channels::Grey, path, &why, cameraFrame);
        bytes.reset();
        if (!picture) {
            job.outcome = { Frame::Unreadable, why };
            return;
        }
        readFrame(job, settings, std::move(picture->pixels), picture->width, picture->height);
    },
        std::move(done));
}

bool BarcodeReaderViewController::scanGreyImage(std::vector<std::uint8_t> grey, int width, int height, FrameHandler done)
{
    return startFrame([grey = std::move(grey), width, height, settings = m_scanner->settings()](FrameJob& job) mutable {
        if (width <= 0 || height <= 0 || grey.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
            job.outcome = { Frame::Unreadable, "malformed picture" };
            return;
        }
        readFrame(job, settings, std::move(grey), width, height);
    },
        std::move(done));
}

bool BarcodeReaderViewController::cancel()
{
    if (!isScanning())
        return false;
    auto keep = self<BarcodeReaderViewController>();
    if (auto delegate = readerDelegate())
        delegate->imagePickerControllerDidCancel(keep);
    return true;
}
