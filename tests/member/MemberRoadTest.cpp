// Roads through the delivery addresses, the nearby stores and feedback on
// the seeded sample server, both devices, as the demo member reaches them
// by taps from the 更多 tab (on the tablet inside its pane, under the
// root's bars): an address added through the region picker, made default,
// modified and deleted, the server agreeing each time, and checkout's
// 地址管理 opening the same list; the three stores near the run position
// with the whole panel in sight and following a pin; feedback from the
// more page, the board menu and the forum pane, each stored.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MemberScreenSupport.h"
#include "MoreTabRoad.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "gfx/Image.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/MapAnnotationView.h"
#include "kit/MapUserLocation.h"
#include "kit/NavigationController.h"
#include "kit/TableViewCell.h"
#include "kit/TextView.h"
#include "member/AddressFormSteps.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "member/TamvoFeedbackForm.h"
#include "member/TamvoFeedbackScreens.h"
#include "member/TamvoStoreMap_Twins.h"
#include "server/core/Database.h"
#include "services/TamvoAddressItem.h"
#include "support/FormSight.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "sys/LocationSource.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/TamvoScreens.h"

namespace member_road_test {

namespace {

class MemberRoadTest : public member_test::MoreTabRoad {
  protected:
    void SetUp() override {
        MoreTabRoad::SetUp();
        sys::LocationSource::shared().reset();
    }
    void TearDown() override {
        sys::LocationSource::shared().reset();
        MoreTabRoad::TearDown();
    }
    ::testing::AssertionResult keepScreenshot(const std::string& screen) {
        return testing_support::renderScreenshot(
            host(), tempDir() / ("member-" + screen + "-" + testing_support::idiomName(idiom()) + ".png"));
    }
    // The top of the stack a screen is on.
    template <class Screen>
    static std::shared_ptr<Screen> topOf(kit::ViewController& screen) {
        auto* navigation = screen.navigationController();
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
    }
    using MoreTabRoad::topOf;
    // Nothing lies over the view: a touch anywhere inside it lands in it.
    static ::testing::AssertionResult wholeInSight(const kit::View& view) {
        const auto b = view.bounds();
        for (const gfx::Point corner :
             {gfx::Point{2, 2}, gfx::Point{b.size.width - 2, 2}, gfx::Point{2, b.size.height - 2},
              gfx::Point{b.size.width - 2, b.size.height - 2}}) {
            const auto at = host::HeadlessHost::screenPoint(view, corner);
            auto* hit = kit::EventDispatcher::hitTest(at);
            if (!hit || !hit->isDescendantOf(&view))
                return ::testing::AssertionFailure() << "covered at (" << at.x << ", " << at.y << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // ---- What the server holds for the demo member ----
    struct Receiver {
        std::string name;
        std::string area;
        bool isDefault = false;
    };
    std::vector<Receiver> receivers() {
        std::vector<Receiver> found;
        for (const auto& row : sampleServer().database().query(
                 "SELECT r.name AS name, a.name AS area, r.is_default AS d FROM receivers r JOIN areas a ON "
                 "a.id = r.area_id WHERE r.member_id = ? ORDER BY r.id",
                 {memberIdOf(kDemoUser)}))
            found.push_back({row.text("name"), row.text("area"), row.integer("d") != 0});
        return found;
    }
    std::vector<std::string> feedback() {
        std::vector<std::string> texts;
        for (const auto& row : sampleServer().database().query("SELECT content FROM feedback ORDER BY id"))
            texts.push_back(row.text("content"));
        return texts;
    }

    // ---- Addresses ----
    std::shared_ptr<TamvoAddressDetailViewController> openRow(TamvoAddressViewController& list, int row) {
        auto cell = list.tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        if (!cell || !host().tap(*cell)) return nullptr;
        idle();
        host().advance(1);
        return topOf<TamvoAddressDetailViewController>(list);
    }
    bool typeInto(TamvoNewAddressViewController& form, int row, const std::string& text) {
        return member_test::typeIntoAddressRow(host(), form, row, text);
    }
    // The picker's row of the region named `name` in `level`, or -1.
    static int rowNamed(const nlohmann::json& level, const std::string& name) {
        for (std::size_t i = 0; i < level.size(); ++i)
            if (level[i].is_object() && level[i].value("name", "") == name) return int(i);
        return -1;
    }
    void choose(TamvoNewAddressViewController& form, int component, const std::string& name) {
        auto& model = form.regionModel();
        const auto& level = component == 0   ? model.provinces()
                            : component == 1 ? model.cities()
                                             : model.districts();
        const int row = rowNamed(level, name);
        ASSERT_GE(row, 0) << name;
        form.pickerView().selectRow(row, component, true);
        model.didSelectRow(form.pickerView(), row, component);
        host().advance(0.5);
    }
};

TEST_P(MemberRoadTest, AnAddressAddedMadeDefaultModifiedAndDeleted) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_EQ(receivers().size(), 2u);
    openMoreTab();
    if (!phone()) EXPECT_TRUE(keepScreenshot("hub"));
    ASSERT_TRUE(openHubRow("收货地址管理"));
    auto list = topOf<TamvoAddressViewController>(stack());
    ASSERT_TRUE(list);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_EQ(list->model().rows().size(), 2u);
    EXPECT_TRUE(list->model().rows()[0]->isdefual());
    EXPECT_EQ(list->model().rows()[0]->addressInfo().find("朝阳区") != std::string::npos, true);
    EXPECT_TRUE(keepScreenshot("addresses"));

    // Added through the picker.
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    settleRoad();
    auto form = topOf<TamvoNewAddressViewController>(*list);
    ASSERT_TRUE(form);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_FALSE(form->regionModel().provinces().empty());
    ASSERT_TRUE(typeInto(*form, 0, "王芳"));
    ASSERT_TRUE(typeInto(*form, 1, "13900139000"));
    ASSERT_TRUE(typeInto(*form, 2, "100020"));
    ASSERT_TRUE(typeInto(*form, 4, "朝阳路1号"));
    auto regionRow = form->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
    // With the keyboard up the form shows fewer rows: a person drags it to the row.
    ASSERT_TRUE(regionRow && testing_support::dragIntoSight(host(), *regionRow) && host().tap(*regionRow));
    host().advance(0.5);
    ASSERT_FALSE(form->pickerView().isHidden());
    EXPECT_TRUE(everyControlTappable());
    choose(*form, 0, "北京市");
    choose(*form, 1, "北京市");
    choose(*form, 2, "朝阳区");
    EXPECT_EQ(form->field(3)->text(), "北京市北京市朝阳区");
    EXPECT_TRUE(keepScreenshot("address-form"));
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    settleRoad();
    EXPECT_EQ(topOf<TamvoAddressViewController>(*list), list);
    ASSERT_EQ(receivers().size(), 3u);
    EXPECT_EQ(receivers()[2].name, "王芳");
    EXPECT_EQ(receivers()[2].area, "朝阳区");
    ASSERT_EQ(list->model().rows().size(), 3u);

    // Made default.
    auto detail = openRow(*list, 2);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(keepScreenshot("address"));
    ASSERT_TRUE(member_test::tapText(host(), TamvoAddressDetailViewController::kDefaultTitle));
    settleRoad();
    EXPECT_EQ(topOf<TamvoAddressViewController>(*list), list);
    EXPECT_TRUE(receivers()[2].isDefault);
    EXPECT_FALSE(receivers()[0].isDefault);
    ASSERT_EQ(list->model().rows().size(), 3u);
    EXPECT_TRUE(list->model().rows()[2]->isdefual());

    // Modified.
    detail = openRow(*list, 2);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(member_test::tapTitled(host(), "修改"));
    settleRoad();
    form = topOf<TamvoNewAddressViewController>(*list);
    ASSERT_TRUE(form && form->isModifyAddress());
    ASSERT_TRUE(typeInto(*form, 0, "华"));
    // The keyboard put away first.
    form->view()->endEditing(true);
    settleRoad();
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    settleRoad();
    EXPECT_EQ(topOf<TamvoAddressViewController>(*list), list);
    EXPECT_EQ(receivers()[2].name, "王芳华");
    EXPECT_EQ(receivers()[2].area, "朝阳区");
    EXPECT_TRUE(receivers()[2].isDefault);

    // Deleted.
    detail = openRow(*list, 2);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(member_test::tapText(host(), TamvoAddressDetailViewController::kDeleteTitle));
    settleRoad();
    EXPECT_EQ(topOf<TamvoAddressViewController>(*list), list);
    EXPECT_EQ(receivers().size(), 2u);
    EXPECT_EQ(list->model().rows().size(), 2u);
}

// The bar's button stays under the finger as the keyboard goes: 保存 of the
// address form, 发表 of 用户反馈; a second tap where it was reaches it again,
// never what lies behind. A quick drag of the address form with the
// keyboard up keeps rows in sight, never an empty pane.
TEST_P(MemberRoadTest, TheFormsBarStaysAsTheKeyboardGoesAndADragKeepsItsRows) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    auto button = [&](const std::string& title, const kit::View& within) {
        return host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == title && host::HeadlessHost::isVisible(b) && b.isDescendantOf(&within);
        });
    };
    // Where it shows, and that a tap at its middle lands on it.
    auto reachedAt = [&](kit::Button& b, const gfx::Rect& was) {
        auto* hit = kit::EventDispatcher::hitTest({was.midX(), was.midY()});
        return hit && hit->isDescendantOf(&b);
    };

    ASSERT_TRUE(openHubRow("收货地址管理"));
    auto list = topOf<TamvoAddressViewController>(stack());
    ASSERT_TRUE(list);
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    settleRoad();
    auto form = topOf<TamvoNewAddressViewController>(*list);
    ASSERT_TRUE(form);
    ASSERT_TRUE(typeInto(*form, 4, "朝阳路1号"));
    settleRoad();
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    auto* save = button("保存", *form->view());
    ASSERT_TRUE(save);

    // A quick drag each way with the keyboard up: rows stay in sight.
    auto& scroll = form->mainScrollView();
    const double keyboardTop = kit::Keyboard::shared().frame().minY();
    for (const double by : {-400.0, 400.0}) {
        SCOPED_TRACE(by < 0 ? "dragged up" : "dragged down");
        const gfx::Rect area{host::HeadlessHost::screenPoint(*scroll.superview(), scroll.frame().origin),
                             scroll.frame().size};
        const gfx::Point from{area.midX(),
                              area.minY() + std::min(area.size.height, keyboardTop - area.minY()) / 2};
        host().drag(from, {from.x, from.y + by}, 0.05, 3);
        host().advance(3);
        const double shownBottom = std::min(area.maxY(), keyboardTop);
        // The end of the rows it was dragged towards lies in sight.
        const auto& end = *form->field(by < 0 ? TamvoAddressForm::kRowCount - 1 : 0);
        const auto shown = testing_support::onScreen(end);
        EXPECT_TRUE(shown.minY() >= area.minY() - 0.5 && shown.maxY() <= shownBottom + 0.5)
            << "the " << (by < 0 ? "last" : "first") << " field at " << shown.minY() << "-" << shown.maxY()
            << ", in sight " << area.minY() << "-" << shownBottom;
    }

    // 保存 with a field still missing: the keyboard goes and a refusal shows.
    const auto before = testing_support::onScreen(*save);
    ASSERT_TRUE(host().tap(*save));
    settleRoad();
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_EQ(testing_support::onScreen(*save), before);
    ASSERT_TRUE(visibleAlert());
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    EXPECT_TRUE(reachedAt(*save, before));

    // 用户反馈: its text takes the keyboard as it comes.
    if (phone()) {
        stack().popToRootViewControllerAnimated(false);
        settleRoad();
    }
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::feedbackButton));
    auto& feedbackStack = phone() ? stack() : pane(TamvoMoreMenu::feedbackPane);
    auto feedback = topOf<TamvoFeedbackViewController>(feedbackStack);
    ASSERT_TRUE(feedback);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    auto* send = button("发表", *feedback->view());
    ASSERT_TRUE(send);
    const auto sendBefore = testing_support::onScreen(*send);
    // As a text on its way gives the keyboard up.
    feedback->view()->window()->endEditing(true);
    settleRoad();
    EXPECT_EQ(testing_support::onScreen(*send), sendBefore);
    EXPECT_TRUE(reachedAt(*send, sendBefore));
}

// Checkout's 地址管理 opens the member centre's list, and its back returns.
TEST_P(MemberRoadTest, CheckoutsAddressManagementOpensTheSameListAndReturns) {
    logIn(kDemoUser, kDemoPassword);
    // The phone's address change comes presented over the tab, as the settlement shows it.
    std::shared_ptr<kit::ViewController> opener;
    if (phone()) {
        opener = createScreen("TamvoChangeAddressViewController_iPhone", "地址变更");
        auto stack = std::make_shared<kit::NavigationController>(opener);
        stack->setNavigationBarHidden(true);
        root()->presentViewController(stack, false);
    } else {
        opener = open("TamvoOrderPayViewController_iPad");
    }
    ASSERT_TRUE(opener);
    settleRoad();
    ASSERT_TRUE(member_test::tapTitled(host(), "地址管理"));
    settleRoad();
    std::shared_ptr<TamvoAddressViewController> list;
    if (phone()) {
        list = topOf<TamvoAddressViewController>(*opener);
    } else {
        auto presented =
            std::dynamic_pointer_cast<kit::NavigationController>(opener->presentedViewController());
        ASSERT_TRUE(presented);
        EXPECT_TRUE(presented->isNavigationBarHidden());
        list = std::dynamic_pointer_cast<TamvoAddressViewController_iPad>(presented->topViewController());
    }
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model().rows().size(), 2u);
    ASSERT_TRUE(member_test::tapTitled(host(), "返回"));
    settleRoad();
    if (phone())
        EXPECT_EQ(opener->navigationController()->topViewController(), opener);
    else
        EXPECT_FALSE(opener->presentedViewController());
}

TEST_P(MemberRoadTest, ThreeStoresNearbyTheWholePanelInSightAndATapOnTheThirdPinMovesIt) {
    logIn(kDemoUser, kDemoPassword);
    sys::LocationSource::shared().setPosition({39.93, 116.42});
    openMoreTab();
    ASSERT_TRUE(openHubRow("身边话机查询"));
    auto map = topOf<TamvoStoreMapViewController>(stack());
    ASSERT_TRUE(map);
    settleRoad();
    EXPECT_TRUE(everyControlTappable());
    const auto& model = map->model();
    ASSERT_EQ(model.stores().size(), 3u);
    auto pin = [&](int i) {
        return map->mymapkit().viewForAnnotation(model.annotations()[std::size_t(i)].get());
    };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pin(i)) << "pin " << i << " in sight";
    EXPECT_EQ(pin(0)->image(), gfx::Image::named(TamvoStoreMapModel::kChosenPin));
    EXPECT_EQ(pin(1)->image(), gfx::Image::named(TamvoStoreMapModel::kOtherPin));
    EXPECT_FALSE(map->buttonView().isHidden());
    EXPECT_EQ(map->titleName().text(), model.stores()[0]->mapName());
    // The whole panel shows, inside the map and above the root's tab bar.
    EXPECT_TRUE(wholeInSight(map->buttonView()));
    EXPECT_TRUE(map->mymapkit().frame().contains(map->buttonView().frame()));
    // The member's own position is marked beside the stores.
    ASSERT_TRUE(map->mymapkit().isUserLocationVisible());
    auto own = map->mymapkit().viewForAnnotation(
        static_cast<const kit::MapAnnotation*>(map->mymapkit().userLocation().get()));
    ASSERT_TRUE(own);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*own));
    EXPECT_TRUE(keepScreenshot("map"));

    ASSERT_TRUE(host().tap(*pin(2)));
    settleRoad();
    EXPECT_EQ(model.selectIndex(), 102);
    EXPECT_EQ(map->titleName().text(), model.stores()[2]->mapName());
    EXPECT_EQ(map->phoneLable().text(), model.stores()[2]->phoneNum());
    EXPECT_EQ(pin(2)->image(), gfx::Image::named(TamvoStoreMapModel::kChosenPin));
    EXPECT_EQ(pin(0)->image(), gfx::Image::named(TamvoStoreMapModel::kOtherPin));
}

// From the board menu on the phone, the forum pane's panel on the tablet.
TEST_P(MemberRoadTest, FeedbackFromTheCommunityTabIsStored) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(member_test::tapText(host(), "社区"));
    settleRoad();
    if (phone()) {
        auto* button = host().find<kit::Button>([](kit::Button& b) {
            return host::HeadlessHost::isVisible(b) && b.frame().origin.x == 7 && b.frame().size.width == 35;
        });
        ASSERT_TRUE(button && host().tap(*button));
        host().advance(1);
    }
    ASSERT_TRUE(member_test::tapText(host(), "反馈"));
    settleRoad();
    auto* text = host().find<kit::TextView>([](kit::TextView& v) { return v.isFirstResponder(); });
    ASSERT_TRUE(text);
    const auto shown = text->shared_from_this();
    ASSERT_TRUE(host().typeText("社区里的意见"));
    if (!phone()) EXPECT_TRUE(keepScreenshot("feedback-panel"));
    ASSERT_TRUE(member_test::tapTitled(host(), "发表", shown->superview()));
    settleRoad();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "发表成功");
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    EXPECT_EQ(feedback().back(), "社区里的意见");
    // The phone's screen popped, the tablet's panel asked to be taken away.
    EXPECT_FALSE(shown->window());
    if (!phone()) EXPECT_EQ(postCount("removeFeeView"), 1);
}

// From the more page's 用户反馈: pushed over the phone's tab, in its pane on
// the tablet, which returns to the pane it came from once the text went.
TEST_P(MemberRoadTest, FeedbackFromTheMorePageIsStored) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::feedbackButton));
    auto& feedbackStack = phone() ? stack() : pane(TamvoMoreMenu::feedbackPane);
    auto screen = topOf<TamvoFeedbackViewController>(feedbackStack);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->mainTextView().isFirstResponder());
    // An empty text is refused; the box keeps the keyboard for what comes next.
    ASSERT_TRUE(member_test::tapTitled(host(), "发表", screen->view().get()));
    settleRoad();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoFeedbackForm::kEmpty);
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    EXPECT_TRUE(screen->mainTextView().isFirstResponder());
    ASSERT_TRUE(host().typeText("送货很快"));
    EXPECT_EQ(screen->mainTextView().text(), "送货很快");
    if (!phone()) {
        // The keyboard put away first.
        screen->view()->window()->endEditing(true);
        settleRoad();
    }
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(keepScreenshot("feedback"));
    ASSERT_TRUE(member_test::tapTitled(host(), "发表", screen->view().get()));
    settleRoad();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "发表成功");
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    EXPECT_EQ(feedback().back(), "送货很快");
    if (phone()) {
        EXPECT_FALSE(screen->view()->window()) << "popped";
    } else {
        EXPECT_EQ(tablet().selectedIndex(), TamvoMoreMenu::hubPane);
    }
}

}  // namespace

TAMVO_BOTH_IDIOMS(MemberRoadTest);

}  // namespace member_road_test
