#pragma once
// The phone forum home, the centre of the community tab's side menu: the
// shared home under a top bar whose buttons open the board menu and the
// user centre, with the new-thread button at the strip's right end.
// Threads are pushed over the whole tab, the composer covers it.

#include <memory>

#include "forum/TamvoForumHome.h"
#include "ui/TamvoNavgationView.h"

class SideMenuController;

class TamvoForumMainViewController_iPhone : public TamvoForumHome, public NavgationDelegate {
  public:
    static constexpr double kStripTop = 74;
    static constexpr double kTableTop = 108;
    static constexpr const char* kTitle = "论坛";
    static constexpr const char* kEmptyPicture = "VYRK_iPhone_emptybg_wsj.png";
    static constexpr const char* kThreadScreen = "TamvoPostContentViewController_iPhone";
    static constexpr const char* kVoteScreen = "TamvoVoteViewController_iPhone";
    static constexpr const char* kComposerScreen = "TamvoNewPostViewController";

    void setMemuController(std::weak_ptr<SideMenuController> menu) { memuController_ = std::move(menu); }

    void viewDidLoad() override;
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override;

  protected:
    Layout layout() const override;
    Screens screens() const override;
    std::shared_ptr<TamvoForum_iPhone> makeList(forum_lists::Kind kind) const override;
    void buildChrome() override;
    kit::NavigationController* threadNavigation() override;
    kit::ViewController& composerPresenter() override;

  private:
    // The tab root that holds the side menu: threads and the composer go over it.
    std::shared_ptr<kit::ViewController> tabRoot() const;

    std::weak_ptr<SideMenuController> memuController_;
    std::shared_ptr<TamvoNavgationView> navigationView_;
};
