#pragma once
// The tablet recommended apps App推荐: three rows of two app cards each,
// with four stars and a download button. A download only notes which card
// was pressed (cards 0 to 5); no store page opens.

#include <memory>

#include "kit/TableView.h"
#include "kit/ViewController.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoRecommendApp_iPad : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "App推荐";
    static constexpr int kSections = 3;
    static constexpr double kRowHeight = 145;
    static constexpr double kGap = 10;

    TamvoRecommendApp_iPad();

    kit::TableView& appTableView() const { return *appTableView_; }
    // The number of the card last pressed, -1 before any.
    int lastInstalled() const { return lastInstalled_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backBtnTapped(kit::Control& sender);
    void installNewAppBtnTapped(kit::Control& sender);

    int numberOfSectionsInTableView(kit::TableView&) override { return kSections; }
    int numberOfRowsInSection(kit::TableView&, int) override { return 1; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(kit::TableView&, int) override { return kGap; }
    double heightForFooterInSection(kit::TableView&, int) override { return kGap; }
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int) override;

  private:
    std::shared_ptr<kit::TableView> appTableView_;
    std::shared_ptr<kit::Button> backButton_;
    int lastInstalled_ = -1;
};
