// Drawing an order's detail screen as the device does (ScreenRenderer::render), with N products
// (1000, 2000, 4000, 8000, 16000). The screen lays its product table out at its full height
// inside the scrolling detail, so every product is a row of views on screen: the draw must grow
// with the views, not with their square.
//   goal: the 8,000-product detail drawn in under 1 s; the time per product stays flat as N
//   doubles.

#include "Order/DeliveryOrderViewController.h"
#include "Order/QvOrderDetail.h"

#include "device/ScreenRenderer.h"
#include "services/model/MappedModelClass.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UIWindow.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace {

using json = nlohmann::json;

// The detail reply of the fixture's first express order, its products repeated to `count`,
// mapped as the application maps the reply.
std::shared_ptr<QvOrderDetail> detailWithProducts(int count)
{
    std::ifstream file(QV_MERCHANT_FIXTURES);
    json fixture = json::parse(file, nullptr, false);
    if (!fixture.is_object() || !fixture.contains("orders"))
        return nullptr;
    for (const auto& record : fixture["orders"]) {
        const json& products = record.value("orderProducts", json::array());
        if (record["order"].value("orderType", 0) != 1 || products.empty())
            continue;
        json detail = { { "order", record["order"] }, { "orderPost", record.value("orderPost", json::object()) } };
        json many = json::array();
        for (int i = 0; i < count; ++i) {
            json product = products[static_cast<size_t>(i) % products.size()];
            product["productId"] = 900000 + i;
            many.push_back(std::move(product));
        }
        detail["orderProducts"] = std::move(many);
        json reply = { { "head", { { "status", 200 } } }, { "body", std::move(detail) } };
        return std::dynamic_pointer_cast<QvOrderDetail>(QvOrderDetail::modelClass().modelFromJSON(reply));
    }
    return nullptr;
}

// The screen fills itself from a reply it asked for; the benchmark hands it one directly.
struct DetailFilling : DeliveryOrderViewController {
    static void fillFrom(DeliveryOrderViewController& screen, const QvOrderDetail& detail) { (screen.*(&DetailFilling::fill))(detail); }
};

void BM_DetailDraw(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto detail = detailWithProducts(count);
    auto screen = std::dynamic_pointer_cast<DeliveryOrderViewController>(
        UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("DeliveryOrderViewController"));
    if (!detail || !screen) {
        state.SkipWithError("no detail reply or no detail scene");
        return;
    }
    auto window = UIWindow::initWithFrame(CGRectMake(0, 0, 320, 568));
    window->setRootViewController(UINavigationController::initWithRootViewController(screen));
    window->makeKeyAndVisible();
    DetailFilling::fillFrom(*screen, *detail);
    window->layoutIfNeeded();
    const auto rows = screen->productTable() ? screen->productTable()->visibleCells().size() : 0;
    if (static_cast<int>(rows) != count) {
        state.SkipWithError("the product rows are not all laid out");
        return;
    }

    size_t drawn = 0;
    for (auto _ : state) {
        auto text = ScreenRenderer::render(window);
        drawn = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["views"] = static_cast<double>(ScreenRenderer::visibleViews(window).size());
    state.counters["bytes"] = static_cast<double>(drawn);
}

} // namespace

BENCHMARK(BM_DetailDraw)->ArgName("products")->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
