/*
 * Runs the vote sheet laid over a thread: a white panel holds a table of options under a head with
 * the thread's title and vote count, above a vote and a cancel button. optionsArrived fills the
 * table and measures each row once; optionsLost shows the no-network view only while nothing is
 * shown. Tapping a row ticks only that row. voteClick posts the vote, one at a time. closeOverlay
 * ends the sheet on kVoteTaken for this topic, on a refusal that closesOnRefusal allows, or on
 * cancel.
 */
#include "forum/TamvoVoteViewController.h"

#include <limits>
#include <utility>

#include "forum/ForumNoNetworkView.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "services/TamvoCommon.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoVoteItem.h"
#include "ui/ProgressHUD.h"
#include "ui/WeakCalls.h"

namespace {

constexpr double kVoteHeadHeight = 74;
constexpr double kVoteButtonsHeight = 54;
const gfx::Color kVoteOrange = gfx::Color::rgb255(0xFE, 0x4C, 0x01);
const gfx::Color kVoteText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);

// Both states stretch between 8-point side caps; a missing image leaves that state without a
// background.
std::shared_ptr<kit::Button> voteScreenButton(const gfx::Rect& frame, const char* title, bool filled) {
    auto button = std::make_shared<kit::Button>(frame);
    const auto normal =
        gfx::Image::named(filled ? "VYRK_iPhone_Secpage_s_obtn_n.png" : "VYRK_iPhone_Topbar_wbtn_n.png");
    const auto pressed =
        gfx::Image::named(filled ? "VYRK_iPhone_Secpage_s_obtn_p.png" : "VYRK_iPhone_Topbar_wbtn_p.png");
    if (normal) button->setBackgroundImage(normal->stretchable({0, 8, 0, 8}));
    if (pressed) button->setBackgroundImage(pressed->stretchable({0, 8, 0, 8}), kit::ControlStateHighlighted);
    button->setTitle(std::string(title));
    button->setTitleColor(filled ? gfx::Color::white() : kVoteText);
    return button;
}

}  // namespace

// Options are numbered from 1 with "、", unlike the result panel's "."; index 0 with "好" gives
// "1、好".
std::string TamvoVoteViewController::optionText(int index, const std::string& name) {
    return std::to_string(index + 1) + "、" + name;
}

void TamvoVoteViewController::loadView() {
    // The frame comes from the device subclass: the whole screen on the phone, 390 by 300 on the
    // tablet.
    setView(std::make_shared<kit::View>(viewFrame()));
    view()->setBackgroundColor(gfx::Color::clear());
}

void TamvoVoteViewController::viewDidLoad() {
    auto& root = *view();
    const auto frame = panelFrame(root.bounds());
    buttomView_ = std::make_shared<kit::View>(frame);
    buttomView_->setBackgroundColor(gfx::Color::white());
    // Keeps the panel pinned to the bottom and as wide as the view when the view resizes.
    buttomView_->setAutoresizingMask(kit::FlexibleTopMargin | kit::FlexibleWidth);
    root.addSubview(buttomView_);
    const double width = frame.size.width;

    headView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, width, kVoteHeadHeight});
    titleLable_ = std::make_shared<kit::Label>(gfx::Rect{10, 8, width - 20, 40});
    titleLable_->setFont(gfx::Font::boldSystem(15));
    titleLable_->setNumberOfLines(2);
    titleLable_->setTextColor(kVoteText);
    titleLable_->setText(postTitle_);
    headView_->addSubview(titleLable_);
    postNumLable_ = std::make_shared<kit::Label>(gfx::Rect{10, 50, width - 20, 18});
    postNumLable_->setFont(gfx::Font::system(12));
    postNumLable_->setTextColor(kVoteOrange);
    // The count comes with the options: no number stands in for it meanwhile.
    postNumLable_->setHidden(true);
    headView_->addSubview(postNumLable_);

    auto self = std::static_pointer_cast<TamvoVoteViewController>(shared_from_this());
    // The table fills the panel above the 54-point button row; the head scrolls with it as the
    // table's header.
    voteTable_ =
        std::make_shared<kit::TableView>(gfx::Rect{0, 0, width, frame.size.height - kVoteButtonsHeight});
    voteTable_->setDataSource(self);
    voteTable_->setDelegate(self);
    voteTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    voteTable_->setTableHeaderView(headView_);
    buttomView_->addSubview(voteTable_);

    // Two equal buttons with 10-point margins and gap: a 320-point panel gives 145-point buttons
    // at x 10 and x 165.
    const double buttonWidth = (width - 30) / 2, buttonTop = frame.size.height - kVoteButtonsHeight + 10;
    auto vote = voteScreenButton({10, buttonTop, buttonWidth, 34}, kVoteTitle, true);
    vote->addTarget(self, &TamvoVoteViewController::voteClick, kit::ControlEventTouchUpInside);
    buttomView_->addSubview(vote);
    auto cancel = voteScreenButton({20 + buttonWidth, buttonTop, buttonWidth, 34}, kCancelTitle, false);
    cancel->addTarget(self, &TamvoVoteViewController::cancelClick, kit::ControlEventTouchUpInside);
    buttomView_->addSubview(cancel);
    // Over the whole table: the picture starts below the head, whose title stays in sight.
    noNetworkView_ = ForumNoNetworkView::addTo(*buttomView_, voteTable_->frame(),
                                               weak_calls::call(self, &TamvoVoteViewController::loadOptions));
    // The first fetch; the no-network view calls loadOptions again for a retry.
    loadOptions();
    weak_calls::observe(self, "userLogin", &TamvoVoteViewController::loggedIn);
    weak_calls::observe(self, TamvoForumManager::kVoteTaken, &TamvoVoteViewController::votePosted);
}

void TamvoVoteViewController::loggedIn(const base::Notification&) {
    // After a login, only a failed fetch is tried again; options already shown are left alone.
    if (!noNetworkView_->isHidden()) loadOptions();
}

void TamvoVoteViewController::loadOptions() {
    auto self = std::static_pointer_cast<TamvoVoteViewController>(shared_from_this());
    net::Params params;
    params.add("topicid", topicId_);
    // The manager said why; the screen says the options could not be fetched.
    if (questionArray_.empty()) {
        noNetworkView_->setHidden(true);
        loadingHud_.startOver(*view());
    }
    TamvoForumManager::shareManager()->getPostList(
        params, weak_calls::call(self, &TamvoVoteViewController::optionsArrived),
        weak_calls::call(self, &TamvoVoteViewController::optionsLost));
}

void TamvoVoteViewController::optionsLost(const net::Request*, const net::Error*) {
    loadingHud_.stop();
    // Options already shown stay; none would read as a vote without choices.
    if (!questionArray_.empty()) return;
    postNumLable_->setHidden(true);
    noNetworkView_->setHidden(false);
}

void TamvoVoteViewController::optionsArrived(const Votes& options) {
    loadingHud_.stop();
    noNetworkView_->setHidden(true);
    postNumLable_->setHidden(false);
    // The options and their row heights are replaced together, so the index that
    // heightForRowAtIndexPath passes to at() stays in step with the row count.
    questionArray_ = options;
    textHeights_.clear();
    long long total = 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        total += options[i] ? options[i]->count() : 0;
        const auto name = options[i] ? options[i]->voteItemName() : std::string();
        textHeights_.push_back(TamvoCommon::heightForString(
            optionText(int(i), name), gfx::Font::system(kOptionFontSize),
            {kMeasureWidth, std::numeric_limits<double>::max()}, gfx::LineBreakMode::tailTruncation));
    }
    // votes_ keeps this total, which voteClick sends with the vote.
    votes_ = total;
    postNumLable_->setText("已有投票数：" + std::to_string(total));
    voteTable_->reloadData();
}

int TamvoVoteViewController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(questionArray_.size());
}

double TamvoVoteViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    // at() throws rather than reading past the heights if the table asks for a row beyond them.
    return textHeights_.at(std::size_t(indexPath.row)) + rowPadding();
}

std::shared_ptr<kit::TableViewCell> TamvoVoteViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell)
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, kReuseIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *cell->contentView();
    // A reused cell still holds the previous row's text and tick; both are found by tag and
    // removed, or the rows would show texts stacked on each other.
    if (auto* tick = content.viewWithTag(kTickTag)) tick->removeFromSuperview();
    if (auto* text = content.viewWithTag(kTextTag)) text->removeFromSuperview();
    const auto row = std::size_t(indexPath.row);
    const auto& option = questionArray_.at(row);
    const double h = textHeights_.at(row);
    auto label = std::make_shared<kit::Label>(gfx::Rect{10, 10, textWidth(), h});
    label->setFont(gfx::Font::system(kOptionFontSize));
    label->setNumberOfLines(0);
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(optionText(indexPath.row, option ? option->voteItemName() : std::string()));
    label->setTag(kTextTag);
    const bool ticked = option && option->isSelect();
    label->setTextColor(ticked ? kVoteOrange : gfx::Color::black());
    content.addSubview(label);
    if (ticked) {
        auto tick = std::make_shared<kit::ImageView>(gfx::Image::named(kTick));
        // The tick is placed from half the text height: for h 24 its top is at y 24.
        tick->setFrame({tickLeft(), h / 2 + 12, 14, 14});
        tick->setTag(kTickTag);
        content.addSubview(tick);
    }
    return cell;
}

void TamvoVoteViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= questionArray_.size()) return;
    selectIndex_ = indexPath.row;
    // Ticks the chosen option and clears every other, so at most one option carries isSelect.
    for (std::size_t i = 0; i < questionArray_.size(); ++i)
        if (questionArray_[i]) questionArray_[i]->setIsSelect(int(i) == selectIndex_);
    voteTable_->reloadData();
}

void TamvoVoteViewController::voteClick(kit::Control&) {
    // When selectIndex_ is outside the current options, an alert asks for a choice and nothing is
    // sent.
    if (selectIndex_ < 0 || std::size_t(selectIndex_) >= questionArray_.size()) {
        auto alert =
            std::make_shared<kit::AlertView>(std::string("提示"), std::string(kChooseMessage),
                                             std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
        alert->show();
        return;
    }
    // The spinner lets taps through: one vote at a time.
    if (!voting_.begin(*view())) return;
    const auto& option = questionArray_[std::size_t(selectIndex_)];
    auto self = std::static_pointer_cast<TamvoVoteViewController>(shared_from_this());
    auto refused = weak_calls::call(self, &TamvoVoteViewController::voteRefused);
    // Its count is what a vote left without an answer is judged against; the
    // sheet closes on kVoteTaken, whichever sheet sent it.
    TamvoForumManager::shareManager()->postVote(
        topicId_, option ? option->voteId() : 0, votes_, voting_.whenDone([] {}),
        voting_.whenFailed(TamvoTapWait::send(TamvoForumManager::kVoteDeed),
                           // Only the server's own refusal (told by the manager) ends the
                           // sheet; one that got no answer is looked up, not failed.
                           [refused](const net::Request*, const net::Error* error) {
                               if (!error) refused();
                           }));
}

void TamvoVoteViewController::votePosted(const base::Notification& notification) {
    // Counted, answered or found later: the thread offers no second vote.
    const auto* id = notification.info<std::int64_t>(TamvoForumManager::kTopicKey);
    // Only a notification naming this topic closes the sheet; one without an id is ignored.
    if (id && *id == topicId_) closeOverlay();
}

void TamvoVoteViewController::voteRefused() {
    // Said already (the manager's "你已经投过票了", ..., or the wait's words).
    if (closesOnRefusal()) closeOverlay();
}

void TamvoVoteViewController::cancelClick(kit::Control&) {
    // keep holds this screen while its view is removed and the overlay closes, since either step
    // may drop its last owner.
    auto keep = shared_from_this();
    // Closed while a vote is on its way: its spinner goes with the overlay.
    view()->removeFromSuperview();
    closeOverlay();
}

void TamvoVoteViewController::closeOverlay() {
    // closed_ lets closing run only once: the second of cancel, kVoteTaken or a refusal returns
    // here.
    if (std::exchange(closed_, true)) return;
    // The presenter drops this screen: keep it until the call is over.
    auto keep = shared_from_this();
    // With the delegate gone nothing is removed, but closed_ stays set.
    if (auto delegate = delegate_.lock()) delegate->removeWindow();
}

gfx::Rect TamvoVoteViewController_iPhone::viewFrame() const {
    return kit::Screen::main().bounds();
}

gfx::Rect TamvoVoteViewController_iPhone::panelFrame(const gfx::Rect& bounds) const {
    constexpr double kPanelHeight = 350;
    // A 350-point panel at the bottom of the screen: a 568-point-tall screen puts its top at y
    // 218.
    return {0, bounds.size.height - kPanelHeight, bounds.size.width, kPanelHeight};
}

gfx::Rect TamvoVoteViewController_iPad::viewFrame() const {
    return {0, 0, 390, 300};
}
