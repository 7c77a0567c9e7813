// What `type FIELD TEXT` costs for a line of N characters (16 Ki to 1 Mi): the device sends one
// editing change per character, as a keyboard would, so each must cost the same whatever the
// field already holds.
//   goal: linear in N (the per-character time flat across the series), for plain and Chinese
//   text alike, and for a field whose length check cuts the text back on every character as the
//   sign-in fields do.

#include "QvKit/UITextField+MaxLength.h"

#include "device/Device.h"
#include "foundation/RunLoop.h"
#include "ui/UINavigationController.h"
#include "ui/UITextField.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct TypingScene {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITextField> field;
    std::shared_ptr<Device> device;
};

TypingScene makeScene(std::optional<std::uint64_t> maxLength)
{
    TypingScene scene;
    scene.device = Device::make();
    scene.device->apply({});
    RunLoop::main().setVirtualClock(true);
    scene.window = UIWindow::initWithFrame(CGRectMake(0, 0, 320, 480));
    auto controller = UIViewController::make<UIViewController>();
    scene.field = UIView::make<UITextField>();
    scene.field->setAccessibilityIdentifier("ibField");
    scene.field->setFrame(CGRectMake(0, 40, 200, 30));
    controller->view()->addSubview(scene.field);
    if (maxLength)
        UITextFieldMaxLength::setMaxLength(scene.field, *maxLength);
    scene.window->setRootViewController(controller);
    scene.window->makeKeyAndVisible();
    return scene;
}

std::string line(long characters, const std::string& character)
{
    std::string text;
    text.reserve(static_cast<size_t>(characters) * character.size());
    for (long i = 0; i < characters; ++i)
        text += character;
    return "type ibField " + text;
}

void typeLine(benchmark::State& state, const std::string& character, std::optional<std::uint64_t> maxLength)
{
    auto scene = makeScene(maxLength);
    const std::string command = line(state.range(0), character);
    for (auto _ : state) {
        state.PauseTiming();
        scene.field->setText("");
        state.ResumeTiming();
        auto result = scene.device->execute(command);
        benchmark::DoNotOptimize(result);
        if (!result.ok)
            state.SkipWithError(result.message.c_str());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TypePlainText(benchmark::State& state) { typeLine(state, "a", std::nullopt); }
void BM_TypeChineseText(benchmark::State& state) { typeLine(state, "汉", std::nullopt); }
void BM_TypeIntoAFieldWithALengthLimit(benchmark::State& state) { typeLine(state, "a", 32); }

}

BENCHMARK(BM_TypePlainText)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TypeChineseText)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TypeIntoAFieldWithALengthLimit)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity();
