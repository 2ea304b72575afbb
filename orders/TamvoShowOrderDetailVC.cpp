/*
 * Shows one post and its replies. viewDidLoad builds a table whose header holds the title, poster,
 * date, picture strip and text. initHeaderView fills that header from showOrderItem_ and sizes it
 * with show_order::headerLayout, and takeReplies turns the item's replies into rows measured to
 * the table's width. Each appearance asks the server for the post again. postArrived replaces the
 * item only when the answer is accepted and its list starts with an object, then rebuilds both
 * header and rows. The bar, the reply cell and the reply screen come from the subclass's
 * overrides.
 */
#include "orders/TamvoShowOrderDetailVC.h"

#include <fmt/format.h>

#include "gfx/Image.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "orders/AfterSaleParts.h"
#include "orders/TamvoShowOrderCells.h"
#include "orders/TamvoShowOrderReplyVC.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoProductManager.h"

namespace {

constexpr double kDetailMargin = 10;
constexpr double kDetailStripTop = 78;

}  // namespace

void TamvoShowOrderDetailVC::setShowOrderItem(const base::json::Json& item) {
    // Anything but an object becomes an empty object, so the lookups in initHeaderView and
    // takeReplies always read an object.
    showOrderItem_ = item.is_object() ? item : base::json::Json::object();
}

void TamvoShowOrderDetailVC::loadView() {
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void TamvoShowOrderDetailVC::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::grey(0.9));
    const double top = addTopBar();
    const auto bounds = root.bounds();
    detailShowTB_ =
        std::make_shared<kit::TableView>(gfx::Rect{0, top, bounds.size.width, bounds.size.height - top});
    // shared_from_this needs the controller to be owned by a shared_ptr before its view loads.
    auto self = std::static_pointer_cast<TamvoShowOrderDetailVC>(shared_from_this());
    detailShowTB_->setDataSource(self);
    detailShowTB_->setDelegate(self);
    detailShowTB_->setBackgroundColor(gfx::Color::clear());
    detailShowTB_->setSeparatorColor(after_sale::kLine);
    detailShowTB_->setSeparatorInset(kSeparatorInset, kSeparatorInset);
    detailShowTB_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // The factory holds only a weak pointer, so the table does not keep the controller alive, and
    // it returns null once the controller is gone.
    detailShowTB_->registerCellFactory(
        TamvoShowOrderReplyCell::kReuseIdentifier,
        [weak = std::weak_ptr<TamvoShowOrderDetailVC>(self)]() -> std::shared_ptr<kit::TableViewCell> {
            auto screen = weak.lock();
            return screen ? screen->makeCell() : nullptr;
        });
    // buildHeader must come first because it makes the labels and strip that initHeaderView fills
    // and sizes.
    buildHeader(bounds.size.width);
    initHeaderView();
    detailShowTB_->setTableHeaderView(headerView_);
    // An empty footer keeps separator lines off the space below the last reply.
    detailShowTB_->setTableFooterView(std::make_shared<kit::View>());
    root.addSubview(detailShowTB_);
    // The table must exist here, since the reply rows are measured to its width.
    takeReplies();
}

void TamvoShowOrderDetailVC::buildHeader(double width) {
    using after_sale::addLabel;
    // The height of 100 is provisional; initHeaderView replaces it with the layout's header
    // height.
    headerView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, width, 100});
    headerView_->setBackgroundColor(gfx::Color::white());
    const double textWidth = width - 2 * kDetailMargin;
    contentTitleLabel_ = addLabel(*headerView_, {kDetailMargin, 10, textWidth, 22}, gfx::Font::boldSystem(16),
                                  gfx::Color::black());
    userLabel_ =
        addLabel(*headerView_, {kDetailMargin, 36, textWidth, 16}, gfx::Font::system(12), after_sale::kText);
    dateLabel_ =
        addLabel(*headerView_, {kDetailMargin, 54, textWidth, 16}, gfx::Font::system(12), after_sale::kText);
    // With buildHeader's frames the date label ends at 54 + 16 = 70, so the strip at
    // kDetailStripTop (78) starts 8 points below it.
    picScrollView_ =
        std::make_shared<kit::ScrollView>(gfx::Rect{0, kDetailStripTop, width, show_order::kPictureSide});
    picScrollView_->setShowsHorizontalScrollIndicator(false);
    headerView_->addSubview(picScrollView_);
    // The text label's y and height of 0 are placeholders that initHeaderView sets from the
    // layout.
    contentLabel_ =
        addLabel(*headerView_, {kDetailMargin, 0, textWidth, 0}, gfx::Font::system(14), gfx::Color::black());
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(gfx::LineBreakMode::tailTruncation);
}

void TamvoShowOrderDetailVC::initHeaderView() {
    const auto& item = showOrderItem_;
    contentTitleLabel_->setText(base::json::stringValue(item, "title"));
    userLabel_->setText(fmt::format("发表用户:{}", base::json::stringValue(item, "username")));
    dateLabel_->setText(fmt::format("发表时间:{}", base::json::stringValue(item, "createtime")));

    // The bottom of the date label (70 with buildHeader's frames) is passed to headerLayout as the
    // end of the text above.
    const auto dateFrame = dateLabel_->frame();
    const auto layout = show_order::headerLayout(
        item, TamvoNetManager::shopImageBaseUrl(), dateFrame.origin.y + dateFrame.size.height,
        picScrollView_->frame(), contentLabel_->frame().size.width, contentLabel_->font());
    // The old picture views are removed first, so a refreshed post does not stack new pictures
    // over the previous ones.
    for (const auto& picture : pictures_) picture->removeFromSuperview();
    pictures_.clear();
    const auto placeholder = gfx::Image::named(kPlaceholderImage);
    // pictureURLs is read at each frame's index, which relies on headerLayout giving one URL per
    // frame.
    for (std::size_t i = 0; i < layout.pictureFrames.size(); ++i) {
        auto picture = std::make_shared<kit::RemoteImageView>(layout.pictureFrames[i]);
        picture->setContentMode(kit::ContentMode::AspectFit);
        picture->setPlaceholder(placeholder);
        picture->setImageURL(layout.pictureURLs[i], kit::ImageDownloader::Priority::Low);
        picScrollView_->addSubview(picture);
        pictures_.push_back(std::move(picture));
    }
    // A content width wider than the strip lets the pictures scroll sideways.
    picScrollView_->setContentSize({layout.stripContentWidth, show_order::kPictureSide});
    picScrollView_->setHidden(layout.stripHidden);

    contentLabel_->setText(base::json::stringValue(item, "content"));
    auto contentFrame = contentLabel_->frame();
    contentFrame.origin.y = layout.contentTop;
    contentFrame.size.height = layout.contentHeight;
    contentLabel_->setFrame(contentFrame);
    auto headerFrame = headerView_->frame();
    headerFrame.size.height = layout.headerHeight;
    headerView_->setFrame(headerFrame);
    // The table places its rows below the header's new height.
    if (detailShowTB_ && detailShowTB_->tableHeaderView() == headerView_)
        detailShowTB_->setTableHeaderView(headerView_);
}

void TamvoShowOrderDetailVC::takeReplies() {
    // Rows are rebuilt from the current item each time, so they follow the item postArrived just
    // stored.
    replyArr_ = show_order::replyRows(showOrderItem_, detailShowTB_->bounds().size.width);
    detailShowTB_->reloadData();
}

void TamvoShowOrderDetailVC::viewWillAppear(bool) {
    loading_.appearing(*view());
    // Asked on every appearance, so a reply sent from the reply screen shows on return.
    getGoodsShowOrderList();
}

void TamvoShowOrderDetailVC::viewWillDisappear(bool) {
    loading_.disappearing();
}

void TamvoShowOrderDetailVC::getGoodsShowOrderList() {
    // The post as it shows stays under the spinner; a second ask meanwhile asks nothing more.
    if (loading_.isWaiting()) return;
    loading_.began(*view());
    std::weak_ptr<TamvoShowOrderDetailVC> weak =
        std::static_pointer_cast<TamvoShowOrderDetailVC>(shared_from_this());
    // The request parameters come from the goods id and the post being shown.
    TamvoProductManager::shareManager()->getShowOrderListResultWith(
        show_order::postParams(goodsId_, showOrderItem_),
        [weak](const base::json::Json& reply) {
            if (auto self = weak.lock()) self->postArrived(reply);
        },
        // The manager shows why; the screen keeps what it shows.
        loading_.whenFailed([weak](const net::Request*, const net::Error*) {
            // Only the spinner ends; the post and replies already shown stay as they are.
            if (auto self = weak.lock()) self->loading_.ended();
        }));
}

void TamvoShowOrderDetailVC::postArrived(const base::json::Json& reply) {
    // The spinner ends before any checks, so a refused or empty answer also ends it.
    loading_.ended();
    const auto& list = base::json::arrayValue(reply, "list");
    // A refused answer, an empty list or a first entry that is not an object leaves the current
    // post and rows untouched.
    if (!show_order::accepted(reply) || list.empty() || !list.front().is_object()) return;
    // The first entry of the list is taken as the post.
    showOrderItem_ = list.front();
    initHeaderView();
    takeReplies();
}

void TamvoShowOrderDetailVC::replyBtnTapped() {
    auto* navigation = navigationController();
    // Without a navigation controller a tap does nothing.
    if (!navigation) return;
    auto reply = makeReply();
    // The reply screen gets the post as it currently shows, together with the goods id.
    reply->setShowOrderItem(showOrderItem_);
    reply->setGoodsId(goodsId_);
    navigation->pushViewController(reply, true);
}

void TamvoShowOrderDetailVC::backBtnTapped() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int TamvoShowOrderDetailVC::numberOfRowsInSection(kit::TableView&, int) {
    return int(replyArr_.size());
}

double TamvoShowOrderDetailVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    const auto row = std::size_t(indexPath.row);
    // A row beyond the replies gets the minimum reply height.
    return row < replyArr_.size() ? replyArr_[row].height : show_order::kReplyMinHeight;
}

std::shared_ptr<kit::TableViewCell> TamvoShowOrderDetailVC::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoShowOrderReplyCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoShowOrderReplyCell::kReuseIdentifier));
    // When nothing is dequeued, or the dequeued cell is not a reply cell, the subclass makes a new
    // one.
    if (!cell) cell = makeCell();
    const auto row = std::size_t(indexPath.row);
    // A row beyond the replies is returned without new text.
    if (row < replyArr_.size()) cell->showReply(replyArr_[row]);
    return cell;
}
