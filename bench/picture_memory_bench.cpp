// Details whose products each have a large picture of their own address. The application runs as
// its own process against the stand-in merchant service, signs in, opens an order and scrolls to
// its last product; the pictures come from a loopback server of their own. The script waits a
// fixed time of real time for the pictures.
//   - BM_DetailOfFortyLargePictures: 40 PNGs of 8192 × 8192 grey pixels at one bit each, 8 KB on
//     the wire and 256 MiB each once decoded without bound. peak_rss_MB: the application's own
//     peak resident memory, from its --stats (goal: under 400 MB).
//   - BM_DetailOfSixtyFifteenMegabytePictures: 60 PNGs of noise, 15 MB each on the wire.
//     disk_cache_MB: what the image loader's disk cache holds after the visit (bound: 100 MB).
// Both report pictures_fetched (each address asked for once) and load_failures (the loads the
// application logged as failed; goal: none). The child runs with its address space capped at
// 4 GB, so a fault that would take gigabytes ends the run instead of the machine's memory.
//   picture_memory_bench --benchmark_repetitions=3

#include "LoopbackServer.h"
#include "MerchantService.h"
#include "PictureFiles.h"
#include "SpawnedApplication.h"


#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace pfs = std::filesystem;

// An all-white 1-bit grey PNG: rows of one value deflate to almost nothing.
std::string largeOneBitPng()
{
    constexpr int side = 8192;
    return PictureFiles::png(side, side, 1, std::vector<std::uint8_t>(static_cast<size_t>(side) * side, 255), 1);
}

// An RGBA PNG of noise: it does not deflate, so it is as large on the wire as its pixels.
std::string noisePng(size_t bytes)
{
    const int side = static_cast<int>(std::sqrt(static_cast<double>(bytes) / 4));
    std::vector<std::uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    std::mt19937 noise(7);
    for (auto& value : pixels)
        value = static_cast<std::uint8_t>(noise());
    return PictureFiles::png(side, side, 4, pixels);
}

struct PictureStand {
    // In this order: the service's fixtures name the root folder and the pictures' addresses.
    int count;
    pfs::path root;
    LoopbackServer pictures;
    MerchantService service;
    pfs::path resources;
    pfs::path home;
    pfs::path script;
    std::string error;

    PictureStand(int pictureCount, const std::string& picture, int waitSeconds)
        : count(pictureCount)
        , service(fixtures())
    {
        for (int i = 0; i < count; ++i)
            pictures.on(picturePath(i), { 200, "image/png", picture });
        if (service.start(0) <= 0) {
            error = "the stand-in merchant service did not start: " + service.loadError();
            return;
        }
        resources = root / "Resources";
        home = root / "home";
        pfs::create_directories(home);
        error = copyResourcesNaming(resources, service.baseUrl());
        if (!error.empty())
            return;
        script = root / "detail.txt";
        // Many large pictures may take longer to decode than `settle` waits, so the clock is the
        // real one and the script waits it out; the last screen tells whether any still loads.
        const std::string wait = "wait " + std::to_string(waitSeconds) + "\n";
        std::ofstream(script) << "expect 登录\ntype ibInputUserName demo\ntype ibInputPassword demo123\ntap 登录\nsettle\n"
                                 "tap 待发货订单\nsettle\nrow 0\n"
                              << wait << "scroll end\n" << wait << "show\nquit\n";
    }

    ~PictureStand()
    {
        service.stop();
        std::error_code ignored;
        if (!std::getenv("QV_BENCH_KEEP"))
            pfs::remove_all(root, ignored);
    }

    static std::string picturePath(int i) { return "/pictures/large-" + std::to_string(i) + ".png"; }

    // The fixture's orders, each now with `count` products, written to this run's folder.
    std::string fixtures()
    {
        root = pfs::temp_directory_path() / ("qvbench-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(count));
        pfs::remove_all(root);
        pfs::create_directories(root);
        const pfs::path source = QV_MERCHANT_FIXTURES;
        pfs::copy(source.parent_path(), root / "fixtures", pfs::copy_options::recursive);
        std::ifstream in(source);
        nlohmann::json book = nlohmann::json::parse(in, nullptr, false);
        nlohmann::json products = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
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

    SpawnedRun run() const
    {
        return runSpawned({ "/bin/sh", "-c", "ulimit -v 4194304 && exec \"$0\" \"$@\"", QV_APP_BINARY, "--resources",
                              resources.string(), "--home", home.string(), "--script", script.string(), "--log",
                              (root / "app.log").string(), "--stats", (root / "run.stats").string() },
            root / "screens.txt");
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

    double diskCacheMegabytes() const
    {
        std::uintmax_t bytes = 0;
        std::error_code error;
        for (pfs::recursive_directory_iterator it(home, error), end; !error && it != end; it.increment(error))
            if (it->path().string().find("WebImageCache") != std::string::npos && it->is_regular_file())
                bytes += it->file_size();
        return bytes / 1e6;
    }
};

// Runs the visit once per iteration from a fresh home (nothing from the disk cache) and reports
// the figures of the last run.
void visitDetail(benchmark::State& state, PictureStand& stand)
{
    if (!stand.error.empty()) {
        state.SkipWithError(stand.error.c_str());
        return;
    }
    double peak = 0;
    int fetched = 0;
    for (auto _ : state) {
        stand.service.reset();
        std::error_code ignored;
        pfs::remove_all(stand.home, ignored);
        pfs::create_directories(stand.home);
        std::vector<int> before;
        for (int i = 0; i < stand.count; ++i)
            before.push_back(stand.pictures.requestCount(PictureStand::picturePath(i)));
        auto run = stand.run();
        std::ifstream screens(stand.root / "screens.txt");
        std::stringstream text;
        text << screens.rdbuf();
        const std::string all = text.str();
        if (run.status != 0) {
            std::string tail = all.substr(all.size() > 4000 ? all.size() - 4000 : 0);
            state.SkipWithError(("the application stopped (" + std::to_string(run.status) + "):\n" + tail).c_str());
            return;
        }
        fetched = 0;
        for (int i = 0; i < stand.count; ++i)
            fetched += stand.pictures.requestCount(PictureStand::picturePath(i)) > before[static_cast<size_t>(i)];
        const auto lastScreen = all.rfind("== 订单详情 ==");
        if (lastScreen == std::string::npos || all.find("(spinning)", lastScreen) != std::string::npos) {
            state.SkipWithError("the pictures were still loading when the script ended");
            return;
        }
        const double peakMegabytes = peakResidentMegabytes(stand.root / "run.stats");
        if (peakMegabytes < 0) {
            state.SkipWithError("the application wrote no peak memory figure");
            return;
        }
        peak = std::max(peak, peakMegabytes);
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["pictures_fetched"] = fetched;
    state.counters["load_failures"] = stand.loadFailures();
    state.counters["disk_cache_MB"] = stand.diskCacheMegabytes();
}

void BM_DetailOfFortyLargePictures(benchmark::State& state)
{
    static PictureStand stand(40, largeOneBitPng(), 30);
    visitDetail(state, stand);
}
BENCHMARK(BM_DetailOfFortyLargePictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DetailOfSixtyFifteenMegabytePictures(benchmark::State& state)
{
    static PictureStand stand(60, noisePng(15'000'000), 30);
    visitDetail(state, stand);
}
BENCHMARK(BM_DetailOfSixtyFifteenMegabytePictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}
