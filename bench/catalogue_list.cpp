// Frame cost of scrolling a goods list of 1,000 goods: each frame moves the
// content a few points and draws the screen at scale 2. The phone list
// shows one goods a row, the tablet list two tiles a row; the goods carry
// no picture address, so every picture is the cached placeholder and the
// figure is the cells' own cost.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ScrollFrames.h"
#include "catalogue/KQPRDTBDelegate_iPad.h"
#include "catalogue/KQPRDTBDelegate_iPhone.h"
#include "host/HeadlessHost.h"
#include "kit/Window.h"
#include "ui/TamvoProductFliterCell_iPhone.h"
#include "ui/UITableViewPull.h"

namespace {

nlohmann::json catalogueBenchGoods(int count) {
    nlohmann::json goods = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        goods.push_back({{"goodsId", std::to_string(i)},
                         {"name", "商品 " + std::to_string(i)},
                         {"description", "六寸屏 双卡双待 " + std::to_string(i % 37)},
                         {"price", std::to_string(100 + i % 997) + ".00"},
                         {"commentcount", i % 300},
                         {"level", i % 6}});
    return goods;
}

struct CatalogueBenchScene {
    CatalogueBenchScene(kit::Idiom idiom, std::shared_ptr<KQPRDTBDelegate> source)
        : host(idiom), source(std::move(source)) {
        window = std::make_shared<kit::Window>();
        const gfx::Rect bounds = kit::Screen::main().bounds();
        table =
            std::make_shared<UITableViewPull>(gfx::Rect{0, 20, bounds.size.width, bounds.size.height - 20});
        table->registerCellFactory(TamvoProductFliterCell_iPhone::kReuseIdentifier,
                                   [] { return std::make_shared<TamvoProductFliterCell_iPhone>(); });
        this->source->setProductTableView(table);
        this->source->setProductArray(catalogueBenchGoods(1000));
        table->setDataSource(this->source);
        table->setDelegate(this->source);
        table->setPullDelegate(this->source);
        window->addSubview(table);
        window->makeKeyAndVisible();
        table->reloadData();
        host.settle();
    }
    host::HeadlessHost host;
    std::shared_ptr<KQPRDTBDelegate> source;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<UITableViewPull> table;
};

void BM_PhoneGoodsListFrame(benchmark::State& state) {
    CatalogueBenchScene scene(kit::Idiom::Phone, std::make_shared<KQPRDTBDelegate_iPhone>());
    scrollFramesSevenPointsApart(state, *scene.table);
}

void BM_TabletGoodsTilesFrame(benchmark::State& state) {
    CatalogueBenchScene scene(kit::Idiom::Tablet, std::make_shared<KQPRDTBDelegate_iPad>());
    scrollFramesSevenPointsApart(state, *scene.table);
}

BENCHMARK(BM_PhoneGoodsListFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletGoodsTilesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
