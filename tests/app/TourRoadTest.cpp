// The headless tour on the seeded sample server, as `tamvo-shop --tour`
// takes it: the guide, the five tabs, then every stop that needs no login,
// each showing what the program shows. A stop whose screen never shows what
// it is for (a list that stayed empty) ends the tour as not completed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TamvoCommandLine.h"
#include "app/TamvoShopProgram.h"
#include "app/TamvoTour.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "kit/ImageDownloader.h"
#include "kit/RemoteImageView.h"
#include "kit/Renderer.h"
#include "kit/Screen.h"
#include "kit/TabBar.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "services/PaymentClientLink.h"
#include "services/TamvoNetManager.h"
#include "support/SampleServerTest.h"
#include "sys/Analytics.h"
#include "sys/Application.h"
#include "sys/SocialClient.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoTourStops.h"

namespace tour_road_test {

using namespace testing_support;

namespace {

class TourRoadTest : public SampleServerTest {
  protected:
    void SetUp() override {
        SampleServerTest::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        SampleServerTest::TearDown();
    }
    void reset() {
        program_.reset();
        host_.reset();
        sys::Application::shared().reset();
        sys::SocialClient::shared().reset();
        sys::Analytics::shared().reset();
        PaymentClientLink::setShared(nullptr);
        TamvoShopProgram::closeLaunchGuides();
        kit::ClassRegistry::shared().clear();
    }
    // A first start of the program, guide included.
    void launch(kit::Idiom idiom) {
        reset();
        base::UserDefaults::standard().removeObject("MainGuideStarted");
        host_ = std::make_unique<host::HeadlessHost>(idiom);
        program_ =
            std::make_unique<TamvoShopProgram>(TamvoCommandLine{}, tempDir() / "run" / "instance.sock");
        program_->launch(idiom);
    }
    static std::vector<std::string> stopsWithoutLogin(kit::Idiom idiom) {
        std::vector<std::string> stops;
        for (const auto& stop : TamvoTourStops::of(idiom))
            if (!stop.loggedIn) stops.push_back(stop.className);
        return stops;
    }

    std::unique_ptr<host::HeadlessHost> host_;
    std::unique_ptr<TamvoShopProgram> program_;
};

TEST_F(TourRoadTest, TourSwipesTheGuideAwayAndShowsEachTabAndStopOnBothIdioms) {
    for (auto idiom : {kit::Idiom::Phone, kit::Idiom::Tablet}) {
        SCOPED_TRACE(idiom == kit::Idiom::Tablet ? "tablet" : "phone");
        launch(idiom);
        TamvoTour tour(*host_, tempDir() / "tour");
        const auto written = tour.run();
        EXPECT_TRUE(tour.completed());
        // The guide, five tabs, then each registered stop that needs no login
        // (no member is set here), the shell's login screen among them.
        const auto stops = stopsWithoutLogin(idiom);
        ASSERT_EQ(written.size(), 6u + stops.size());
        EXPECT_EQ(written.front().filename(), TamvoTour::fileName(idiom, 1, "guide"));
        EXPECT_EQ(written[5].filename(), TamvoTour::fileName(idiom, 6, "tab5"));
        for (std::size_t i = 0; i < stops.size(); ++i)
            EXPECT_EQ(written[6 + i].filename(), TamvoTour::fileName(idiom, int(7 + i), stops[i]));
        EXPECT_NE(std::find(stops.begin(), stops.end(),
                            idiom == kit::Idiom::Tablet ? "TamvoLoginViewController_iPad"
                                                        : "TamvoLoginViewController_iPhone"),
                  stops.end());
        for (const auto& path : written) EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
}

// A screen of one picture on white, for the stop that checks the tour waits
// for what the screen shows to settle.
class TourSettleProbe : public kit::ViewController {
  public:
    static constexpr const char* kClassName = "TourSettleProbe";
    void viewDidLoad() override {
        kit::ViewController::viewDidLoad();
        view()->setBackgroundColor(gfx::Color::white());
        picture_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{20, 20, 120, 120});
        picture_->setImageURL(pictureURL());
        view()->addSubview(picture_);
    }
    static std::string pictureURL() {
        return TamvoNetManager::shopImageBaseUrl() + "/pictures/catalogue/goods-1-0.png";
    }
    kit::RemoteImageView& picture() { return *picture_; }

  private:
    std::shared_ptr<kit::RemoteImageView> picture_;
};

// The tab of the tablet root a screen shows in: the root's child it lies
// under, or -1 when it is not under the root (presented over it).
int tabletTabOf(kit::ViewController& screen) {
    const auto window = kit::Window::keyWindow();
    const auto root = window ? kit::ViewController::rootViewController(*window) : nullptr;
    if (!root) return -1;
    kit::ViewController* child = &screen;
    while (child && child->parentViewController() != root.get()) child = child->parentViewController();
    const auto& tabs = root->childViewControllers();
    for (std::size_t i = 0; child && i < tabs.size(); ++i)
        if (tabs[i].get() == child) return int(i);
    return -1;
}

// Where a stop's screen showed as its picture was taken.
struct StopPlace {
    int tab = -1;
    bool underTheRootsBars = false;
};

TEST_F(TourRoadTest, AStopIsTakenOnceTheHudIsGoneAndThePicturesItDrawsAreIn) {
    launch(kit::Idiom::Phone);
    kit::ClassRegistry::shared().registerClass<TourSettleProbe>(TourSettleProbe::kClassName);
    TamvoTourStops::clear();
    gfx::Point pictureCentre, screenCentre;
    const int hudOwner = 0;
    TamvoTourStop stop{TourSettleProbe::kClassName, kit::Idiom::Phone, false, TamvoTourStop::Show::push};
    stop.steps = {
        // The picture was shown at one size, then the memory cache let it go
        // for room: only that size's copy is kept, and the view now shows it
        // at another, so its next drawing reads the picture again.
        [&](kit::ViewController& screen) {
            auto& probe = dynamic_cast<TourSettleProbe&>(screen);
            ASSERT_FALSE(probe.picture().isLoading());
            gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
            kit::Renderer::drawScreen(frame.context());
            probe.picture().setFrame({20, 20, 160, 160});
            auto& memory = kit::ImageDownloader::shared().memoryCache();
            const auto limit = memory.byteLimit();
            memory.setByteLimit(0);
            memory.setByteLimit(limit);
            probe.picture().setImageURL(TourSettleProbe::pictureURL());
            ASSERT_FALSE(probe.picture().isLoading());
            pictureCentre = host::HeadlessHost::screenCenter(probe.picture());
            screenCentre = host::HeadlessHost::screenCenter(*kit::Window::keyWindow());
        },
        // A spinner that a reply stops three seconds on.
        [&](kit::ViewController&) {
            ProgressHUD::startIsEnabled(false);
            base::performAfter(&hudOwner, 3.0, [] { ProgressHUD::stop(); });
        },
    };
    TamvoTourStops::add(stop);
    TamvoTour tour(*host_, tempDir() / "tour");
    const auto written = tour.run();
    base::cancelPerforms(&hudOwner);
    EXPECT_TRUE(tour.completed());
    ASSERT_EQ(written.size(), 7u);
    ASSERT_EQ(written.back().filename(),
              TamvoTour::fileName(kit::Idiom::Phone, 7, TourSettleProbe::kClassName));

    const double scale = kit::Screen::main().scale();
    const auto picture = gfx::Image::fromFile(written.back(), scale);
    ASSERT_TRUE(picture);
    const auto at = [&](gfx::Point point) {
        return picture->pixel(int(point.x * scale), int(point.y * scale));
    };
    // No HUD box in the middle and no dimming over the page: white.
    const gfx::Color middle = at(screenCentre);
    EXPECT_GT(std::min({middle.r, middle.g, middle.b}), 0.95) << "HUD still over the page";
    // The picture (a blue goods picture), not the blank of one being read.
    const gfx::Color drawn = at(pictureCentre);
    EXPECT_GT(drawn.b, drawn.r + 0.2) << "picture not in: " << drawn.r << " " << drawn.g << " " << drawn.b;
}

TEST_F(TourRoadTest, TheTabletsGoodsFilterRechargeAndMessageCentreShowInTheirTabsUnderTheRootsBars) {
    addSetting(TamvoTour::kMemberSetting, kDemoUser);
    addSetting(TamvoTour::kPasswordSetting, kDemoPassword);
    launch(kit::Idiom::Tablet);
    const std::map<std::string, int> expectedTab = {
        {"TamvoTourGoodsFilter_iPad", TamvoTourStop::productsTab},
        {"TamvoRechargeVC_iPad", TamvoTourStop::productsTab},
        {"TamvoMessageViewController_iPad", TamvoTourStop::moreTab},
    };
    std::map<std::string, StopPlace> places;
    std::optional<kit::IndexPath> rechargeMark;
    std::vector<TamvoTourStop> kept;
    for (auto stop : TamvoTourStops::of(kit::Idiom::Tablet)) {
        if (!expectedTab.count(stop.className)) continue;
        // Looked at last, as the picture is taken.
        stop.steps.push_back([&, name = stop.className](kit::ViewController& screen) {
            const auto window = kit::Window::keyWindow();
            const auto root = window ? kit::ViewController::rootViewController(*window) : nullptr;
            auto* tabBar =
                host_->find<kit::TabBar>([](kit::TabBar& bar) { return host::HeadlessHost::isVisible(bar); });
            auto* searchBar = host_->findByPlaceholder("搜索商品");
            places[name] = {tabletTabOf(screen), root && !root->presentedViewController() && tabBar &&
                                                     searchBar && host::HeadlessHost::isVisible(*searchBar) &&
                                                     host::HeadlessHost::isVisible(*screen.view())};
            // The recharge lies over the goods list with its own category marked.
            if (auto* products = dynamic_cast<TamvoProductVC_iPad*>(&screen);
                products && name == "TamvoRechargeVC_iPad")
                rechargeMark = products->leftViewController()->productTableView()->indexPathForSelectedRow();
        });
        kept.push_back(std::move(stop));
    }
    ASSERT_EQ(kept.size(), expectedTab.size());
    TamvoTourStops::clear();
    for (auto& stop : kept) TamvoTourStops::add(std::move(stop));

    TamvoTour tour(*host_, tempDir() / "tour");
    tour.run();
    EXPECT_TRUE(tour.completed());
    for (const auto& [name, tab] : expectedTab) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(places.count(name));
        EXPECT_EQ(places[name].tab, tab);
        EXPECT_TRUE(places[name].underTheRootsBars);
    }
    ASSERT_TRUE(rechargeMark);
    EXPECT_EQ(rechargeMark->row, TamvoCategoryVC_iPad::kRechargeRow);
    // The filter's panel and the recharge, opened on the products tab itself,
    // were taken away again: the tab is as a person left it.
    const auto root = kit::ViewController::rootViewController(*kit::Window::keyWindow());
    auto* products =
        dynamic_cast<TamvoProductVC_iPad*>(root->childViewControllers()[TamvoTourStop::productsTab].get());
    ASSERT_TRUE(products);
    EXPECT_FALSE(products->productList()->isParaFliterOpen());
    const auto& recharge = products->leftViewController()->chargeVC();
    EXPECT_TRUE(!recharge || !recharge->view()->superview());
}

// The tour's login is heard by screens that ask again at a login, under
// their spinner (whose window is key meanwhile): the first stop after it
// still opens over the root.
TEST_F(TourRoadTest, TheFirstStopAfterTheLoginOpensOnceTheScreensThatAskAgainSettled) {
    addSetting(TamvoTour::kMemberSetting, kDemoUser);
    addSetting(TamvoTour::kPasswordSetting, kDemoPassword);
    launch(kit::Idiom::Tablet);
    std::vector<TamvoTourStop> kept;
    for (auto stop : TamvoTourStops::of(kit::Idiom::Tablet))
        if (stop.className == "CheckoutTourSettlement_iPad") kept.push_back(std::move(stop));
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept.front().loggedIn);
    TamvoTourStops::clear();
    for (auto& stop : kept) TamvoTourStops::add(std::move(stop));

    TamvoTour tour(*host_, tempDir() / "tour");
    tour.run();
    EXPECT_TRUE(tour.completed());
}

TEST_F(TourRoadTest, AStopThatNeverShowsWhatItIsForEndsTheTour) {
    launch(kit::Idiom::Phone);
    const auto stops = stopsWithoutLogin(kit::Idiom::Phone);
    ASSERT_GE(stops.size(), 2u);
    // The first stop's screen shows nothing of what it is for; the tour keeps
    // its picture to look at and goes no further.
    auto first = TamvoTourStops::of(kit::Idiom::Phone).front();
    first.shows = [](kit::ViewController&) { return false; };
    TamvoTourStops::add(first);
    TamvoTour tour(*host_, tempDir() / "tour");
    const auto written = tour.run();
    EXPECT_FALSE(tour.completed());
    ASSERT_EQ(written.size(), 7u);
    EXPECT_EQ(written.back().filename(), TamvoTour::fileName(kit::Idiom::Phone, 7, first.className));
}

}  // namespace

}  // namespace tour_road_test
