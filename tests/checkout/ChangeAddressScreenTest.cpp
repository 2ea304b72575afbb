// The phone's delivery-address change against the scripted server: the mark,
// choosing another row, confirming it to the settlement, and going back.

#include <gtest/gtest.h>

#include "CheckoutScreenSupport.h"

#include <functional>
#include <memory>
#include <string>

#include "checkout/TamvoChangeAddressViewController_iPhone.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "services/TamvoAddressItem.h"
#include "support/ScreenTest.h"
#include "ui/TamvoAddressCell.h"

namespace change_address_screen_test {

namespace {

// Keeps, in order, every address the screen hands its delegate, so a test can check both how many
// times it reported and which address it sent.
class ChangeAddressRecorder : public ChangeAddressDelegate {
  public:
    void updateAddressInfo(const std::shared_ptr<TamvoAddressItem>& address) override {
        chosen.push_back(address);
    }
    std::vector<std::shared_ptr<TamvoAddressItem>> chosen;
};

class ChangeAddressScreenTest : public testing_support::ScreenTest {
  protected:
    // Logs in and scripts the address list reply. It then presents the screen in a navigation
    // stack with a hidden bar over a bare root, and runs time forward in 0.25 steps until the HUD
    // is hidden and some address has loaded. The result of runUntil is not checked, so callers
    // assert on addrArray themselves. The final half second lets the presentation finish.
    std::shared_ptr<TamvoChangeAddressViewController_iPhone> showChange(const std::string& reply) {
        logIn();
        replyShop("GET", "receiver!list.action", reply);
        auto root = std::make_shared<kit::ViewController>();
        show(root, false);
        auto screen = std::make_shared<TamvoChangeAddressViewController_iPhone>();
        screen->setDelegate(recorder_);
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        navigation->setNavigationBarHidden(true);
        root->presentViewController(navigation, false);
        runUntil([&] {
            host().advance(0.25);
            return hud().kind == ProgressHUD::Kind::hidden && !screen->addrArray().empty();
        });
        host().advance(0.5);
        return screen;
    }
    bool tapTitle(const std::string& title) { return checkout_test::tapButton(host(), title); }
    // The fixture holds the recorder for the whole test, so the screen's delegate stays alive
    // while the screen runs.
    std::shared_ptr<ChangeAddressRecorder> recorder_ = std::make_shared<ChangeAddressRecorder>();
};

TEST_P(ChangeAddressScreenTest, TheFirstRowIsMarkedWithoutADefaultAndATappedRowIsSent) {
    // Neither row is flagged isdefual, so the mark checked below comes from the screen's fallback
    // to the first row.
    auto screen = showChange(R"({"ResultStatus":200,"list":[
        {"id":"7","name":"张三","address":"建国路1号","addressinfo":"北京市朝阳区","isdefual":false},
        {"id":"9","name":"李四","address":"人民路2号","addressinfo":"上海市黄浦区","isdefual":false}]})");
    ASSERT_EQ(screen->addrArray().size(), 2u);
    auto first = std::dynamic_pointer_cast<TamvoAddressCell>(
        screen->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    // A non-null hook on row 0 is the mark.
    EXPECT_NE(first->hook(), nullptr);
    keepScreenshot("checkout-address-change-" + idiomName() + ".png");

    auto second = screen->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(second && host().tap(*second));
    // Tapping row 1 moves the flag: row 0 loses isdefual and row 1 gains it, as the next two
    // checks show.
    host().advance(0.5);
    EXPECT_FALSE(screen->addrArray()[0]->isdefual());
    EXPECT_TRUE(screen->addrArray()[1]->isdefual());
    ASSERT_TRUE(tapTitle("确认"));
    // 确认 reports exactly once, with the tapped row's id "9" rather than the first row's "7".
    ASSERT_EQ(recorder_->chosen.size(), 1u);
    EXPECT_EQ(recorder_->chosen[0]->opertionId(), "9");
}

TEST_P(ChangeAddressScreenTest, BackChangesNothing) {
    auto screen = showChange(R"({"ResultStatus":200,"list":[
        {"id":"7","name":"张三","address":"建国路1号","addressinfo":"北京市朝阳区","isdefual":true}]})");
    // 返回 leaves without calling the delegate, so the recorder stays empty.
    ASSERT_TRUE(tapTitle("返回"));
    EXPECT_TRUE(recorder_->chosen.empty());
}

}  // namespace

// The address change is the phone's own screen.
INSTANTIATE_TEST_SUITE_P(Idioms, ChangeAddressScreenTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());

}  // namespace change_address_screen_test
