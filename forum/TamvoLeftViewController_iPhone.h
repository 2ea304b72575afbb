#pragma once
// The phone board menu, left of the forum home: a chosen section switches
// the home and slides it back; the feedback form is pushed over the tab
// with the menu left open beneath it.

#include <memory>

#include "forum/TamvoBoardMenu.h"

class SideMenuController;
class TamvoForumMainViewController_iPhone;

class TamvoLeftViewController_iPhone : public TamvoBoardMenu {
  public:
    static constexpr double kRowHeight = 60;
    static constexpr const char* kFeedbackScreen = "TamvoFeeBackViewController_iPhone";

    void setLeftMemuController(std::weak_ptr<SideMenuController> menu) {
        leftMemuController_ = std::move(menu);
    }
    void setRootCtr(std::weak_ptr<TamvoForumMainViewController_iPhone> home) { rootCtr_ = std::move(home); }

    void leftBackClick() override;

  protected:
    MenuLayout menuLayout() const override { return {320, kRowHeight, 30}; }
    void paintBackground(kit::View& root) override;
    void sectionChosen(int row) override;
    void openFeedback() override;

  private:
    std::weak_ptr<SideMenuController> leftMemuController_;
    std::weak_ptr<TamvoForumMainViewController_iPhone> rootCtr_;
};
