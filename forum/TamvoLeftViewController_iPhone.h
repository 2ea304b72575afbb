#pragma once
// The phone board menu, left of the forum home: the four sections switch
// the home and slide it back; the hotline row offers a call, the feedback
// row opens the feedback form over the tab (or asks for a login). The
// highlight stays on the last chosen section.

#include <memory>

#include "kit/AlertView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"

class SideMenuController;
class TamvoForumMainViewController_iPhone;

class TamvoLeftViewController_iPhone : public kit::ViewController,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate,
                                       public kit::AlertViewDelegate {
  public:
    static constexpr double kRowHeight = 60;
    static constexpr const char* kFeedbackScreen = "TamvoFeeBackViewController_iPhone";
    static constexpr const char* kArrowPicture = "VYRK_iPhone_forumpage_sec_arrow_right.png";

    void setLeftMemuController(std::weak_ptr<SideMenuController> menu) {
        leftMemuController_ = std::move(menu);
    }
    void setRootCtr(std::weak_ptr<TamvoForumMainViewController_iPhone> home) { rootCtr_ = std::move(home); }

    void viewDidLoad() override;
    void leftBackClick();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    kit::TableView& leftTableView() const { return *leftTableView_; }
    int selectNum() const { return selectNum_; }

  private:
    void openFeedback();

    std::weak_ptr<SideMenuController> leftMemuController_;
    std::weak_ptr<TamvoForumMainViewController_iPhone> rootCtr_;
    std::shared_ptr<kit::TableView> leftTableView_;
    int selectNum_ = 0;
};
