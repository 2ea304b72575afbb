#pragma once
// The two forum user centres. The phone's lies in the right menu of the
// community tab's side menu (its parent SideMenuController): it leaves the
// strip the forum still covers free, has a back button that slides the
// forum back, and pushes what it opens over the whole tab. The tablet's is
// the root of the left pane's second stack and pushes onto that stack; its
// rows, as the board menu's, take away what holds the forum pane.

#include "social/TamvoForumUserCentre.h"

class SideMenuController;

class TamvoRightViewController_iPhone final : public TamvoForumUserCentre {
  public:
    static constexpr double kCoveredStrip = 65;
    static constexpr const char* kBackPicture = "VYRK_iPhone_forumpage_sec_arrow_left.png";

    void backBtnTapped(kit::Control& sender);

  protected:
    gfx::Rect tableFrame() override;
    void addPaneViews() override;
    const char* screenOfRow(int row) const override;
    void pushScreen(const std::shared_ptr<kit::ViewController>& screen) override;
    void closeOpenedScreens() override;
    bool deselectsFirst() const override { return false; }

  private:
    SideMenuController* container() const;
    kit::NavigationController* communityStack() const;
};

class TamvoForumUserMsgVC_iPad final : public TamvoForumUserCentre {
  public:
    // Posted as a row opens its screen; the forum pane answers with its lists.
    static constexpr const char* kMenuChosen = "forumMenuChosen";

  protected:
    gfx::Rect tableFrame() override;
    const char* screenOfRow(int row) const override;
    void pushScreen(const std::shared_ptr<kit::ViewController>& screen) override;
    void closeOpenedScreens() override;
    bool deselectsFirst() const override { return true; }
};
