#pragma once
// One paged list of forum posts (a section `cid`, a board `mid` and a board
// type `typeId`) in pages of 20, and for the focus list the banner entries.
// A list kind derives from it to draw the rows and handle taps; the home
// keeps one instance per list for its life and shows it by making it the
// table's data source and delegate.
//
// Every page request carries a number: a reply to a request that a later
// first-page request overtook changes nothing, so a refresh is never mixed
// with an older page. A failed next page keeps the rows and the page count;
// only a failed first page empties the list.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forum/TamvoForumDelegate.h"
#include "gfx/Geometry.h"
#include "kit/TableView.h"
#include "ui/ProgressHUD.h"

namespace net {
class Params;
struct Error;
struct Request;
}  // namespace net

class TamvoForumItem;

class TamvoForum_iPhone : public kit::TableViewDataSource,
                          public kit::TableViewDelegate,
                          public std::enable_shared_from_this<TamvoForum_iPhone> {
  public:
    static constexpr int kPageSize = 20;
    static constexpr int kBannerCount = 5;
    static constexpr int kFirstPageLen = 100;
    static constexpr int kNextPageLen = 200;

    using Posts = std::vector<std::shared_ptr<TamvoForumItem>>;

    TamvoForum_iPhone() = default;
    ~TamvoForum_iPhone() override = default;

    int sectionType() const { return sectionType_; }
    void setSectionType(int value) { sectionType_ = value; }
    int selectType() const { return selectType_; }
    void setSelectType(int value) { selectType_ = value; }
    int typeID() const { return typeID_; }
    void setTypeID(int value) { typeID_ = value; }
    int pageNum() const { return pageNum_; }
    bool isContinue() const { return isContinue_; }
    const Posts& dataArray() const { return dataArray_; }
    // Banner entries: imgurl, sectionid, title.
    const nlohmann::json& picArray() const { return picArray_; }

    std::shared_ptr<TamvoForumDelegate> forumDelegate() const { return forumDelegate_.lock(); }
    void setForumDelegate(std::weak_ptr<TamvoForumDelegate> delegate) {
        forumDelegate_ = std::move(delegate);
    }
    // The table has one delegate, this list: its drags go on to whoever
    // keeps the pull views.
    void setScrollListener(std::weak_ptr<kit::ScrollViewDelegate> listener) {
        scrollListener_ = std::move(listener);
    }

    // Shows the list, fetching the first page only when it holds no posts
    // and none is on its way (a board tapped twice asks once).
    void loadDataArray();
    // Fetches the first page again and replaces the rows.
    void refreshDataArray();
    // Fetches page pageNum() and appends it.
    void refreshFootArray();
    // Fetches the banner entries (once at a time, its spinner over the list).
    void loadPicDataArray();
    // Forgets the rows and any page under way, so the next load starts
    // afresh (another member's vote flags must not stay behind).
    void clearRows();
    // A reply to thread `topicId` was saved: its rows count one more; true
    // when the list holds the thread.
    bool countReply(std::int64_t topicId);
    // Whether a row of the list is thread `topicId`.
    bool holds(std::int64_t topicId) const;
    // Whether a page is on its way (the HUD's spinner shows it).
    bool isLoading() const { return pending_ > 0; }
    // Whether the first page asked last has not been answered yet.
    bool isFirstPageLoading() const { return firstPageLoading_; }
    // The spinner shows while the screen that shows the list is in sight and a page is on its way (the
    // HUD hides it meanwhile); asked for again, the list's wait becomes the latest.
    void showSpinnerIfLoading() {
        if (pending_ > 0) startSpinner(hud_);
    }

    // Where the one table stood in this list when another list took it: the
    // list shows there again (its top the first time, and after its rows
    // were forgotten).
    gfx::Point place() const { return place_; }
    void keepPlace(gfx::Point offset) { place_ = offset; }

    // Called by the home before each reload of the table that shows this
    // list: a list kind puts up its header here (setting a header while the
    // table asks for sections would lay it out twice).
    virtual void prepareTable(kit::TableView& tableView) {}

    // A forum picture path as an address: "http…" unchanged, else behind the forum root.
    static std::string pictureAddress(const std::string& path);

    int numberOfSectionsInTableView(kit::TableView& tableView) override { return 0; }
    int numberOfRowsInSection(kit::TableView& tableView, int section) override { return 0; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

  private:
    // Over the list's place when the home gives one.
    void startSpinner(ProgressHUD::Hold& hold);
    void requestPage(bool firstPage);
    // Counts the answer in; false when a later first page overtook the request.
    bool finishRequest(std::uint64_t request);
    void pageArrived(std::uint64_t request, bool firstPage, const Posts& posts);
    void pageFailed(std::uint64_t request, bool firstPage, const net::Error* error);
    void bannersArrived(const nlohmann::json& list);
    void bannersFailed(const net::Error* error);

    int sectionType_ = 0;
    int selectType_ = 0;
    int typeID_ = -1;
    int pageNum_ = 1;
    bool isContinue_ = false;
    Posts dataArray_;
    nlohmann::json picArray_ = nlohmann::json::array();
    std::weak_ptr<TamvoForumDelegate> forumDelegate_;
    std::weak_ptr<kit::ScrollViewDelegate> scrollListener_;
    // The number of the last request sent, and of the last first-page
    // request: replies to requests before the latter are stale.
    std::uint64_t lastRequest_ = 0;
    std::uint64_t firstPageRequest_ = 0;
    // Requests sent and not yet answered (a stale reply still ends its own).
    int pending_ = 0;
    bool firstPageLoading_ = false;
    ProgressHUD::Hold hud_;
    // The banners on their way.
    ProgressHUD::Hold bannersHud_;
    bool bannersLoading_ = false;
    gfx::Point place_;
};
