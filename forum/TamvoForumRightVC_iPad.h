#pragma once
// The tablet forum home, the right pane of the community tab: the shared
// home under a top bar with the menu button (switches the left pane between
// the board menu and the user centre) and the new-thread button. Threads,
// the thread a user-centre list opens and the message composer are pushed
// into the pane's own navigation controller (another row's thread takes the
// place of the one a list opened before); the feedback form slides up
// over the lists. The board menu and the other panes reach it by
// notifications: "switchPlate", "pushFeeBook", "removeFeeView",
// "OpenPostContent", "closePostContent", "addSubMessage", "removeSubMessage"
// and "forumMenuChosen" (a user-centre row opened its list). A tap on the
// menu (a section, the feedback row, a user-centre row) first takes away
// whatever holds the pane, so what was tapped shows at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "forum/TamvoForumHome.h"

namespace kit {
class Button;
}

class TamvoForumRightVC_iPad : public TamvoForumHome {
  public:
    static constexpr double kPaneWidth = 762;
    static constexpr double kTopBarHeight = 54;
    static constexpr double kTableTop = 88;
    static constexpr double kTableHeight = 610;
    static constexpr double kFeedbackHiddenY = 700;
    static constexpr double kFeedbackHeight = 698;
    static constexpr double kFeedbackSlide = 0.5;
    static constexpr const char* kEmptyPicture = "VYRK_iPadHD_emptybg_wsj.png";
    static constexpr const char* kThreadScreen = "TamvoPostContentViewController_iPad";
    static constexpr const char* kVoteScreen = "TamvoVoteViewController_iPad";
    static constexpr const char* kComposerScreen = "TamvoNewPostViewController_iPad";
    static constexpr const char* kFeedbackScreen = "TamvoFeeViewController";
    static constexpr const char* kMessageScreen = "TamvoSendMsg_iPad";
    static constexpr const char* kSwitchLeft = "SwitchLeftVC";
    static constexpr const char* kSwitchFlag = "SwithFlag";
    static constexpr const char* kMenuChosen = "forumMenuChosen";
    // The vote panel's size; the overlay shows it over the middle of the pane's list.
    inline static const gfx::Rect kVotePanel{0, 0, 390, 300};

    void viewWillAppear(bool animated) override;
    // Flips the menu button and asks the left pane for the user centre (selected) or the board menu.
    void menuBtnTapped(kit::Control& sender);

    kit::Button& menuButton() const { return *menuButton_; }
    kit::ViewController* feeBackCtr() const { return feeBackCtr_.get(); }
    // The thread and composer the other panes opened, while they are on the pane's stack.
    kit::ViewController* postContentCtr() const;
    kit::ViewController* sendMsgCtr() const;

  protected:
    Layout layout() const override;
    Screens screens() const override;
    std::shared_ptr<TamvoForum_iPhone> makeList(forum_lists::Kind kind) const override;
    void buildChrome() override;
    kit::NavigationController* threadNavigation() override;
    void placeVoteView(kit::Window& overlay, kit::View& voteView) override;
    void placeChooserPanel(KQPopView& popView, int board, int count, double buttonCentre) override;
    void otherNotification(const base::Notification& notification) override;
    std::vector<const char*> moreNotificationNames() const override;

  private:
    // The pane's lists back on show: the thread or form on its stack goes,
    // and the feedback form unless it is what was asked for.
    void showListsAgain(bool keepFeedback);
    void showFeedback();
    void hideFeedback();
    // Hides what the slid-in feedback form covers, and shows it again.
    void coverPane(const kit::View& form);
    void uncoverPane();
    void openPostContent(const base::Notification& notification);
    void openMessage(const base::Notification& notification);
    // The controller of a slot while it stands on the pane's stack, else null.
    kit::ViewController* onStack(const std::weak_ptr<kit::ViewController>& slot) const;

    std::shared_ptr<kit::Button> menuButton_;
    std::shared_ptr<kit::ViewController> feeBackCtr_;
    std::vector<std::weak_ptr<kit::View>> coveredByFeedback_;
    std::weak_ptr<kit::ViewController> postContentCtr_;
    // The thread the slot holds, so that a second tap on its row opens nothing more.
    std::int64_t postContentId_ = 0;
    std::weak_ptr<kit::ViewController> sendMsgCtr_;
};
