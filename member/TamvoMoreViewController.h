#pragma once
// What the phone and tablet more pages share: the member panel's state by
// login (the six notifications), the four hub buttons with the waiting-order
// badge on 我的话机, and the list of five rows (设置, 功能介绍, 服务条款,
// the store page, 关于). The phone pushes what it opens; the tablet shows it
// in the pane on its right.
//
// Opens the member's orders of a kind when the root asks (TamvoOrdersOpener).
//
// Observes "userLogin", "userLogout", "changePic", "orderNumChange",
// "addOrderNum", "updataPersonInfo" and the points' change; posts "pushToLogin".

#include <array>
#include <memory>
#include <string>

#include "base/NotificationCenter.h"
#include "kit/AlertView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoOrderCount.h"
#include "ui/TamvoOrdersOpener.h"

namespace kit {
class RemoteImageView;
}
class TamvoCustomMoreButton;

class TamvoMoreViewController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public kit::AlertViewDelegate,
                                public TamvoOrdersOpener {
  public:
    static constexpr const char* kEmptyAvatar = "VYRK_iPhone_morepage_userpic_empty.png";
    static constexpr const char* kTitle = "更多";
    static constexpr const char* kLoginFirst = "请登录";
    static constexpr const char* kRowReuse = "celliD";

    ~TamvoMoreViewController() override;

    TamvoCustomMoreButton& hubButton(int button) const { return *hubButtons_[size_t(button)]; }
    TamvoCustomMoreButton& MyPhoneBtn() const { return hubButton(TamvoMoreMenu::hubButton); }
    kit::TableView& moreTable() const { return *moreTable_; }
    kit::RemoteImageView& userPic() const { return *userPic_; }

    void viewDidLoad() override;

    void updateLoginView(const base::Notification& notification);
    // Asks for the waiting orders and shows them on 我的话机.
    void loadOrderData();
    bool isCountLoading() const { return orderCount_.isLoading(); }
    // The application's page in the store.
    static void openStorePage();
    // Points as the member sees them: the stored text read as a number, no decimals.
    static std::string pointsText(const std::string& stored);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override {
        return TamvoMoreMenu::rowCount;
    }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    // Builds the hub buttons at `frames` inside `container`, with the icons of `iconPrefix`.
    void makeHubButtons(kit::View& container, const std::array<gfx::Rect, 4>& frames,
                        const std::string& iconPrefix);
    void makeAvatar(const gfx::Rect& frame);
    void makeMoreTable(const gfx::Rect& frame);
    void showProfilePicture();
    // An alert "请登录" with the single button "确定".
    static void askToLogIn(bool titled);
    static bool loggedIn();

    virtual std::string rowPictureStem() const = 0;
    virtual gfx::Color rowTextColor() const = 0;
    virtual void hubButtonTapped(int button) = 0;
    virtual void rowTapped(int row) = 0;
    virtual void userLoggedIn() = 0;
    virtual void userLoggedOut() = 0;
    virtual void personInfoChanged() = 0;
    // The member's shop and forum points on the panel.
    virtual void showPoints() = 0;

    std::array<std::shared_ptr<TamvoCustomMoreButton>, TamvoMoreMenu::hubButtonCount> hubButtons_;
    std::shared_ptr<kit::TableView> moreTable_;
    std::shared_ptr<kit::RemoteImageView> userPic_;

  private:
    void hubButtonAction(kit::Control& sender);
    void countShown(int count);

    TamvoOrderCount orderCount_;
};
