// The nearby-stores map of both idioms against the scripted server and the
// location stand-in: one request at the first position, numbered pins with
// the chosen one blue, the panel following a tapped pin, and a screen that
// stops listening to the location source when it goes.

#include <gtest/gtest.h>

#include <memory>

#include "MemberScreenSupport.h"
#include "gfx/Image.h"
#include "kit/Label.h"
#include "kit/MapAnnotationView.h"
#include "kit/NavigationController.h"
#include "member/TamvoAnnotation.h"
#include "member/TamvoStoreMap_Twins.h"
#include "net/HttpClient.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "sys/LocationSource.h"

namespace store_map_screen_test {

namespace {

// Three stores in the order their pins are numbered: the first becomes the chosen pin and fills
// the panel, and the third is the one the first test taps.
constexpr const char* kThreeStores = R"({"ResultStatus":200,"storeList":[
    {"name":"西单店","address":"西单北大街120号","phone":"010-66001234","x_position":116.374,"y_position":39.913},
    {"name":"朝阳大悦城店","address":"朝阳北路101号","phone":"010-85551234","x_position":116.518,"y_position":39.924},
    {"name":"望京店","address":"望京街9号","phone":"010-64701234","x_position":116.47,"y_position":39.99}]})";

// The shared location source is reset both before and after each test, so a position, a refused
// permission or a listener left by one test never reaches the next.
class StoreMapScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        sys::LocationSource::shared().reset();
    }
    void TearDown() override {
        sys::LocationSource::shared().reset();
        ScreenTest::TearDown();
    }
    // Builds the idiom's map screen, the tablet or the phone kind of TamvoStoreMapViewController,
    // above a plain root with the navigation bar hidden, and runs the host half a second before
    // returning it.
    std::shared_ptr<TamvoStoreMapViewController> showMap() {
        auto root = std::make_shared<kit::ViewController>();
        show(root, true);
        navigation()->setNavigationBarHidden(true);
        std::shared_ptr<TamvoStoreMapViewController> map;
        if (idiom() == kit::Idiom::Tablet)
            map = std::make_shared<TamvoMapViewController_iPad>();
        else
            map = std::make_shared<TamvoMyMapViewController_iPhone>();
        navigation()->pushViewController(map, false);
        host().advance(0.5);
        return map;
    }
    // Counts the POSTs to the store list action that the scripted shop server saw; the tests use
    // it to prove there was exactly one request, or none.
    std::size_t storeRequests() const { return shopRequests("POST", "store_manager!list.action").size(); }
    // The annotation view that the map kit made for the model's index-th annotation. The index is
    // not range-checked, so callers ask only for pins they know exist.
    kit::MapAnnotationView* pin(TamvoStoreMapViewController& map, int index) const {
        return map.mymapkit().viewForAnnotation(map.model().annotations()[std::size_t(index)].get()).get();
    }
};

TEST_P(StoreMapScreenTest, ThreeStoresTheFirstPinBlueATapOnTheThirdMovesThePanel) {
    replyShop("POST", "store_manager!list.action", kThreeStores);
    // The position is set before the screen appears, so it is the first position the screen sees,
    // and the screen asks for stores with it.
    sys::LocationSource::shared().setPosition({39.93, 116.42});
    auto map = showMap();
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return map->model().annotations().size() == 3;
    }));
    host().advance(0.5);
    EXPECT_EQ(storeRequests(), 1u);
    EXPECT_NEAR(map->mymapkit().centerCoordinate().latitude, 39.93, 1e-6);
    EXPECT_FALSE(map->buttonView().isHidden());
    EXPECT_EQ(map->titleName().text(), "西单店");
    EXPECT_EQ(map->phoneLable().text(), "010-66001234");
    for (int i = 0; i < 3; ++i) {
        auto* view = pin(*map, i);
        ASSERT_TRUE(view) << i;
        EXPECT_EQ(view->image(),
                  gfx::Image::named(i == 0 ? TamvoStoreMapModel::kChosenPin : TamvoStoreMapModel::kOtherPin));
        auto* number = host().find<kit::Label>([&](kit::Label& l) { return l.superview() == view; });
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text(), std::to_string(i + 1)) << "counted from 1";
    }
    // Once the one position has arrived, the screen has stopped listening, which is why the later
    // position at the end brings no second request.
    EXPECT_FALSE(sys::LocationSource::shared().isUpdating(map.get()));

    ASSERT_TRUE(host().tap(*pin(*map, 2)));
    host().advance(0.5);
    // Tapping the third pin moves the choice: the panel shows that store, and the chosen and other
    // pin images swap between pins 0 and 2.
    EXPECT_EQ(map->model().selectIndex(), 102);
    EXPECT_EQ(map->titleName().text(), "望京店");
    EXPECT_EQ(map->addressLable().text(), "望京街9号");
    EXPECT_EQ(pin(*map, 2)->image(), gfx::Image::named(TamvoStoreMapModel::kChosenPin));
    EXPECT_EQ(pin(*map, 0)->image(), gfx::Image::named(TamvoStoreMapModel::kOtherPin));

    // A later position changes nothing more.
    sys::LocationSource::shared().setPosition({39.95, 116.45});
    host().advance(1);
    EXPECT_EQ(storeRequests(), 1u);
}

// While the stores are asked for, a map without pins must not read as no
// store near: the spinner stands over the screen until they came.
TEST_P(StoreMapScreenTest, TheSpinnerStandsOverTheMapUntilTheStoresCame) {
    // The reply is held back until release(), so the spinner can be checked while the request is
    // known to be open (waitForRequests) and the host has settled.
    server().hold("POST", shopPath("store_manager!list.action"),
                  testing_support::FakeReply::json(kThreeStores));
    sys::LocationSource::shared().setPosition({39.93, 116.42});
    auto map = showMap();
    ASSERT_TRUE(server().waitForRequests(1));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*map->view()));
    server().release();
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return map->model().annotations().size() == 3;
    }));
    host().advance(1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

// 返回 while the stores are asked: their time-out is still told, where the person now is.
TEST_P(StoreMapScreenTest, AMapLeftWhileItsStoresNeverCameIsToldOnceTheyTimeOut) {
    // This hold has no reply. The request stays open while the map is popped and its last
    // reference here is dropped, so the screen is gone before its stores could come.
    server().hold("POST", shopPath("store_manager!list.action"));
    sys::LocationSource::shared().setPosition({39.93, 116.42});
    auto map = showMap();
    ASSERT_TRUE(server().waitForRequests(1));
    host().settle();
    ASSERT_TRUE(tap_outcome::waitsOver(*map->view()));
    navigation()->popViewControllerAnimated(false);
    map.reset();
    host().settle();
    EXPECT_EQ(tap_outcome::wordsShown(), "") << "nothing is told while the stores may still come";
    // Forcing every request to time out makes the open store request fail, and its words must show
    // even though the map is gone. The alert is then pressed away and the server released, so
    // nothing stays held.
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    EXPECT_NE(tap_outcome::wordsShown(), "") << "the stores that never came are told";
    pressAlertButton(0);
    server().release();
}

// An empty store list still counts as one request and leaves the panel hidden with no pins.
TEST_P(StoreMapScreenTest, NoStoresNoPositionOrNoPermissionLeaveThePanelHidden) {
    replyShop("POST", "store_manager!list.action", R"({"ResultStatus":200,"storeList":[]})");
    sys::LocationSource::shared().setPosition({39.93, 116.42});
    auto map = showMap();
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return storeRequests() == 1;
    }));
    host().advance(1);
    EXPECT_TRUE(map->buttonView().isHidden());
    EXPECT_TRUE(map->model().annotations().empty());

    navigation()->popViewControllerAnimated(false);
    // A second map with the permission refused is no longer on its first start, keeps its panel
    // hidden and asks for no stores, so the count stays at the first map's one.
    sys::LocationSource::shared().setAuthorized(false);
    auto refused = showMap();
    host().advance(1);
    EXPECT_FALSE(refused->model().isFirstStart());
    EXPECT_TRUE(refused->buttonView().isHidden());
    EXPECT_EQ(storeRequests(), 1u);
}

// Without a position the screen keeps listening; once it goes it listens no more.
TEST_P(StoreMapScreenTest, TheLocationListenerStopsWhenTheScreenGoes) {
    // No position is set before the screen shows, so a second later it is still listening.
    auto map = showMap();
    host().advance(1);
    EXPECT_TRUE(sys::LocationSource::shared().isUpdating(map.get()));
    ASSERT_TRUE(member_test::tapTitled(host(), "返回"));
    host().advance(1);
    EXPECT_NE(navigation()->topViewController(), map);
    EXPECT_FALSE(sys::LocationSource::shared().isUpdating(map.get()));
    // A position given after the screen went must not reach it: the store request count stays at
    // zero.
    sys::LocationSource::shared().setPosition({39.93, 116.42});
    host().advance(1);
    EXPECT_EQ(storeRequests(), 0u);
}

}  // namespace

TAMVO_BOTH_IDIOMS(StoreMapScreenTest);

}  // namespace store_map_screen_test
