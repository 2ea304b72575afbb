#pragma once
// The table sources of my posts (PostTBSrc, myTopic.action) and my replies
// (ReplyTBSrc, myReplyTopic.action): each keeps its own rows and paging
// (ForumMemberList) and, while its tab shows, feeds the screen's pull
// table. The first load asks page 1, a pull-up the next page while the last
// was full, a pull-down page 1 again; every load ends the pull views' loading
// a moment after its answer, or its failure. An empty first page says
// "暂无相关数据信息" in the HUD, only while its own tab shows (and again when
// its tab is chosen). A first page that could not be fetched (no answer, or
// one refused) leaves the list unreached, which its screen shows with the
// no-network picture, never as a list with nothing in it.

#include <memory>
#include <optional>

#include "forum/ForumMemberList.h"
#include "kit/TableView.h"
#include "services/TamvoFriendManager.h"
#include "ui/PullRefreshDelegate.h"

class UITableViewPull;

// What the screen answers for its sources.
class FrmPostTapDelegate {
  public:
    virtual ~FrmPostTapDelegate() = default;
    virtual void postTB(kit::TableView& tableView, const nlohmann::json& row) {}
    // The rows' height; the phone's 96 when the screen has none.
    virtual std::optional<double> heightForDefalutRowWithTableView(kit::TableView& tableView) {
        return std::nullopt;
    }
    // A source's first page was asked for, could not be fetched, or at last came.
    virtual void sourceReachChanged() {}
};

class TamvoFrmPostTBSrc : public kit::TableViewDataSource,
                          public kit::TableViewDelegate,
                          public PullRefreshDelegate,
                          public std::enable_shared_from_this<TamvoFrmPostTBSrc> {
  public:
    static constexpr double kDefaultRowHeight = 96;
    static constexpr double kDoneLoadingDelay = 0.25;
    static constexpr const char* kEmptyMessage = "暂无相关数据信息";

    virtual ~TamvoFrmPostTBSrc();

    void setMasterTB(std::weak_ptr<UITableViewPull> table) { masterTB_ = std::move(table); }
    void setMasterVC(std::weak_ptr<FrmPostTapDelegate> screen) { masterVC_ = std::move(screen); }

    const std::vector<nlohmann::json>& dataArr() const { return list_.rows(); }
    const ForumMemberList& list() const { return list_; }
    // The first page (nothing else happens while a load is on its way).
    void getDataList();
    // Page 1 again when a page was shown (the server added a row of this list).
    void refreshIfLoaded();
    // Its rows forgotten (a member's time ended), the table shown without them.
    void forget();
    // Whether the table shows this list (its tab is the selected one).
    bool isShown() const;
    // "暂无相关数据信息" when this list shows and its answered first page was empty.
    void sayEmptyIfShown() const;
    // Whether the last first page asked could not be fetched.
    bool unreached() const { return unreached_; }
    // Whether page 1 is on its way (a first load or asked again over rows shown).
    bool firstPageLoading() const { return list_.paging().isLoading() && loadingPage_ == 1; }

    // PullRefreshDelegate
    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override { return list_.paging().hasNextPage(); }
    // kit::TableViewDataSource
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    // kit::TableViewDelegate
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

  protected:
    using Send = void (TamvoFriendManager::*)(const net::Params&, TamvoFriendManager::Finished,
                                              TamvoFriendManager::Error);
    virtual Send operation() const = 0;

  private:
    void request(const ForumMemberList::Request& request);
    void answered(const ForumMemberList::Request& request, const nlohmann::json* reply);
    void lost(const ForumMemberList::Request& request);
    void endLoadingSoon();
    void setUnreached(bool unreached);

    ForumMemberList list_;
    bool unreached_ = false;
    // The page of the last request (the one a later request has not overtaken).
    int loadingPage_ = 0;
    std::weak_ptr<UITableViewPull> masterTB_;
    std::weak_ptr<FrmPostTapDelegate> masterVC_;
};

class PostTBSrc : public TamvoFrmPostTBSrc {
  protected:
    Send operation() const override { return &TamvoFriendManager::getMyPostList; }
};

class ReplyTBSrc : public TamvoFrmPostTBSrc {
  protected:
    Send operation() const override { return &TamvoFriendManager::getMyReplyList; }
};
