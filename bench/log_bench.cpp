// What a log call costs the calling thread: the message is made and queued, while the sinks
// format and write on their own threads.

#include "Storage/QvLog.h"
#include "services/log/LogSink.h"
#include "services/log/Log.h"
#include "services/log/LogMacros.h"

#include <benchmark/benchmark.h>

namespace {

// Formats like a real sink, then throws the line away.
class DiscardLogger final : public LogSink {
public:
    ~DiscardLogger() override { stopWorker(); }

protected:
    void writeLine(const std::string& line, const LogMessage&) override { benchmark::DoNotOptimize(line.data()); }
};

// Keeps the sinks' queues short, outside the measured time.
void drainEvery(benchmark::State& state, int64_t& count)
{
    if (++count % 4096 == 0) {
        state.PauseTiming();
        Log::flushLog(30.0);
        state.ResumeTiming();
    }
}

void runLogCalls(benchmark::State& state, int sinks)
{
    std::vector<std::shared_ptr<LogSink>> loggers;
    auto formatter = std::make_shared<QvLog>();
    for (int i = 0; i < sinks; ++i) {
        auto logger = std::make_shared<DiscardLogger>();
        logger->setLogFormatter(formatter);
        Log::addLogger(logger);
        loggers.push_back(logger);
    }
    const std::string url = "http://127.0.0.1:8080/merchant-service/interface/order/getOrderDetailByIdForMerchant.do";
    const std::string envelope = R"({"body":{"orderId":"1024"},"head":{"id":"getOrderDetailByIdForMerchant","token":"****"}})";
    int64_t count = 0;
    for (auto _ : state) {
        logVerbose("net request====>\nURL:{}\n{}", url, envelope);
        drainEvery(state, count);
    }
    Log::removeAllLoggers();
}

void BM_LogCallNoSink(benchmark::State& state) { runLogCalls(state, 0); }
void BM_LogCallOneSink(benchmark::State& state) { runLogCalls(state, 1); }
void BM_LogCallTwoSinksSharedFormatter(benchmark::State& state) { runLogCalls(state, 2); }

// The formatter's own cost, on the sink's thread, for comparison.
void BM_QvLogFormatLine(benchmark::State& state)
{
    QvLog formatter;
    LogMessage message;
    message.flag = LogFlagVerbose;
    message.message = "handleLoginedAndIntoMainPage";
    message.timestamp = std::chrono::system_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.formatLogMessage(message));
}

} // namespace

BENCHMARK(BM_LogCallNoSink);
BENCHMARK(BM_LogCallOneSink);
BENCHMARK(BM_LogCallTwoSinksSharedFormatter);
BENCHMARK(BM_QvLogFormatLine);
