// The detail of an order with 40 products, each with its own picture: a PNG of 8192 × 8192 grey
// pixels at one bit each, 8 KB on the wire and 256 MiB once decoded without bound. The
// application runs as its own process against the stand-in merchant service, signs in, opens the
// order and scrolls to its last product; the pictures come from a loopback server of their own.
// The script waits a fixed minute of real time for the pictures. Figures:
//   - peak_rss_MB: the application's peak resident memory (goal: under 400 MB). The system
//     gives a spawned child at least its parent's own peak, so the figure is the application's
//     whenever it is above bench_own_peak_MB (the benchmark's own, reported beside it);
//   - pictures_fetched: how many of the 40 addresses were asked for (all of them, once);
//   - load_failures: the loads the application logged as failed (goal: none).
// The child runs with its address space capped at 4 GB, so a fault that would take gigabytes
// ends the run instead of the machine's memory.
//   picture_memory_bench --benchmark_repetitions=3

#include "LoopbackServer.h"
#include "MerchantService.h"

#include "foundation/NSPropertyListSerialization.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace pfs = std::filesystem;

constexpr int kPictureCount = 40;
constexpr int kPictureSide = 8192;

// An all-white 1-bit grey PNG: rows of one value deflate to almost nothing.
std::string largeOneBitPng()
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, kPictureSide, kPictureSide, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(kPictureSide / 8, 0xFF);
    for (int y = 0; y < kPictureSide; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

long ownPeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

struct PictureStand {
    // In this order: the service's fixtures name the root folder and the pictures' addresses.
    pfs::path root;
    LoopbackServer pictures;
    MerchantService service;
    pfs::path resources;
    pfs::path home;
    pfs::path script;
    std::string error;

    PictureStand()
        : service(fixtures())
    {
        std::string png = largeOneBitPng();
        for (int i = 0; i < kPictureCount; ++i)
            pictures.on(picturePath(i), { 200, "image/png", png });
        if (service.start(0) <= 0) {
            error = "the stand-in merchant service did not start: " + service.loadError();
            return;
        }
        resources = root / "Resources";
        home = root / "home";
        pfs::create_directories(home);
        pfs::copy(QV_APP_RESOURCES, resources, pfs::copy_options::recursive);
        auto settings = NSPropertyListSerialization::propertyListWithContentsOfFile((resources / "setting.plist").string());
        if (!settings) {
            error = "setting.plist unreadable";
            return;
        }
        (*settings)["url"]["3"] = service.baseUrl();
        NSPropertyListSerialization::writePropertyList(*settings, (resources / "setting.plist").string());
        script = root / "detail.txt";
        // Forty large pictures may take longer to decode than `settle` waits, so the clock is the
        // real one and the script waits it out; the last screen tells whether any still loads.
        std::ofstream(script) << "expect 登录\ntype ibInputUserName demo\ntype ibInputPassword demo123\ntap 登录\nsettle\n"
                                 "tap 待发货订单\nsettle\nrow 0\nwait 30\nscroll end\nwait 30\nshow\nquit\n";
    }

    ~PictureStand()
    {
        service.stop();
        std::error_code ignored;
        if (!std::getenv("QV_BENCH_KEEP"))
            pfs::remove_all(root, ignored);
    }

    static std::string picturePath(int i) { return "/pictures/large-" + std::to_string(i) + ".png"; }

    // The fixture's orders, each now with the 40 products, written to this run's folder.
    std::string fixtures()
    {
        root = pfs::temp_directory_path() / ("qvbench-pictures-" + std::to_string(::getpid()));
        pfs::remove_all(root);
        pfs::create_directories(root);
        const pfs::path source = QV_MERCHANT_FIXTURES;
        pfs::copy(source.parent_path(), root / "fixtures", pfs::copy_options::recursive);
        std::ifstream in(source);
        nlohmann::json book = nlohmann::json::parse(in, nullptr, false);
        nlohmann::json products = nlohmann::json::array();
        for (int i = 0; i < kPictureCount; ++i) {
            products.push_back({ { "productId", 9000 + i }, { "productType", 1 }, { "productName", "商品 " + std::to_string(i) },
                { "httpImageUrl", pictures.url(picturePath(i)) }, { "price", 10.0 }, { "discountPrice", 9.0 },
                { "integralGivingRule", 1 }, { "integralGivingRuleDetail", "每消费 1 元积 1 分" }, { "amount", 1 },
                { "introduction", "大图" } });
        }
        if (book.is_object() && book["orders"].is_array())
            for (auto& order : book["orders"])
                if (order.is_object())
                    order["orderProducts"] = products;
        const pfs::path written = root / "fixtures" / source.filename();
        std::ofstream(written) << book.dump(1);
        return written.string();
    }

    struct Run {
        int status { -1 };
        double wallSeconds { 0 };
        long peakKilobytes { 0 };
    };

    Run run() const
    {
        std::vector<std::string> args { "/bin/sh", "-c", "ulimit -v 4194304 && exec \"$0\" \"$@\"", QV_APP_BINARY,
            "--resources", resources.string(), "--home", home.string(), "--script", script.string(), "--log", (root / "app.log").string() };
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (root / "screens.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Run result;
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            rusage usage {};
            ::wait4(pid, &status, 0, &usage);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            result.peakKilobytes = usage.ru_maxrss;
        }
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }

    int loadFailures() const
    {
        std::ifstream log(root / "app.log");
        std::string line;
        int failures = 0;
        while (std::getline(log, line))
            failures += line.find("image load failed") != std::string::npos;
        return failures;
    }
};

void BM_DetailOfFortyLargePictures(benchmark::State& state)
{
    static PictureStand stand;
    if (!stand.error.empty()) {
        state.SkipWithError(stand.error.c_str());
        return;
    }
    double peak = 0;
    int fetched = 0;
    int failures = 0;
    for (auto _ : state) {
        stand.service.reset();
        // A fresh home each time: no picture comes from the disk cache.
        std::error_code ignored;
        pfs::remove_all(stand.home, ignored);
        pfs::create_directories(stand.home);
        std::vector<int> before;
        for (int i = 0; i < kPictureCount; ++i)
            before.push_back(stand.pictures.requestCount(PictureStand::picturePath(i)));
        auto run = stand.run();
        if (run.status != 0) {
            std::ifstream screens(stand.root / "screens.txt");
            std::stringstream text;
            text << screens.rdbuf();
            std::string tail = text.str().substr(text.str().size() > 4000 ? text.str().size() - 4000 : 0);
            state.SkipWithError(("the application stopped (" + std::to_string(run.status) + "):\n" + tail).c_str());
            return;
        }
        fetched = 0;
        for (int i = 0; i < kPictureCount; ++i)
            fetched += stand.pictures.requestCount(PictureStand::picturePath(i)) > before[static_cast<size_t>(i)];
        failures = stand.loadFailures();
        std::ifstream screens(stand.root / "screens.txt");
        std::stringstream text;
        text << screens.rdbuf();
        const std::string all = text.str();
        const auto lastScreen = all.rfind("== 订单详情 ==");
        if (lastScreen == std::string::npos || all.find("(spinning)", lastScreen) != std::string::npos) {
            state.SkipWithError("the pictures were still loading when the script ended");
            return;
        }
        peak = std::max(peak, run.peakKilobytes / 1024.0);
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["bench_own_peak_MB"] = ownPeakKilobytes() / 1024.0;
    state.counters["pictures_fetched"] = fetched;
    state.counters["load_failures"] = failures;
}
BENCHMARK(BM_DetailOfFortyLargePictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}
