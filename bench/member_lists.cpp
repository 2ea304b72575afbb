// Frame cost of scrolling the member's delivery addresses with 1,000 rows on
// each device: the list loads them from a loopback server as it loads them
// from the shop (one answer of receiver!list.action, the first the default),
// then each frame moves the table seven points and draws the screen at
// scale 2.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "BenchScroll.h"
#include "OneReplyServer.h"
#include "base/Folders.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "member/MemberScreens.h"
#include "member/TamvoAddressViewController.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSingletonRegistry.h"
#include "ui/TamvoScreens.h"

namespace {

// This one constant sets both how many rows the reply holds and the count the scene waits for and
// checks.
constexpr int kBenchAddresses = 1000;

// Ids run from 5000 to 5999, and only row 0 is marked default. For i = 301 the address numbers are
// road 1 + 301 % 300 = 2, building 1 + 301 % 9 = 5 and room 401, and addressinfo alternates by
// parity.
std::string benchAddressReply() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < kBenchAddresses; ++i) {
        list.push_back(
            {{"id", std::to_string(5000 + i)},
             {"name", fmt::format("收货人{}", i)},
             {"phone", "13800138000"},
             {"zipcode", "100020"},
             {"areaid", "105"},
             {"address", fmt::format("建国路{}号现代城{}号楼{}室", 1 + i % 300, 1 + i % 9, 100 + i)},
             {"addressinfo", i % 2 ? "上海市上海市浦东新区" : "北京市北京市朝阳区"},
             {"isdefual", i == 0}});
    }
    return nlohmann::json{{"ResultStatus", 200}, {"list", list}}.dump();
}

struct AddressBenchScene {
    // Members are built in declaration order, so server exists before this body asks for its host,
    // whatever the initializer list says.
    explicit AddressBenchScene(kit::Idiom idiom)
        : folder(std::filesystem::temp_directory_path() /
                 ("tamvo-bench-addresses-" + std::to_string(::getpid()))),
          host(idiom) {
        // The folders, the shop host and the login flag are set before the screen is created, so
        // whatever it requests and stores goes to the loopback server and the temporary folder.
        base::setDocumentsDir(folder / "documents");
        base::setCachesDir(folder / "caches");
        base::Settings::shared().setFlags({{base::setting::kShopHost, server.host()}});
        TamvoLoginManager::shareManager()->setIsLogin(true);
        // The registry is cleared and refilled so that createScreen finds the class named for this
        // idiom. The cast gives null if the created screen is not a TamvoAddressViewController.
        kit::ClassRegistry::shared().clear();
        registerMemberScreens();
        list = std::dynamic_pointer_cast<TamvoAddressViewController>(
            createScreen(idiom == kit::Idiom::Phone ? "TamvoAddressViewController_iPhone"
                                                    : "TamvoAddressViewController_iPad",
                         "地址管理"));
        window = std::make_shared<kit::Window>();
        auto navigation = std::make_shared<kit::NavigationController>(list);
        navigation->setNavigationBarHidden(true);
        kit::ViewController::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
        // This waits until the model holds all 1,000 rows or the limit of 30 passes. A timeout is
        // not fatal here, because scrollAddresses checks the count and skips.
        base::RunLoop::main().runUntil([&] { return int(list->model().rows().size()) == kBenchAddresses; },
                                       30);
        host.advance(1);
    }
    ~AddressBenchScene() {
        // The window's root goes with the scene, not at exit after the singletons it uses.
        kit::ViewController::setRootViewController(*window, nullptr);
        // The references are dropped before the singletons are reset, and the folder removal
        // reports errors into ignored instead of throwing.
        window.reset();
        list.reset();
        TamvoSingletonRegistry::resetAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Answers the address list, and nothing else.
    OneReplyServer server{"/qelmart/api/receiver!list.action", benchAddressReply()};
    std::filesystem::path folder;
    host::HeadlessHost host;
    std::shared_ptr<TamvoAddressViewController> list;
    std::shared_ptr<kit::Window> window;
};

void scrollAddresses(benchmark::State& state, kit::Idiom idiom) {
    AddressBenchScene scene(idiom);
    // The check guards against a load that timed out, and the rows counter reads the table's own
    // count rather than the model's.
    if (int(scene.list->model().rows().size()) != kBenchAddresses) {
        state.SkipWithError("the list did not load its 1,000 addresses");
        return;
    }
    benchScrollFrames(state, scene.list->tableView());
    state.counters["rows"] = double(scene.list->tableView().numberOfRowsInSection(0));
}

void BM_PhoneAddressesFrame(benchmark::State& state) {
    scrollAddresses(state, kit::Idiom::Phone);
}

void BM_TabletAddressesFrame(benchmark::State& state) {
    scrollAddresses(state, kit::Idiom::Tablet);
}

BENCHMARK(BM_PhoneAddressesFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletAddressesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
