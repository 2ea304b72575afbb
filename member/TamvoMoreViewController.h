#pragma once
// What the phone and tablet more pages share: the member panel's state by
// login (the six notifications), the four hub buttons with the waiting-order
// badge on 我的话机, and the list of five rows (设置, 功能介绍, 服务条款,
// the store page, 关于). The phone pushes what it opens; the tablet shows it
// in the pane on its right.
//
// Opens the member's orders of a kind when the root asks (TamvoOrdersOpener).
//
// The panel shows of the member only what loaded: her name once her profile
// came, her points once they came, the login's picture at once. What could
// not load is said in its place by the small no-network mark, whose
// 重新加载 asks again; so does the page showing again, and the server
// answering any request (TamvoLoginManager::loadWhatFailed). Never a
// default (no name, 0 points) as hers.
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
class TamvoNoNetworkMark;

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
    kit::Label& useNameLable() const { return *useNameLable_; }
    kit::Label& creditsLable1() const { return *creditsLable1_; }
    kit::Label& creditsLable2() const { return *creditsLable2_; }
    // Where the member's data that could not load is said; null while none.
    TamvoNoNetworkMark* memberMark() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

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
    // Her name, points and picture as far as they loaded (see the top).
    void showMember();
    // An alert "请登录" with the single button "确定".
    static void askToLogIn(bool titled);
    static bool loggedIn();

    virtual std::string rowPictureStem() const = 0;
    virtual gfx::Color rowTextColor() const = 0;
    virtual void hubButtonTapped(int button) = 0;
    virtual void rowTapped(int row) = 0;
    virtual void userLoggedIn() = 0;
    virtual void userLoggedOut() = 0;
    // The name line's text for her nick name.
    virtual std::string nameText(const std::string& nickName) const = 0;

    std::array<std::shared_ptr<TamvoCustomMoreButton>, TamvoMoreMenu::hubButtonCount> hubButtons_;
    std::shared_ptr<kit::TableView> moreTable_;
    std::shared_ptr<kit::RemoteImageView> userPic_;
    // Made by each idiom: the name line, and beside it in the same view the
    // points lines (shop, forum) in a view of their own.
    std::shared_ptr<kit::Label> useNameLable_;
    std::shared_ptr<kit::View> pointsView_;
    std::shared_ptr<kit::Label> creditsLable1_;
    std::shared_ptr<kit::Label> creditsLable2_;

  private:
    void hubButtonAction(kit::Control& sender);
    void countShown(int count);
    void showProfilePicture();
    void markUnreachedData(bool nameUnreached, bool pointsUnreached);

    TamvoOrderCount orderCount_;
    std::shared_ptr<TamvoNoNetworkMark> memberMark_;
};
