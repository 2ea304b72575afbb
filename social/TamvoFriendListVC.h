#pragma once
// The member's friends: one collapsible section per friend group, then the
// pending requests ("待验证好友"). A friend opens a private message (the
// phone pushes the composer, the tablet posts "addSubMessage" with the
// friend entry); the search finds friends by nick name; a section's arrow
// opens the group editor. Requests are accepted into a group (sheet) or
// refused; a friend is deleted by swiping and moved by a long press; groups
// are added through a bar that slides in above the table, one at a time:
// 添加分组 is off while a group is being saved. Observes
// "ModifyGroupInPost" and "DeleteNewGroupInPost" (the editor) to reload.
// While the friends or the requests are on their way with nothing shown the
// HUD's spinner shows and not "暂无好友信息"; while either could not be
// fetched (no answer, none in time, an error page) the no-network picture
// with "重新加载" shows in the list's place, never "暂无好友信息";
// "userLogin" asks both again. Nobody logged in is offered the login in the
// list's place and nothing is asked.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ActionSheet.h"
#include "kit/TableView.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "services/TamvoFriendManager.h"
#include "social/FriendListModel.h"
#include "social/SocialTapWaits.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoNavgationView.h"

namespace base {
struct Notification;
}
namespace kit {
class Button;
class LongPressGestureRecognizer;
}  // namespace kit
class TamvoLoginOfferView;
class TamvoNoNetworkView;

class TamvoFriendListVC : public kit::ViewController,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate,
                          public kit::TextFieldDelegate,
                          public kit::ActionSheetDelegate,
                          public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "我的好友";
    static constexpr double kRowHeight = 75;
    static constexpr double kHeaderHeight = 35;
    static constexpr double kSearchRowHeight = 44;
    static constexpr double kAddBarHeight = 30;
    static constexpr double kAddBarDuration = 0.25;
    static constexpr int kMoveMenuTag = 1024;
    static constexpr int kMoveTargetTag = 1025;
    static constexpr int kAddBarFieldTag = 11;
    static constexpr const char* kHeaderBar = "VYRK_iPhone_forumsecpage_friend_bar.png";
    static constexpr const char* kHeaderArrow = "VYRK_iPhone_Arrowsty_2.png";
    static constexpr const char* kNoMatch = "没有符合条件的好友";
    static constexpr const char* kGroupBeingAdded = "该分组正在添加，请稍候";
    static constexpr const char* kAddGroupKey = "addGroup";

    ~TamvoFriendListVC() override;
    const FriendListModel& model() const { return model_; }
    kit::TableView& friendListTB() const { return *friendListTB_; }
    kit::View& emptyView() const { return *emptyView_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    TamvoLoginOfferView& loginOffer() const { return *loginOffer_; }
    kit::TextField& friendSearchTF() const { return *friendSearchTF_; }
    kit::Button& addNewGroupBtn() const { return *addNewGroupBtn_; }
    kit::View* addNewGroupView() const { return addNewGroupView_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getFriendList();
    void getUnVerifyFriend();
    void shouldShowCollectList(bool show);
    void searchBtnTapped(kit::Control& sender);
    void backBtnTapped(kit::Control& sender);
    void tableHeaderIndicatorBtnTapped(kit::Control& sender);
    void tableHeaderEditBtnTapped(kit::Control& sender);

    // Actions on requests, friends and groups.
    void ignoreAddFriendRequest(kit::Control& sender);
    void agreeAddFriendRequest(kit::Control& sender);
    void longPresee(kit::LongPressGestureRecognizer& recognizer);
    void addGroupButtonTapped(kit::Control& sender);
    void addNewGroupBtnTapped();
    void startAddNewGroup();
    void removeAddNewGroupView();
    // False while a group is still on its way: nothing is sent.
    bool saveNewGroupNameToServer(const std::string& name);

    void navBackClick(kit::Button& sender) override { backBtnTapped(sender); }
    bool textFieldShouldReturn(kit::TextField& field) override;
    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void commitEditingStyle(kit::TableView& tableView, kit::TableViewCellEditingStyle style,
                            const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath) override;

  protected:
    // The measures that differ between the idioms.
    struct Layout {
        double headerLabelWidth, headerToggleWidth, headerArrowX;
        double addFieldWidth, addDeleteX;
        gfx::Rect addButtonFrame, saveButtonFrame;
    };
    virtual const Layout& layout() const = 0;
    // A friend row tapped.
    virtual void openFriend(const base::json::Json& friendEntry) = 0;
    virtual const char* editorClass() const = 0;
    virtual const char* searchClass() const = 0;
    // The tablet closes the keyboard on Return.
    virtual bool returnEndsSearchEditing() const { return false; }

  private:
    void initNotifi();
    void initView();
    void groupsChanged(const base::Notification& notification);
    void friendListArrived(const nlohmann::json* reply);
    void requestListArrived(const nlohmann::json* reply);
    void loggedIn(const base::Notification& notification);
    void loggedOut(const base::Notification& notification);
    void memberLeft();
    // Asks again for what could not be fetched.
    void reloadUnreached();
    // What stands in the list's place: the login offer with nobody logged
    // in, the spinner while what would show is on its way, the picture while
    // a part of it could not be fetched, else the list or its empty text.
    void showReach();
    std::shared_ptr<kit::View> buildAddNewGroupView();
    // 添加分组 takes taps with a member logged in and no group being saved.
    void showAddGroupButton();
    void switchAddNewBtnToSaveBtn();
    void switchSaveBtnToAddNewBtn();
    void moveMenuAnswered(int buttonIndex);
    void moveTargetAnswered(int buttonIndex);
    void acceptSheetAnswered(int buttonIndex);
    std::shared_ptr<kit::ActionSheet> showGroupSheet(const std::string& title, int tag,
                                                     const std::vector<FriendGroupChoice>& choices);
    // One request per entry (a request, a friend, a group name) at a time,
    // its spinner over the list: the wait begun, or none when `key` is
    // already under way.
    TamvoTapWait* beginAction(const std::string& key);
    // The failure block of an action's wait.
    TamvoFriendManager::Error actionFailed(TamvoTapWait& wait, const char* deed);

    FriendListModel model_;
    std::shared_ptr<kit::TableView> friendListTB_;
    std::shared_ptr<kit::View> emptyView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    // What shouldShowCollectList last chose, shown again once the picture goes.
    bool listShown_ = false;
    bool friendsUnreached_ = false;
    bool requestsUnreached_ = false;
    // Loads on their way; an answer to an ask a later one overtook changes nothing.
    std::uint64_t friendsAsk_ = 0, requestsAsk_ = 0;
    bool friendsLoading_ = false, requestsLoading_ = false;
    std::shared_ptr<TamvoLoginOfferView> loginOffer_;
    // The spinner of the two loads, over this screen while it is in sight.
    TamvoLoadWait loadWait_;
    std::shared_ptr<kit::TextField> friendSearchTF_;
    std::shared_ptr<kit::Button> addNewGroupBtn_;
    std::shared_ptr<kit::View> addNewGroupView_;
    bool addBarOpen_ = false;

    base::json::Json agreeFriendItem_ = base::json::Json::object();
    std::vector<FriendGroupChoice> acceptChoices_;
    base::json::Json moveFriend_ = base::json::Json::object();
    std::optional<std::int64_t> friendId_;
    std::vector<FriendGroupChoice> moveChoices_;
    std::shared_ptr<kit::ActionSheet> buttomSheet_;
    SocialTapWaits actions_;
};
