// The main road as a person takes it, through the device, against the stand-in merchant service:
// sign in, the home page, "待发货订单", a refresh and the next page, an order opened and shipped
// with a scanned waybill (a QR code), back to the list, a pickup order confirmed by its code, a
// recharge order processed. The application runs as its own process, as it does for a person, so
// its figures are its own:
//   - the longest single task on the main queue (goal: at most 4 ms; a phone's frame is 16.7 ms),
//   - the time from process start to the sign-in screen (goal: median at most 50 ms),
//   - the peak resident memory, as the application itself reads it (goal: at most 30 MB).
// Measure a release build:
//   main_road_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "MerchantService.h"


#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include "BarcodeImages.h"
#include "SpawnedApplication.h"
#include "foundation/NSPathUtilities.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the person types. The waybill image is made before the run.
std::string journeyScript(const std::string& waybillImage)
{
    return R"(expect 登录
type ibInputUserName demo
type ibInputPassword demo123
tap 登录
settle
tap 待发货订单
settle
pull
settle
scroll end
settle
scroll top
row 0
settle
tap 去发货
settle
tap 选择快递公司
settle
row 0
settle
tap 扫一扫
settle
scan )" + waybillImage
        + R"(
settle
tap 确认发货
waitfor 发货成功
settle
back
settle
back
settle
tap 待自提订单
settle
row ****13
settle
type pickUpCodeTextFiled 482913
tap 确认提货
waitfor 提货成功
settle
back
settle
back
settle
tap 待充值订单
settle
row 0
settle
tap 确认充值
waitfor 操作成功
settle
quit
)";
}

struct Stand {
    MerchantService service;
    fs::path root;
    fs::path resources;
    fs::path home;
    fs::path signInScript;
    fs::path journey;

    Stand()
    {
        if (service.start(0) <= 0)
            throw std::runtime_error("the stand-in merchant service did not start");
        root = fs::temp_directory_path() / ("qvbench-road-" + std::to_string(::getpid()));
        fs::remove_all(root);
        resources = root / "Resources";
        home = root / "home";
        fs::create_directories(home);
        if (const std::string problem = copyResourcesNaming(resources, service.baseUrl()); !problem.empty())
            throw std::runtime_error(problem);

        signInScript = root / "signin.txt";
        std::ofstream(signInScript) << "expect 登录\nquit\n";
        NSSetHomeDirectory(root.string());
        const fs::path waybill = BarcodeImages::writePng(BarcodeImages::qrBytes("SF1234567890"), "waybill.png");
        journey = root / "journey.txt";
        std::ofstream(journey) << journeyScript(waybill.string());
    }
    ~Stand()
    {
        service.stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs the application on a script, its screens thrown away.
    SpawnedRun run(const fs::path& script, const fs::path& stats) const
    {
        return runSpawned({ QV_APP_BINARY, "--resources", resources.string(), "--home", home.string(), "--script",
                              script.string(), "--virtual-clock", "--log", (root / "app.log").string(), "--stats",
                              stats.string() },
            root / "screens.txt");
    }
};

Stand& stand()
{
    static Stand instance;
    return instance;
}


// From process start to the sign-in screen drawn, and the process's end.
void BM_LaunchToSignInScreen(benchmark::State& state)
{
    auto& s = stand();
    for (auto _ : state) {
        auto run = s.run(s.signInScript, s.root / "signin.stats");
        if (run.status != 0) {
            state.SkipWithError("the sign-in screen did not show");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
}
BENCHMARK(BM_LaunchToSignInScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainRoad(benchmark::State& state)
{
    auto& s = stand();
    double longest = 0;
    double peak = 0;
    for (auto _ : state) {
        s.service.reset();
        auto run = s.run(s.journey, s.root / "journey.stats");
        if (run.status != 0) {
            std::ifstream screens(s.root / "screens.txt");
            std::stringstream text;
            text << screens.rdbuf();
            std::string tail = text.str();
            if (tail.size() > 6000)
                tail = tail.substr(tail.size() - 6000);
            state.SkipWithError(("the journey stopped:\n" + tail).c_str());
            return;
        }
        longest = std::max(longest, statsFigure(s.root / "journey.stats", "longest_task_ms"));
        const double peakMegabytes = peakResidentMegabytes(s.root / "journey.stats");
        if (peakMegabytes < 0) {
            state.SkipWithError("the application wrote no peak memory figure");
            return;
        }
        peak = std::max(peak, peakMegabytes);
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["longest_task_ms"] = longest;
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_MainRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}
