#pragma once
// The tablet more page: on the left the member panel (avatar, nick name and
// points, or a login button) over the five rows; on the right a pane that
// shows one of eight screens, each the root of its own navigation with a
// hidden bar, under the four hub buttons. Buttons and rows switch the pane
// in place, at the pane's first screen; 功能介绍 is presented; only 用户反馈
// needs a login, and sending feedback returns to the pane it came from.
//
// At each login, and after each logout (once the screen that posted it has
// finished), the eight screens are made anew, so nothing of a member stays
// behind; after a logout settings keep showing if they showed. The pane
// moves up while a form's keyboard shows ("changeFrame"), by what the
// keyboard would cover of the focused field, its bar staying below the
// root's search strip and the hub buttons hidden while it is up.

#include <memory>

#include "kit/KeyboardLift.h"
#include "member/FeeBackDelegate.h"
#include "member/TamvoFeeBackPane.h"
#include "member/TamvoMoreViewController.h"
#include "ui/TamvoPersonPane.h"
#include "ui/TamvoTabStart.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

class TamvoMoreViewController_iPad : public TamvoMoreViewController,
                                     public PersonDelegate,
                                     public FeeBackDelegate,
                                     public TamvoTabStart {
  public:
    static constexpr double kLeftWidth = 260;
    static constexpr double kPaneWidth = 764;
    static constexpr double kChildTop = 150;
    static constexpr double kSwitchDuration = 0.25;
    static constexpr const char* kChangePictureMark = "VYRK_iPadHD_morepage_replaceuserpic_icon.png";

    TamvoMoreViewController_iPad();

    kit::View& leftView() const { return *leftView_; }
    kit::View& rightMainView() const { return *rightMainView_; }
    kit::View& creditView() const { return *pointsView_; }
    kit::Button& loginButton() const { return *loginButton_; }
    kit::ImageView& buttonIconImage() const { return *buttonIconImage_; }
    int selectedIndex() const { return panes_.selectedIndex(); }
    // The screen pane `pane` shows (the root of its navigation).
    std::shared_ptr<kit::ViewController> paneScreen(int pane) const;

    void loadView() override;
    void viewDidLoad() override;

    void addViewCtr();
    void switchView(int index);
    void titleButton(kit::Control& sender) { hubButtonTapped(sender.tag()); }
    void jumpToMyShop(kit::Control& sender);
    void loginBtnClick(kit::Control& sender);
    void changeFrame(const base::Notification& notification);

    // PersonDelegate: back to the member hub. FeeBackDelegate: back to the
    // pane the member came to feedback from.
    void switchTag() override { switchView(TamvoMoreMenu::hubPane); }
    void jumpToMyShop() override { switchView(panes_.paneAfterFeedback()); }
    // The 更多 tab tapped again: the hub, at its first screen.
    void returnToTabStart() override { showPaneFromItsStart(TamvoMoreMenu::hubPane); }
    // TamvoOrdersOpener: 商品订单管理 in the hub pane, on the kind's tab.
    void showOrders(int kind) override;

  protected:
    std::string rowPictureStem() const override { return "VYRK_iPadHD_morepage_editlist_"; }
    gfx::Color rowTextColor() const override;
    void hubButtonTapped(int button) override;
    void rowTapped(int row) override;
    void userLoggedIn() override;
    void userLoggedOut() override;
    std::string nameText(const std::string& nickName) const override { return nickName; }

  private:
    void makeLeftPanel();
    void makeRightPane();
    // Every pane made anew, `pane` on show.
    void rebuildPanes(int pane);
    void rebuildAfterLogout();
    // Frames a pane's navigation in the area under the hub buttons.
    void placePane(kit::ViewController& pane);
    // The pane of a button or row, at its first screen: a tap on it also
    // leaves what was pushed inside it.
    void showPaneFromItsStart(int pane);

    TamvoMorePanes panes_;
    kit::KeyboardLift paneLift_{kChildTop};
    std::shared_ptr<kit::View> leftView_;
    std::shared_ptr<kit::View> rightMainView_;
    std::shared_ptr<kit::Button> loginButton_;
    std::shared_ptr<kit::Button> avatarButton_;
    std::shared_ptr<kit::ImageView> buttonIconImage_;
};
