// The order list's table reloading and laying out N rows (10, 100, 1000, 10000), made from the
// stand-in service's fixture orders (cycled with fresh ids) and shown by the "OrderEntry" scene
// with its two cell prototypes. Only the rows the table's bounds show become cells, so the cost
// must follow the rows on screen, not N: the second series keeps N at 10000 and changes the
// table's height (a quarter, a half, one and two screens of rows).
//   goal: the cells made stay those on screen whatever N; the time follows them. What is left
//   of N is the table's height pass over every row on reload (as the platform's table asks every
//   row's height), a few nanoseconds a row since the list decides each row's kind as it arrives.

#include "Order/OrderListModel.h"
#include "Order/QvOrderListViewController.h"

#include "services/model/MappedModelClass.h"
#include "ui/UIStoryboard.h"
#include "ui/UITableView.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

using json = nlohmann::json;
using Rows = std::vector<std::shared_ptr<OrderListItemModel>>;

// The rows the service would list, mapped as the application maps a reply.
Rows fixtureRows(int count)
{
    std::ifstream file(QV_MERCHANT_FIXTURES);
    json fixture = json::parse(file, nullptr, false);
    std::vector<json> shapes;
    if (fixture.is_object() && fixture.contains("orders")) {
        for (const auto& entry : fixture["orders"]) {
            json row = { { "order", entry["order"] } };
            if (entry.contains("orderPost")) {
                row["orderPost"] = entry["orderPost"];
                row["orderPost"].erase("pickUpCode");
            }
            shapes.push_back(std::move(row));
        }
    }
    json list = json::array();
    for (int i = 0; i < count && !shapes.empty(); ++i) {
        json row = shapes[static_cast<size_t>(i) % shapes.size()];
        row["order"]["orderId"] = 1506010000000LL + i;
        list.push_back(std::move(row));
    }
    json reply = { { "head", { { "status", 200 } } }, { "body", { { "orderList", { { "list", list }, { "hasMore", true } } } } } };
    auto model = std::dynamic_pointer_cast<OrderListModel>(OrderListModel::modelClass().modelFromJSON(reply));
    return model && model->list() ? *model->list() : Rows {};
}

const Rows& rows(int count)
{
    static std::map<int, Rows> made;
    auto it = made.find(count);
    if (it == made.end())
        it = made.emplace(count, fixtureRows(count)).first;
    return it->second;
}

void BM_OrderListReload(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const CGFloat height = static_cast<CGFloat>(state.range(1));
    auto screen = std::dynamic_pointer_cast<QvOrderListViewController>(
        UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderEntry"));
    if (!screen) {
        state.SkipWithError("no OrderEntry scene");
        return;
    }
    screen->view();
    auto table = screen->orderListTable();
    table->setFrame(CGRectMake(0, 64, 320, height));
    screen->setOrders(rows(count));
    if (static_cast<int>(screen->orders().size()) != count) {
        state.SkipWithError("fixture rows missing");
        return;
    }

    for (auto _ : state) {
        table->reloadData();
        screen->view()->layoutIfNeeded();
        benchmark::DoNotOptimize(table->contentSize());
    }
    state.counters["cells"] = static_cast<double>(table->visibleCells().size());
    state.counters["rows"] = count;
}

} // namespace

BENCHMARK(BM_OrderListReload)
    ->ArgNames({ "rows", "height" })
    ->Args({ 10, 504 })
    ->Args({ 100, 504 })
    ->Args({ 1000, 504 })
    ->Args({ 10000, 504 })
    ->Args({ 10000, 126 })
    ->Args({ 10000, 252 })
    ->Args({ 10000, 1008 })
    ->Args({ 10000, 2016 })
    ->Unit(benchmark::kMicrosecond);
