// The recharge form and the contract package's buyer form where a person
// sees them, on the sample server: the recharge reached by taps from the 产品
// tab (the tablet lays it over the goods list, the phone pushes it), the
// buyer form pushed by a package's goods detail in the goods list's pane (on
// the phone, on the products tab). Every control of the form lies within
// the area that shows it and takes a tap at its centre; on the tablet the
// buyer form's photo boxes stay in sight while a row is typed.

#include <gtest/gtest.h>

#include "CheckoutRoadSupport.h"

#include <memory>
#include <string>

#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "checkout/TamvoFillUserInfoVC.h"
#include "checkout/TamvoRechargeVC.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/Control.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "support/GoodsDetailSteps.h"
#include "support/ScreenWindow.h"

namespace pane_forms_road_test {

namespace {

gfx::Rect onScreen(const kit::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

class PaneFormsRoadTest : public checkout_test::CheckoutRoad {
  protected:
    std::shared_ptr<TamvoFillUserInfoVC> openBuyerForm();
    // Every control `screen` shows lies across `area` (a form scrolls
    // down, never sideways) and takes its tap. Only the form's own tree is
    // tapped: the tablet's recharge lies over the whole goods list, whose
    // bar a person does not see then.
    void expectEveryControlWithin(kit::ViewController& screen, const gfx::Rect& area, const char* what) {
        SCOPED_TRACE(what);
        host().settle();
        int controls = 0;
        for (auto* control : host().findAll<kit::Control>([&](kit::Control& c) {
                 return c.isDescendantOf(screen.view().get()) && host::HeadlessHost::isVisible(c);
             })) {
            ++controls;
            const auto frame = onScreen(*control);
            EXPECT_TRUE(frame.minX() >= area.minX() && frame.maxX() <= area.maxX())
                << control->displayedText() << " at " << frame.minX() << "," << frame.minY() << " "
                << frame.size.width << "×" << frame.size.height << " runs out of " << area.minX() << ".."
                << area.maxX();
        }
        EXPECT_GT(controls, 3);
        EXPECT_TRUE(testing_support::everyControlTappable(screen.view().get()));
    }
};

TEST_P(PaneFormsRoadTest, TheRechargeFormIsLaidOutForWhereItShows) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(idle());
    auto form = openRecharge();
    ASSERT_TRUE(form);
    ASSERT_TRUE(host::HeadlessHost::isVisible(*form->view()));
    // The goods list's pane on the tablet, the tab's navigation on the phone.
    const gfx::Rect area =
        tablet() ? onScreen(*form->view()->superview()) : onScreen(*form->navigationController()->view());
    expectEveryControlWithin(*form, area, "话费充值");

    // The carrier's picture beside its name, not over it, however wide the
    // pane the form was set into; the number starts clear of the field's edge.
    form->takeNumber("13300000000");
    host().settle();
    ASSERT_EQ(form->typeNameLabel().text(), "中国电信");
    const auto logo = onScreen(form->typeImageView());
    const auto name = onScreen(form->typeNameLabel());
    EXPECT_LE(logo.maxX(), name.minX())
        << "the logo ends at " << logo.maxX() << ", the name starts at " << name.minX();
    EXPECT_GE(form->numberTF().textRect().minX(), 4) << "the number starts on the field's edge";
}

// The buyer form a contract package's detail pushes where the goods list
// pushes it, as the member opens it.
std::shared_ptr<TamvoFillUserInfoVC> PaneFormsRoadTest::openBuyerForm() {
    logIn(kDemoUser, kDemoPassword);
    if (!idle()) return nullptr;
    auto products = productsTab();
    auto* navigation = products ? goodsNavigation(*products) : nullptr;
    if (!navigation) return nullptr;
    auto detail = std::dynamic_pointer_cast<TamvoGoodsVC>(
        createScreen(testing_support::GoodsDetailSteps::registerGoods(idiom(), "23"), "商品详情"));
    if (!detail) return nullptr;
    navigation->pushViewController(detail, false);
    host().advance(1);
    if (!idle()) return nullptr;
    testing_support::GoodsDetailSteps goods(host());
    goods.chooseVariant(*detail, "购买套餐");
    if (!goods.tapView(*goods.button("购买套餐"), *detail)) return nullptr;
    host().advance(1);
    if (!idle()) return nullptr;
    auto form = std::dynamic_pointer_cast<TamvoFillUserInfoVC>(navigation->topViewController());
    return form && host::HeadlessHost::isVisible(*form->view()) ? form : nullptr;
}

TEST_P(PaneFormsRoadTest, TheBuyerFormIsLaidOutForWhereItShows) {
    auto form = openBuyerForm();
    ASSERT_TRUE(form);
    auto* navigation = form->navigationController();
    ASSERT_TRUE(navigation);
    const auto area = onScreen(*navigation->view());
    expectEveryControlWithin(*form, area, "the buyer form");
    // Its fields scroll within the area, so 完成 at their end can come into sight.
    const auto fields = onScreen(form->mainScrollView());
    EXPECT_TRUE(area.contains(fields))
        << fields.minY() << ".." << fields.maxY() << " in " << area.minY() << ".." << area.maxY();
    EXPECT_NEAR(fields.midX(), area.midX(), 1) << "the form's column is centred";
}

// On the tablet the photo boxes and 完成 stand beside the rows: while 姓名 is
// typed they show above the keyboard, and a tap at 正面 opens its sheet
// rather than typing a letter into 姓名.
TEST_P(PaneFormsRoadTest, TheTabletBuyerFormsPhotoBoxesStayInSightWhileARowIsTyped) {
    if (!tablet()) GTEST_SKIP() << "the phone's boxes are under its rows, reached by a drag";
    auto form = openBuyerForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(host().tap(form->nameTF()));
    host().advance(1);
    ASSERT_TRUE(host().typeText("张三"));
    host().advance(1);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    const double keyboardTop = kit::Keyboard::shared().frame().minY();
    for (const kit::View* box : {static_cast<const kit::View*>(&form->aIdenImageBtn()),
                                 static_cast<const kit::View*>(&form->bIdenImageBtn()),
                                 static_cast<const kit::View*>(&form->finishBtn())}) {
        const auto shown = onScreen(*box);
        EXPECT_LE(shown.maxY(), keyboardTop) << box->displayedText() << " at " << shown.minY() << ".."
                                             << shown.maxY() << " lies under the keyboard";
    }
    // The person's finger goes to 正面 where it shows.
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(form->aIdenImageBtn())));
    host().advance(1);
    EXPECT_EQ(form->nameTF().text(), "张三") << "the tap typed into 姓名";
    EXPECT_FALSE(kit::ActionSheet::visibleSheets().empty()) << "正面 opened no sheet";
}

}  // namespace

TAMVO_BOTH_IDIOMS(PaneFormsRoadTest);

}  // namespace pane_forms_road_test
