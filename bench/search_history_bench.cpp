// The order search history at sizes no person reaches by hand, to choose the bound of the file
// that is read: how long reading it (the bounded read and the unarchiving) and writing it after a
// search (archiving, writing whole, syncing) take, and the memory the loaded history and its
// reading take. Texts are of 32 characters, the search field's limit: ASCII (the 4.25 MB file of
// 125,000 texts) and Chinese (three bytes a character). Counters: file_MB, held_MB (heap the
// loaded history keeps), peak_MB (the process's peak resident growth while reading).
//   search_history_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "Home/QvHomePageSearchModel.h"

#include "foundation/NSFileManager.h"
#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string historyPath()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvbench-history-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        return pattern;
    }();
    return folder + "/11.ols";
}

std::vector<std::string> texts(std::size_t count, bool chinese)
{
    std::vector<std::string> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string number = std::to_string(1506010000000 + i);
        std::string text;
        if (chinese) {
            for (std::size_t c = 0; c < 32; ++c)
                text += c < number.size() ? std::string(1, number[c]) : std::string("订");
            // 32 characters, the number's digits then 订.
        } else {
            text = number + std::string(32 - number.size(), 'x');
        }
        items.push_back(std::move(text));
    }
    return items;
}

std::shared_ptr<QvHomePageSearchModel> history(std::size_t count, bool chinese)
{
    auto model = std::make_shared<QvHomePageSearchModel>();
    model->setItems(texts(count, chinese));
    return model;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The process's peak resident size in kB; reset first so that the next reading is this step's.
long peakResidentKb(bool reset)
{
    if (reset)
        std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

void BM_ReadHistory(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool chinese = state.range(1) != 0;
    if (!NSKeyedArchiver::archiveRootObject(history(count, chinese), historyPath()))
        throw std::runtime_error("cannot write the history");
    const double fileBytes = static_cast<double>(std::filesystem::file_size(historyPath()));
    double held = 0;
    double peak = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        const long residentBefore = peakResidentKb(true);
        auto bytes = NSFileManager::defaultManager().contentsAtPath(historyPath(), 1u << 30);
        auto model = bytes ? NSKeyedUnarchiver::unarchiveObjectWithData<QvHomePageSearchModel>(*bytes) : nullptr;
        bytes.reset();
        if (!model || !model->items() || model->items()->size() != count)
            state.SkipWithError("the history did not read back");
        held = static_cast<double>(heapInUse() - before);
        peak = static_cast<double>(peakResidentKb(false) - residentBefore) * 1024;
        benchmark::DoNotOptimize(model);
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["held_MB"] = held / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
}

void BM_WriteHistoryAfterASearch(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    auto model = history(count, state.range(1) != 0);
    for (auto _ : state) {
        // What a search does: the text to the front, the whole file written.
        auto items = *model->items();
        items.insert(items.begin(), "1506010000729");
        model->setItems(std::move(items));
        if (!NSKeyedArchiver::archiveRootObject(model, historyPath()))
            state.SkipWithError("the history was not written");
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "texts", "chinese" });
    for (long count : { 1000L, 125000L, 500000L })
        for (long chinese : { 0L, 1L })
            b->Args({ count, chinese });
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ReadHistory)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_WriteHistoryAfterASearch)->Apply(sizes)->Iterations(3);
