// Frame cost of scrolling the order lists: 1,000 orders of two goods lines
// each, every line with its goods picture from the bench's sample server, as
// phone cards (the unpaid list) and as tablet cards, every card built afresh
// as its row comes into view. Each picture is fetched and shown once before
// the frames are measured, and the list's own first page has been answered
// (its spinner gone). Each frame moves the list seven points and draws the
// screen at scale 2.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchLoading.h"
#include "BenchScroll.h"
#include "BenchServer.h"
#include "base/Settings.h"
#include "host/HeadlessHost.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "kit/Window.h"
#include "orders/TamvoHistoryOrderViewController_iPhone.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "server/SampleServer.h"
#include "server/core/Database.h"
#include "services/TamvoShopCartItem.h"

namespace {

constexpr int kBenchOrders = 1000;

// The seeded goods pictures, as the order lines of the server name them.
std::vector<std::string> goodsPictures() {
    std::vector<std::string> pictures;
    for (const auto& row : BenchServer::shared().server().database().query(
             "SELECT DISTINCT image_path FROM goods WHERE image_path <> '' ORDER BY id"))
        pictures.push_back(row.text("image_path"));
    return pictures;
}

OrderListModel::Orders benchOrders() {
    const auto pictures = goodsPictures();
    OrderListModel::Orders orders;
    for (int i = 0; i < kBenchOrders; ++i) {
        auto order = std::make_shared<TamvoShopCartItem>();
        order->setOrderId(std::to_string(i + 1));
        order->setOrderSn("2026121300" + std::to_string(10000 + i));
        order->setOrderTime("2026-12-13 10:00:00");
        order->setUserName("张明");
        order->setOrderAdderess("北京市北京市朝阳区建国路88号现代城2号楼1201");
        order->setPostPrice(10);
        order->setMoney(i % 3 == 0 ? 20 : 0);
        auto lines = nlohmann::json::array();
        for (int j = 0; j < 2; ++j) {
            lines.push_back(
                {{"goodsid", std::to_string(i * 10 + j)},
                 {"goodsname", "星河 S5 黑色 " + std::to_string(16 << j) + "GB"},
                 {"goodsImage",
                  pictures.empty() ? std::string() : pictures[std::size_t(i * 2 + j) % pictures.size()]},
                 {"productcount", 1},
                 {"productprice", 3999.0 + j * 400},
                 {"producttotalprice", 3999.0 + j * 400}});
        }
        order->setOrderArray(std::make_shared<nlohmann::json>(lines));
        order->setTotalcount(kBenchOrders);
        orders.push_back(order);
    }
    return orders;
}

// A list shown the bench's orders, as if its pages had come in.
template <class Twin>
class BenchOrderList : public Twin {
  public:
    void showOrders(const OrderListModel::Orders& orders) {
        auto& model = this->mutableModel();
        model.accept(model.reload(), orders);
        this->orderTable().reloadData();
    }
};

template <class Twin>
void scrollOrders(benchmark::State& state, kit::Idiom idiom) {
    host::HeadlessHost host(idiom);
    base::Settings::shared().setFlags({{base::setting::kShopHost, BenchServer::shared().url()}});
    auto list = std::make_shared<BenchOrderList<Twin>>();
    auto window = std::make_shared<kit::Window>();
    auto navigation = std::make_shared<kit::NavigationController>(list);
    navigation->setNavigationBarHidden(true);
    kit::ViewController::setRootViewController(*window, navigation);
    window->makeKeyAndVisible();
    host.settle();
    // The list's own first page is answered before the bench's orders come
    // in, so no late answer finds them and the list's spinner has stopped:
    // what is measured is a list at rest, not the HUD over it.
    const bool answered = host.runUntil(benchNetworkQuiet, kBenchLoadingPatience);
    host.settle();
    list->showOrders(benchOrders());
    host.advance(1);
    if (!answered || list->isSpinning()) {
        state.SkipWithError("the list's first page was not answered, or its spinner still shows");
        kit::ViewController::setRootViewController(*window, nullptr);
        return;
    }
    if (!benchFetchEveryPicture(host, list->orderTable())) {
        state.SkipWithError("the goods pictures did not arrive");
        kit::ViewController::setRootViewController(*window, nullptr);
        return;
    }
    benchScrollFrames(state, list->orderTable());
    state.counters["orders"] = double(list->model().orders().size());
    kit::ViewController::setRootViewController(*window, nullptr);
}

void BM_PhoneOrderCardsFrame(benchmark::State& state) {
    scrollOrders<TamvoHistoryOrderViewController_iPhone>(state, kit::Idiom::Phone);
}

void BM_TabletOrderCardsFrame(benchmark::State& state) {
    scrollOrders<TamvoorderViewController_iPad>(state, kit::Idiom::Tablet);
}

BENCHMARK(BM_PhoneOrderCardsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletOrderCardsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
