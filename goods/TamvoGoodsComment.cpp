/*
 * Builds and drives the comment list of one goods. viewDidLoad stacks the top bar, the filter row,
 * the pull table with its rate header, the empty view and the no-network view, then registers the
 * cell factory and the login observer. requestPage sends the goods id, page size, page number and,
 * when the filter maps to one, the server's comment type. showPage keeps the whole reply to
 * refresh the shares and the filter counts, then replaces or extends the rows, each measured once
 * at the table's current width. The table, the empty view and the no-network view share one frame,
 * and showUnreached and shouldHideMainTB choose which of them shows.
 */
#include "goods/TamvoGoodsComment.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "goods/GoodsLabels.h"
#include "goods/GoodsNavigation.h"
#include "goods/TamvoCommentCell.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/ProgressView.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/WeakCalls.h"

namespace {

using base::json::Json;

const gfx::Color kCommentOrange = gfx::Color::rgb255(0xFF, 0x7F, 0x00);
const gfx::Color kCommentText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
constexpr const char* kCommentFilterTitles[] = {"全部评价", "好评", "中评", "差评"};
constexpr const char* kCommentShareTitles[] = {"好评", "中评", "差评"};

// Adds a label to parent through addGoodsLabel and sets its text; the header and the empty view
// make all their labels this way, and the blank ones are filled in later.
std::shared_ptr<kit::Label> commentListLabel(kit::View& parent, const gfx::Rect& frame, const gfx::Font& font,
                                             const gfx::Color& colour, const std::string& text) {
    auto label = addGoodsLabel(parent, font, colour, frame);
    label->setText(text);
    return label;
}

// Both views take the same share: the bar gets its fraction without animation, and the label gets
// its ready-made percent text.
void showCommentShare(kit::ProgressView& bar, kit::Label& label, const GoodsCommentShare& share) {
    bar.setProgress(share.fraction, false);
    label.setText(share.percent);
}

// The filter row: its buttons share the row's width, laid out each time the
// row takes its width, so a list shown in a pane narrower than the window
// keeps all four on the screen.
class CommentFilterRow : public kit::View {
  public:
    using kit::View::View;

    // Worked example: a 320-wide row of four buttons leaves 320 - 20 - 18 = 282, so each button is
    // 70.5 wide, at x 10, 86.5, 163 and 239.5. The last ends at 310, which leaves the same 10
    // margin on the right, and every button sits 6 below the row's top and is 10 shorter than the
    // row.
    void layoutSubviews() override {
        constexpr double margin = 10, gap = 6;
        const auto& buttons = subviews();
        // With no buttons there is nothing to place, and the width below would be divided by a
        // count of zero.
        if (buttons.empty()) return;
        const double count = double(buttons.size());
        const double width = (bounds().size.width - 2 * margin - gap * (count - 1)) / count;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setFrame({margin + double(i) * (width + gap), 6, width, bounds().size.height - 10});
    }
};

}  // namespace

// Removes this screen as an observer from the default center before it is destroyed.
TamvoGoodsComment::~TamvoGoodsComment() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoGoodsComment::loadView() {
    // The root view takes the main screen's bounds, and viewDidLoad sizes every part from them.
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void TamvoGoodsComment::viewDidLoad() {
    auto& root = *view();
    const auto bounds = root.bounds();
    // addGoodsTopBar returns the y below the bar; the filter row starts there, and the list starts
    // below the row.
    const double top = addGoodsTopBar(*this, makeTopBar(), backgroundColor());
    root.addSubview(makeFilterRow(top, bounds.size.width));

    // The table, the empty view and the no-network view all use this frame, from under the filter
    // row down to the bottom of the screen.
    const gfx::Rect listFrame{0, top + kFilterRowHeight, bounds.size.width,
                              bounds.size.height - top - kFilterRowHeight};
    auto table = makePullTable(listFrame);
    table->setSeparatorColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    // Kept in a member so that cmtTypeBtnTapped can put it back as the header when the list
    // returns to the first filter.
    cmtRateView_ = makeRateHeader(bounds.size.width);
    table->setTableHeaderView(cmtRateView_);
    // The phone twin answers true and gets an empty footer view; the tablet twin answers false and
    // gets none.
    if (hasEmptyFooter()) table->setTableFooterView(std::make_shared<kit::View>());
    const auto self = std::static_pointer_cast<TamvoGoodsComment>(shared_from_this());
    // The factory holds the screen weakly so that the table, which the screen's view owns, does
    // not keep the screen alive; once the screen is gone the factory yields no cell.
    table->registerCellFactory(
        TamvoCommentCell::kReuseIdentifier,
        [weak = std::weak_ptr<TamvoGoodsComment>(self)]() -> std::shared_ptr<kit::TableViewCell> {
            auto screen = weak.lock();
            return screen ? screen->makeCell() : nullptr;
        });
    root.addSubview(table);
    emptyBgView_ = makeEmptyView(listFrame);
    root.addSubview(emptyBgView_);
    // Its retry action holds the screen weakly as well, for the same reason.
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(listFrame, [weak = std::weak_ptr(self)] {
        // Asked already: a second tap asks nothing more.
        if (auto screen = weak.lock(); screen && !screen->paging().isLoading()) screen->loadFirstPage();
    });
    noNetworkView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    root.addSubview(noNetworkView_);
    // Selects the first button to match cmtType_ 0. After the three calls below, the table, the
    // empty view and the no-network view are all hidden until the first reply or failure.
    commentBtnArr_[0]->setSelected(true);
    shouldHideMainTB(true);
    showUnreached(false);
    // Until the first page came the goods is not known to have no comment.
    emptyBgView_->setHidden(true);
    // On a login notification, loginRenewed asks again, but only while the no-network view shows.
    weak_calls::observe(self, "userLogin", &TamvoGoodsComment::loginRenewed);
}

std::shared_ptr<kit::View> TamvoGoodsComment::makeFilterRow(double top, double width) {
    // The buttons are made with empty frames; CommentFilterRow places them, and layoutIfNeeded
    // below forces that at once so they have frames before the row is shown.
    auto row = std::make_shared<CommentFilterRow>(gfx::Rect{0, top, width, kFilterRowHeight});
    row->setAutoresizingMask(kit::FlexibleWidth);
    auto self = std::static_pointer_cast<TamvoGoodsComment>(shared_from_this());
    for (int i = 0; i < kFilterCount; ++i) {
        auto button = std::make_shared<KQCommentSegBtn>(gfx::Rect{});
        // Tags start at kGoodsCommentFirstTag, and cmtTypeBtnTapped subtracts it back to get the
        // filter index, 0 to 3.
        button->setTag(kGoodsCommentFirstTag + i);
        button->setTitle(std::string(kCommentFilterTitles[i]));
        // Counts show once the server told them: never zero while it is asked.
        button->detailTitleLabel().setText("");
        button->addTarget(self, &TamvoGoodsComment::cmtTypeBtnTapped, kit::ControlEventTouchUpInside);
        row->addSubview(button);
        commentBtnArr_[std::size_t(i)] = std::move(button);
    }
    row->layoutIfNeeded();
    return row;
}

// The three share rows (good, middle, bad) sit at y 10, 30 and 50. Each has a title at x 120, a
// bar from x 160 that stops 60 short of the right edge (100 wide on a 320 header), and a percent
// label 50 from the right that follows the edge.
std::shared_ptr<kit::View> TamvoGoodsComment::makeRateHeader(double width) {
    auto header = std::make_shared<kit::View>(gfx::Rect{0, 0, width, kRateHeaderHeight});
    header->setBackgroundColor(gfx::Color::white());
    // The shares show once the server told them.
    goodCmtLabel_ =
        commentListLabel(*header, {10, 8, 100, 40}, gfx::Font::boldSystem(28), kCommentOrange, "");
    goodCmtLabel_->setTextAlignment(gfx::TextAlignment::center);
    auto caption =
        commentListLabel(*header, {10, 48, 100, 18}, gfx::Font::system(12), kCommentText, "好评率");
    caption->setTextAlignment(gfx::TextAlignment::center);
    // Pointers to the members let the loop fill the three label and bar pairs in good, middle, bad
    // order, the same order as kCommentShareTitles.
    std::array<std::shared_ptr<kit::Label>*, 3> percents{&goodRateLabel_, &midRateLabel_, &badRateLabel_};
    std::array<std::shared_ptr<kit::ProgressView>*, 3> bars{&goodCmtProgressBar_, &midCmtProgressBar_,
                                                            &badCmtProgressBar_};
    const double barLeft = 160, barWidth = width - barLeft - 60;
    for (std::size_t i = 0; i < 3; ++i) {
        const double y = 10 + double(i) * 20;
        commentListLabel(*header, {120, y, 36, 16}, gfx::Font::system(12), kCommentText,
                         kCommentShareTitles[i]);
        auto bar = std::make_shared<kit::ProgressView>(gfx::Rect{barLeft, y + 5, barWidth, 6});
        bar->setProgressTintColor(kCommentOrange);
        bar->setTrackTintColor(gfx::Color::rgb255(0xE6, 0xE6, 0xE6));
        bar->setAutoresizingMask(kit::FlexibleWidth);
        header->addSubview(bar);
        *bars[i] = bar;
        *percents[i] =
            commentListLabel(*header, {width - 50, y, 44, 16}, gfx::Font::system(12), kCommentText, "");
        (*percents[i])->setAutoresizingMask(kit::FlexibleLeftMargin);
    }
    return header;
}

// A 120-square picture, centred and 60 below the list's top, above a centred caption at y 190; the
// view fills the list's frame and resizes with it.
std::shared_ptr<kit::View> TamvoGoodsComment::makeEmptyView(const gfx::Rect& frame) {
    auto empty = std::make_shared<kit::View>(frame);
    empty->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    auto picture = std::make_shared<kit::ImageView>(gfx::Rect{(frame.size.width - 120) / 2, 60, 120, 120});
    picture->setImage(gfx::Image::named(kEmptyImage));
    empty->addSubview(picture);
    auto caption = commentListLabel(*empty, {0, 190, frame.size.width, 20}, gfx::Font::system(14),
                                    kCommentText, "暂无评价");
    caption->setTextAlignment(gfx::TextAlignment::center);
    return empty;
}

// Asks page 1 only when there are no rows and nothing is being asked, so returning to a filled
// list keeps its rows.
void TamvoGoodsComment::viewWillAppear(bool) {
    if (cmtArr_.empty() && !paging().isLoading()) loadFirstPage();
}

void TamvoGoodsComment::requestPage(const Request& request) {
    net::Params params{{"goods.id", product_id_}};
    params.add("page.pageSize", paging().pageSize());
    params.add("page.pageNumber", request.page);
    // When goodsCommentType yields nothing for the current filter, no type is sent.
    if (auto type = goodsCommentType(cmtType_)) params.add("comment.commType", *type);
    // sendPage hands this call its finish and error callbacks, and the call passes both on to the
    // product manager with the parameters.
    sendPage(request, [&](auto finish, auto error) {
        TamvoProductManager::shareManager()->getProductCommentWithPara(params, std::move(finish),
                                                                       std::move(error));
    });
}

// The reply is stored before the header and the counts are read from it. A replace outcome drops
// the existing rows, and any other outcome appends to them.
void TamvoGoodsComment::showPage(ListPaging::Outcome outcome, const Json& reply, const Json& entries) {
    showUnreached(false);
    allCmtInfo_ = reply;
    refreshCmtRateView();
    refreshCmtBtn();
    if (outcome == ListPaging::Outcome::replace) cmtArr_.clear();
    auto box = textBox();
    // Measured at the width the cells lay them out in the list as it stands.
    box.width = TamvoCommentCell::textWidthIn(pullTable().bounds().size.width, box);
    // Each entry becomes a row whose height is measured here, once; heightForRowAtIndexPath only
    // reads that stored height.
    for (const auto& entry : entries) cmtArr_.push_back(goodsCommentRow(entry, box));
    // Rows of earlier pages stay when a later page comes back empty.
    if (!entries.empty() || cmtArr_.empty()) pullTable().reloadData();
    // With no rows, the empty view shows in place of the table.
    shouldHideMainTB(cmtArr_.empty());
}

void TamvoGoodsComment::pageFailed(bool transport) {
    // Rows already shown stay (a refusal was told by the manager); with
    // none shown the list could not load, however it failed: never "暂无评价".
    if (cmtArr_.empty()) showUnreached(true);
}

// Passing false only hides the no-network view and leaves the table and the empty view as they
// were; passing true also hides both of them.
void TamvoGoodsComment::showUnreached(bool unreached) {
    noNetworkView_->setHidden(!unreached);
    if (!unreached) return;
    pullTable().setHidden(true);
    emptyBgView_->setHidden(true);
    // Counts that were never read must not read as none.
    for (const auto& button : commentBtnArr_) button->detailTitleLabel().setText("");
}

// Only a list left unreached asks again after a login; a loaded list or an empty list stays as it
// is.
void TamvoGoodsComment::loginRenewed(const base::Notification&) {
    if (!noNetworkView_->isHidden()) loadFirstPage();
}

void TamvoGoodsComment::refreshCmtRateView() {
    // Without comments the header keeps what it shows.
    const auto rates = goodsCommentRates(allCmtInfo_);
    if (!rates) return;
    // The large figure repeats the good share's percent text, which its own row also shows.
    goodCmtLabel_->setText(rates->good.percent);
    showCommentShare(*goodCmtProgressBar_, *goodRateLabel_, rates->good);
    showCommentShare(*midCmtProgressBar_, *midRateLabel_, rates->middle);
    showCommentShare(*badCmtProgressBar_, *badRateLabel_, rates->bad);
}

void TamvoGoodsComment::refreshCmtBtn() {
    const auto tally = goodsCommentTally(allCmtInfo_);
    // Counts follow the button order (all, good, middle, bad) and are read from the last reply
    // stored.
    const int counts[kFilterCount] = {tally.all, tally.good, tally.middle, tally.bad};
    for (int i = 0; i < kFilterCount; ++i)
        commentBtnArr_[std::size_t(i)]->detailTitleLabel().setText(std::to_string(counts[i]));
}

void TamvoGoodsComment::cmtTypeBtnTapped(kit::Control& sender) {
    // The filter shown is already asked for: a second tap asks nothing more.
    if (sender.tag() - kGoodsCommentFirstTag == cmtType_ && paging().isLoading()) return;
    for (const auto& button : commentBtnArr_) button->setSelected(false);
    sender.setSelected(true);
    cmtType_ = sender.tag() - kGoodsCommentFirstTag;
    // The previous filter's rows stay until page 1 of this one arrives; its late answers are dropped.
    loadFirstPage();
    // The rate header shows only under the first filter (index 0); every other filter shows the
    // list with no header.
    pullTable().setTableHeaderView(cmtType_ == 0 ? cmtRateView_ : nullptr);
}

// The table and the empty view always take opposite states here; the no-network view is left to
// showUnreached.
void TamvoGoodsComment::shouldHideMainTB(bool hide) {
    pullTable().setHidden(hide);
    emptyBgView_->setHidden(!hide);
}

// Outside a navigation controller the tap does nothing.
void TamvoGoodsComment::backBtnTapped(kit::Control&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int TamvoGoodsComment::numberOfRowsInSection(kit::TableView&, int) {
    return int(cmtArr_.size());
}

double TamvoGoodsComment::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    // The index comes from the table, whose row count is cmtArr_'s size.
    return cmtArr_.at(std::size_t(indexPath.row)).rowHeight();
}

std::shared_ptr<kit::TableViewCell> TamvoGoodsComment::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // A reused cell is taken only if it is a TamvoCommentCell; otherwise the twin's makeCell
    // builds a fresh one.
    auto cell = std::dynamic_pointer_cast<TamvoCommentCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoCommentCell::kReuseIdentifier));
    if (!cell) cell = makeCell();
    cell->showComment(cmtArr_.at(std::size_t(indexPath.row)));
    return cell;
}
