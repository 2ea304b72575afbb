// The headless tour on the seeded sample server, as `tamvo-shop --tour`
// takes it: the guide, the five tabs, then every stop that needs no login,
// each showing what the program shows. A stop whose screen never shows what
// it is for (a list that stayed empty) ends the tour as not completed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/TamvoCommandLine.h"
#include "app/TamvoShopProgram.h"
#include "app/TamvoTour.h"
#include "base/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"
#include "services/PaymentClientLink.h"
#include "support/SampleServerTest.h"
#include "sys/Analytics.h"
#include "sys/Application.h"
#include "sys/SocialClient.h"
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
