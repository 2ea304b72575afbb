// Frame cost of scrolling the phone cart with 500 lines: each frame moves
// the cart's table a few points and draws the screen at scale 2. The lines
// come from the device cart (logged out), as the cart screen loads them; they
// carry no picture address, so every picture is the cached placeholder and
// the figure is the cart cells' own cost.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchScroll.h"
#include "base/Folders.h"
#include "base/RunLoop.h"
#include "checkout/CheckoutScreens.h"
#include "checkout/TamvoShopCartViewController.h"
#include "host/HeadlessHost.h"
#include "kit/TableView.h"
#include "kit/Window.h"
#include "services/ShopCartStore.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoSingletonRegistry.h"
#include "ui/TamvoScreens.h"

namespace {

constexpr int kBenchCartLines = 500;

struct ShopCartBenchScene {
    ShopCartBenchScene()
        : folder(std::filesystem::temp_directory_path() / ("tamvo-bench-cart-" + std::to_string(::getpid()))),
          host(kit::Idiom::Phone) {
        base::setDocumentsDir(folder / "documents");
        base::setCachesDir(folder / "caches");
        auto store = TamvoShopCartManager::shopCartManager()->deviceCart();
        for (int i = 0; i < kBenchCartLines; ++i) {
            TamvoShopCartItem line;
            line.setGoodsId(std::to_string(10000 + i));
            line.setGoodsName("商品 " + std::to_string(i) + " 六寸屏 双卡双待");
            line.setGoodsPrice(100 + i % 997);
            line.setGoodsNum(1 + i % 3);
            store.add(line);
        }
        registerCheckoutScreens();
        cart = std::dynamic_pointer_cast<TamvoShopCartViewController>(
            createScreen("TamvoShopCartViewController_iPhone", "购物车"));
        window = std::make_shared<kit::Window>();
        kit::ViewController::setRootViewController(*window, cart);
        window->makeKeyAndVisible();
        base::RunLoop::main().runUntil([&] { return int(cart->model().lines().size()) == kBenchCartLines; },
                                       30);
        host.settle();
    }
    ~ShopCartBenchScene() {
        // The window's root goes with the scene, not at exit after the singletons it uses.
        kit::ViewController::setRootViewController(*window, nullptr);
        window.reset();
        cart.reset();
        // The managers the scene started end with it, while what they use still stands.
        TamvoSingletonRegistry::resetAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    host::HeadlessHost host;
    std::shared_ptr<TamvoShopCartViewController> cart;
    std::shared_ptr<kit::Window> window;
};

void BM_PhoneCartFiveHundredLinesFrame(benchmark::State& state) {
    ShopCartBenchScene scene;
    if (int(scene.cart->model().lines().size()) != kBenchCartLines) {
        state.SkipWithError("the cart did not load its 500 lines");
        return;
    }
    benchScrollFrames(state, scene.cart->shopTableView());
    state.counters["lines"] = double(scene.cart->model().lines().size());
}

BENCHMARK(BM_PhoneCartFiveHundredLinesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
