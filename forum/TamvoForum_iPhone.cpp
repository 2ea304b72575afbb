#include "forum/TamvoForum_iPhone.h"

#include <algorithm>

#include "base/Settings.h"
#include "kit/TableViewCell.h"
#include "net/Error.h"
#include "net/Params.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoForumManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoTapWait.h"

void TamvoForum_iPhone::loadDataArray() {
    if (!dataArray_.empty()) {
        if (auto delegate = forumDelegate()) delegate->updataBackImage(*this, true, false);
        return;
    }
    // Already asked: its spinner shows the wait.
    if (firstPageLoading_) return showSpinnerIfLoading();
    pageNum_ = 1;
    isContinue_ = true;
    requestPage(true);
}

void TamvoForum_iPhone::refreshDataArray() {
    pageNum_ = 1;
    isContinue_ = true;
    requestPage(true);
}

void TamvoForum_iPhone::clearRows() {
    dataArray_.clear();
    place_ = {};
    pageNum_ = 1;
    isContinue_ = false;
    // Answers to requests already sent count as overtaken.
    firstPageRequest_ = lastRequest_ + 1;
    firstPageLoading_ = false;
}

bool TamvoForum_iPhone::countReply(std::int64_t topicId) {
    bool holds = false;
    for (const auto& post : dataArray_) {
        if (!post || post->postId() != topicId) continue;
        post->setReplyCount(post->replyCount() + 1);
        holds = true;
    }
    return holds;
}

bool TamvoForum_iPhone::holds(std::int64_t topicId) const {
    return std::any_of(dataArray_.begin(), dataArray_.end(),
                       [topicId](const auto& post) { return post && post->postId() == topicId; });
}

void TamvoForum_iPhone::refreshFootArray() {
    requestPage(false);
}

void TamvoForum_iPhone::startSpinner(ProgressHUD::Hold& hold) {
    auto delegate = forumDelegate();
    // One wait, one spinner: a pull's own view shows it.
    if (delegate && delegate->pullShowsWait()) return;
    const auto* place = delegate ? delegate->listPlace() : nullptr;
    if (place)
        hold.startOver(*place);
    else
        hold.start(true);
}

void TamvoForum_iPhone::requestPage(bool firstPage) {
    const auto request = ++lastRequest_;
    if (firstPage) {
        firstPageRequest_ = request;
        firstPageLoading_ = true;
    }
    ++pending_;
    startSpinner(hud_);
    net::Params params;
    params.add("cid", sectionType_)
        .add("mid", selectType_)
        .add("len", firstPage ? kFirstPageLen : kNextPageLen)
        .add("pageSize", kPageSize)
        .add("pageNo", firstPage ? 1 : pageNum_)
        .add("typeId", typeID_);
    std::weak_ptr<TamvoForum_iPhone> weak = weak_from_this();
    TamvoForumManager::shareManager()->getPlateList(
        params,
        [weak, request, firstPage](const Posts& posts) {
            if (auto self = weak.lock()) self->pageArrived(request, firstPage, posts);
        },
        [weak, request, firstPage](const net::Request*, const net::Error* error) {
            if (auto self = weak.lock()) self->pageFailed(request, firstPage, error);
        });
    if (firstPage)
        if (auto delegate = forumDelegate()) delegate->firstPageAsked(*this);
}

void TamvoForum_iPhone::pageArrived(std::uint64_t request, bool firstPage, const Posts& posts) {
    if (!finishRequest(request)) return;
    if (firstPage) firstPageLoading_ = false;
    if (firstPage)
        dataArray_ = posts;
    else
        dataArray_.insert(dataArray_.end(), posts.begin(), posts.end());
    if (posts.size() != static_cast<size_t>(kPageSize)) isContinue_ = false;
    ++pageNum_;
    auto delegate = forumDelegate();
    if (delegate) delegate->updataBackImage(*this, !dataArray_.empty(), false);
    if (pending_ == 0) hud_.stop();
    if (delegate) delegate->reloadData();
}

void TamvoForum_iPhone::pageFailed(std::uint64_t request, bool firstPage, const net::Error* error) {
    // Only a wait the person saw may be told where she went since.
    const bool seen = hud_.wasSeen();
    if (!finishRequest(request)) return;
    if (firstPage) firstPageLoading_ = false;
    // A failed next page leaves what was shown and lets the next pull-up
    // ask for the same page again; only a failed first page has nothing to show.
    if (firstPage) {
        dataArray_.clear();
        pageNum_ = 1;
    }
    auto delegate = forumDelegate();
    if (delegate) delegate->reloadData();
    // A first page that failed, however (no answer, an error page, a refusal
    // the manager told), could not load: it offers to ask again and never
    // reads as a board without threads.
    if (delegate)
        delegate->updataBackImage(*this, !dataArray_.empty(),
                                  firstPage || TamvoNoNetwork::isNoNetwork(error));
    if (pending_ == 0) hud_.stop();
    if (delegate && firstPage && seen && TamvoNoNetwork::isNoNetwork(error))
        delegate->firstPageLost(*this, error);
}

bool TamvoForum_iPhone::finishRequest(std::uint64_t request) {
    --pending_;
    if (request >= firstPageRequest_) return true;
    // The HUD belongs to every request under way; the last answer ends it.
    if (pending_ == 0) hud_.stop();
    return false;
}

void TamvoForum_iPhone::loadPicDataArray() {
    // Asked again while on their way: nothing more is sent.
    if (bannersLoading_) return;
    bannersLoading_ = true;
    startSpinner(bannersHud_);
    std::weak_ptr<TamvoForum_iPhone> weak = weak_from_this();
    TamvoForumManager::shareManager()->getScrollPic(
        net::Params{}.add("count", kBannerCount),
        [weak](const nlohmann::json& list) {
            if (auto self = weak.lock()) self->bannersArrived(list);
        },
        [weak](const net::Request*, const net::Error* error) {
            if (auto self = weak.lock()) self->bannersFailed(error);
        });
}

void TamvoForum_iPhone::bannersArrived(const nlohmann::json& list) {
    bannersLoading_ = false;
    bannersHud_.stop();
    picArray_ = list.is_array() ? list : nlohmann::json::array();
    if (auto delegate = forumDelegate()) delegate->reloadData();
}

void TamvoForum_iPhone::bannersFailed(const net::Error* error) {
    const bool seen = bannersHud_.wasSeen();
    bannersLoading_ = false;
    bannersHud_.stop();
    if (!TamvoNoNetwork::isNoNetwork(error)) return;
    if (auto delegate = forumDelegate()) delegate->updataBackImage(*this, !dataArray_.empty(), true);
    // Over rows the list's place keeps them: the banners that could not come
    // are said, if the person saw them asked (not a reload out of sight).
    if (!dataArray_.empty() && seen) TamvoTapWait::tell(TamvoTapWait::fetch(), error);
}

std::string TamvoForum_iPhone::pictureAddress(const std::string& path) {
    if (path.rfind("http", 0) == 0) return path;
    return base::Settings::shared().string(base::setting::kForumRootURL) + path;
}

std::shared_ptr<kit::TableViewCell> TamvoForum_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    return std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "TamvoForumEmpty");
}

void TamvoForum_iPhone::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (auto listener = scrollListener_.lock()) listener->scrollViewDidScroll(scrollView);
}

void TamvoForum_iPhone::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) {
    if (auto listener = scrollListener_.lock())
        listener->scrollViewDidEndDragging(scrollView, willDecelerate);
}
