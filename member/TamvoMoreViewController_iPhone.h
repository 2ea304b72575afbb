#pragma once
// The phone more page, root of the 更多 tab's navigation: a top bar with the
// hotline (left) and the daily sign-in (right), the member panel (avatar,
// nick name and points, or a login button) above the four hub buttons, and
// the five rows. Every screen it opens is pushed with the tab bar hidden;
// the hub buttons need a login, the rows do not.

#include <memory>

#include "member/TamvoMoreViewController.h"
#include "services/TamvoDailySignIn.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

class TamvoMoreViewController_iPhone : public TamvoMoreViewController, public NavgationDelegate {
  public:
    static constexpr double kWidth = 320;
    static constexpr double kTableTop = 74;
    static constexpr double kTableWidth = 304;
    static constexpr double kRowHeight = 45;
    static constexpr double kFooterHeight = 40;
    static constexpr const char* kChangePictureMark = "VYRK_iPhone_morepage_replaceuserpic_icon.png";

    TamvoMoreViewController_iPhone();

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }
    kit::View& footTableView() const { return *footTableView_; }
    kit::View& userInfoView() const { return *userInfoView_; }
    kit::Button& loginButton() const { return *loginButton_; }
    // The change-picture mark once the first login made it.
    const std::shared_ptr<kit::ImageView>& buttonIconImage() const { return buttonIconImage_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // NavgationDelegate: the hotline (left) and the daily sign-in (right).
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override;
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    void loginClick(kit::Control& sender);
    void jumpToPeson(kit::Control& sender);

    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    double heightForFooterInSection(kit::TableView&, int) override { return kFooterHeight; }
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& tableView, int section) override;

    // TamvoOrdersOpener: 我的话机, 商品订单 and the kind's list pushed on the tab.
    void showOrders(int kind) override;

  protected:
    std::string rowPictureStem() const override { return "VYRK_iPhone_morepage_editlist_"; }
    gfx::Color rowTextColor() const override;
    void hubButtonTapped(int button) override;
    void rowTapped(int row) override;
    void userLoggedIn() override;
    void userLoggedOut() override;
    std::string nameText(const std::string& nickName) const override { return "用户名：" + nickName; }

  private:
    void makePanel();
    void layOutPanel(bool loggedIn);
    void push(const char* className, const std::string& title);

    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::View> footTableView_;
    std::shared_ptr<kit::View> userInfoView_;
    std::shared_ptr<kit::Button> loginButton_;
    std::shared_ptr<kit::Button> titleButton_;
    std::shared_ptr<kit::View> endView_;
    std::shared_ptr<kit::ImageView> buttonIconImage_;
    TamvoDailySignIn dailySignIn_;
};
