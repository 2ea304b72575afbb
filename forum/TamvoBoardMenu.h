#pragma once
// The board menu both idioms share: six rows of `LeftForumCell`, four
// sections that switch the forum home, the hotline row that offers a call
// and the feedback row (logged in only). The highlight stays on the last
// chosen section; the service rows never take it. The idioms say where a
// chosen section and the feedback form go, and how the menu looks.

#include <memory>

#include "kit/AlertView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"

class LeftForumCell;

class TamvoBoardMenu : public kit::ViewController,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate,
                       public kit::AlertViewDelegate {
  public:
    static constexpr const char* kArrowPicture = "VYRK_iPhone_forumpage_sec_arrow_right.png";

    void viewDidLoad() override;
    // The arrow button under the rows.
    virtual void leftBackClick() {}

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    kit::TableView& leftTableView() const { return *leftTableView_; }
    int selectNum() const { return selectNum_; }

  protected:
    struct MenuLayout {
        double tableWidth = 0;
        double rowHeight = 0;
        // How far above the application frame's bottom the arrow button that
        // closes the menu lies; 0: no arrow (the tablet's menu stays, and its
        // foot lies under the tab bar).
        double arrowLift = 0;
    };
    virtual MenuLayout menuLayout() const = 0;
    virtual void paintBackground(kit::View& root) = 0;
    // A section row (0 to 3) was chosen.
    virtual void sectionChosen(int row) = 0;
    // The feedback row, logged in.
    virtual void openFeedback() = 0;
    // The idiom's places for a cell's views.
    virtual void placeCell(LeftForumCell&) {}

  private:
    std::shared_ptr<kit::TableView> leftTableView_;
    int selectNum_ = 0;
};
