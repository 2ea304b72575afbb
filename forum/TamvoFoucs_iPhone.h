#pragma once
// The focus list of the phone (聚焦 with its banner carousel, 活动 without):
// one post a row; a tap on a row or a banner opens the thread.

#include <memory>

#include "forum/TamvoForum_iPhone.h"
#include "ui/TamvoCycleScrollView.h"

class TamvoCycleScrollView;

// The carousel over a list's banner entries, shared by both idioms' focus lists.
class TamvoFocusBanner : public TamvoCycleScrollViewDatasource, public TamvoCycleScrollViewDelegate {
  public:
    static constexpr double kHeight = 150;
    static constexpr double kAutoScrollInterval = 4;
    // The board a banner's thread belongs to.
    static constexpr int kBannerForumId = 1;
    // The activities board shows the rows without the carousel.
    static constexpr int kNoBannerBoard = 5;

    explicit TamvoFocusBanner(TamvoForum_iPhone& list) : list_(list) {}

    // Makes the carousel the first time, reloads its pages and, unless the
    // list is the activities board, puts it in a header `headerWidth` wide.
    void installIn(kit::TableView& tableView, const std::shared_ptr<TamvoCycleScrollView>& carousel,
                   double headerWidth, const std::shared_ptr<TamvoFocusBanner>& self);

    int numberOfPages() override;
    std::shared_ptr<kit::View> pageAtIndex(int index) override;
    void didClickPage(TamvoCycleScrollView& carousel, int index) override;

    const std::shared_ptr<TamvoCycleScrollView>& homePageView() const { return homePageView_; }

  private:
    TamvoForum_iPhone& list_;
    std::shared_ptr<TamvoCycleScrollView> homePageView_;
};

class TamvoFoucs_iPhone : public TamvoForum_iPhone {
  public:
    static constexpr double kBannerWidth = 320;

    TamvoFoucs_iPhone();

    // Makes the carousel the first time, reloads its pages and heads the table with it.
    void prepareTable(kit::TableView& tableView) override;
    int numberOfSectionsInTableView(kit::TableView& tableView) override { return 1; }
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<TamvoFocusBanner>& banner() const { return banner_; }

  private:
    std::shared_ptr<TamvoFocusBanner> banner_;
};
