/*
 * Builds the goods comment form and saves it. viewDidLoad asks the twin for its bar, builds the
 * comment area no wider than 720, wraps it in a scroll view that runs from the bar's bottom to the
 * view's bottom, and lets the twin place the area in it; the keyboard notifications then shorten
 * and restore that scroll view. The rating buttons and the star view fill the fields that send()
 * hands to order_line::commentRequest. A request that passes is sent to the shop cart manager
 * behind sending_, and a success reaches the delegate's updata before the screen closes.
 */
#include "orders/TamvoCommentViewController.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/TextView.h"
#include "orders/AfterSaleParts.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/WeakCalls.h"

namespace {

// Titles and tags are paired by index with ratingButtons_, so both arrays must stay in the same
// order and hold three entries, one for each button.
constexpr const char* kCommentRatingTitles[] = {"好评", "中评", "差评"};
constexpr int kCommentRatingTags[] = {order_line::kGoodTag, order_line::kMiddleTag, order_line::kBadTag};

}  // namespace

void TamvoCommentViewController::setGoodsDic(const nlohmann::json& goodsDic) {
    // Anything but a JSON object is replaced by an empty object, so the later lookups such as
    // "goodsid" always run on an object.
    goodsDic_ = goodsDic.is_object() ? goodsDic : base::json::Json::object();
}

TamvoCommentViewController::~TamvoCommentViewController() {
    // Stops notifications registered for this object from reaching it once it is gone.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoCommentViewController::loadView() {
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void TamvoCommentViewController::viewDidLoad() {
    // The twin's bar returns its bottom edge, which is where the scroll view begins.
    const double top = addTopBar();
    // The area's width is capped at 720: a 1024-wide view builds a 720-wide area, while a 320-wide
    // view builds one 320 wide. It must exist before placeCommentView, which only positions
    // commentView_.
    buildCommentView(view()->bounds().size.width >= 720 ? 720 : view()->bounds().size.width);
    const auto bounds = view()->bounds();
    // The height is clamped at zero in case the bar reaches past the view's bottom.
    mainScrollView_ = std::make_shared<kit::ScrollView>(
        gfx::Rect{0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)});
    mainScrollView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    placeCommentView(*mainScrollView_);
    view()->addSubview(mainScrollView_);
    // shared_from_this needs the controller to be owned by a shared_ptr already.
    auto self = std::static_pointer_cast<TamvoCommentViewController>(shared_from_this());
    weak_calls::observe(self, kit::keyboardWillShowNotification,
                        &TamvoCommentViewController::keyboardWillShow);
    weak_calls::observe(self, kit::keyboardWillHideNotification,
                        &TamvoCommentViewController::keyboardWillHide);
}

void TamvoCommentViewController::keyboardWillShow(const base::Notification& notification) {
    const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey);
    // Without an end frame, or while the view is outside a window, the conversion from screen
    // coordinates has nothing to work with, so the frame is left as it is.
    if (!end || !view()->window()) return;
    // The keyboard's end frame is in screen coordinates.
    const auto keyboard = view()->convertRectFrom(*end, nullptr);
    auto frame = mainScrollView_->frame();
    // The scroll view reaches from its top to the keyboard's top, at most its resting height and
    // never below zero. With a 568-tall view, the scroll view at 64 and the keyboard at 352, the
    // result is min(504, 288) = 288. A keyboard below the view's bottom leaves the resting height.
    frame.size.height = std::max(0.0, std::min(restingHeight(), keyboard.origin.y - frame.origin.y));
    mainScrollView_->setFrame(frame);
}

void TamvoCommentViewController::keyboardWillHide(const base::Notification&) {
    auto frame = mainScrollView_->frame();
    frame.size.height = restingHeight();
    mainScrollView_->setFrame(frame);
}

double TamvoCommentViewController::restingHeight() {
    // Everything from the scroll view's top to the view's bottom: 568 − 64 = 504 in the example
    // above.
    return std::max(0.0, view()->bounds().size.height - mainScrollView_->frame().origin.y);
}

void TamvoCommentViewController::buildCommentView(double width) {
    using after_sale::addLabel;
    // The area is kCommentHeight (257) tall. Its children take their x positions and widths from
    // `width`, so a narrower area shifts the right-hand labels in.
    commentView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, width, kCommentHeight});
    commentView_->setBackgroundColor(gfx::Color::white());
    auto& area = *commentView_;
    const auto texts = order_line::goodsLineTexts(goodsDic_, TamvoNetManager::shopImageBaseUrl());

    timeLable_ =
        addLabel(area, {10, 8, width - 20, 16}, gfx::Font::system(12), after_sale::kText, timeString_);
    goodImage_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{10, 30, 70, 70});
    goodImage_->setPlaceholder(gfx::Image::named(kPlaceholderImage));
    goodImage_->setContentMode(kit::ContentMode::AspectFit);
    goodImage_->setBorderWidth(1);
    goodImage_->setBorderColor(after_sale::kLine);
    goodImage_->setImageURL(texts.imageURL);
    area.addSubview(goodImage_);
    goodsInfo_ =
        addLabel(area, {90, 30, width - 100, 36}, gfx::Font::system(13), gfx::Color::black(), texts.name);
    goodsInfo_->setNumberOfLines(2);
    goodsPrice_ = addLabel(area, {90, 80, 120, 18}, gfx::Font::system(14), after_sale::kOrange, texts.price);
    goodsNum_ =
        addLabel(area, {width - 110, 80, 100, 18}, gfx::Font::system(13), after_sale::kText, texts.count);
    goodsNum_->setTextAlignment(gfx::TextAlignment::right);

    auto self = std::static_pointer_cast<TamvoCommentViewController>(shared_from_this());
    addLabel(area, {10, 114, 40, 20}, gfx::Font::system(13), after_sale::kText, "评价");
    for (std::size_t i = 0; i < ratingButtons_.size(); ++i) {
        // The buttons start at x 56, 134 and 212; each is 70 wide, leaving 8 points between them.
        auto button = std::make_shared<kit::Button>(gfx::Rect{56 + double(i) * 78, 110, 70, 28});
        button->setTag(kCommentRatingTags[i]);
        button->setBackgroundImage(gfx::Image::named(kUnselectedImage));
        button->setTitle(std::string(kCommentRatingTitles[i]));
        button->setTitleColor(after_sale::kText);
        button->setTitleEdgeInsets({0, 18, 0, 0});
        button->addTarget(self, &TamvoCommentViewController::selectClick, kit::ControlEventTouchUpInside);
        area.addSubview(button);
        ratingButtons_[i] = std::move(button);
    }

    addLabel(area, {10, 148, 40, 20}, gfx::Font::system(13), after_sale::kText, "评分");
    starView_ = std::make_shared<TamvoCommentStarView>(gfx::Rect{56, 148, 100, 20});
    starView_->setSelectable(true);
    // The star view reports its count through updataNum, which stores it in selectIndex_.
    starView_->setDelegate(std::static_pointer_cast<StartViewDelegate>(self));
    area.addSubview(starView_);

    contentTextView_ = std::make_shared<kit::TextView>(gfx::Rect{10, 176, width - 20, 72});
    contentTextView_->setFont(gfx::Font::system(14));
    contentTextView_->setBorderWidth(1);
    contentTextView_->setBorderColor(after_sale::kLine);
    area.addSubview(contentTextView_);
}

kit::Button& TamvoCommentViewController::ratingButton(int tag) const {
    for (const auto& button : ratingButtons_)
        if (button->tag() == tag) return *button;
    // An unknown tag falls back to the first button. This needs buildCommentView to have run, or
    // the array holds null pointers.
    return *ratingButtons_.front();
}

void TamvoCommentViewController::selectClick(kit::Control& sender) {
    // Only one rating shows as selected: the previous button is reset before the sender is marked.
    // selectBtn_ is a plain pointer kept valid by ratingButtons_. The cast relies on selectClick
    // being wired only to those buttons.
    if (selectBtn_) selectBtn_->setBackgroundImage(gfx::Image::named(kUnselectedImage));
    auto& button = static_cast<kit::Button&>(sender);
    button.setBackgroundImage(gfx::Image::named(kSelectedImage));
    selectBtn_ = &button;
}

void TamvoCommentViewController::send() {
    // The spinner lets touches through: a second 发表 must not save the comment twice.
    if (sending_.isWaiting()) return;
    // The type starts empty, and the stars are 0 until the star view reports a count.
    order_line::CommentForm form{contentTextView_->text(), std::nullopt, selectIndex_};
    // The type is filled only when a rating was picked; an unpicked rating is left for
    // commentRequest to judge.
    if (selectBtn_) form.type = selectBtn_->tag();
    // commentRequest returns either a Refusal, whose message is alerted with nothing sent, or the
    // params to send.
    auto checked = order_line::commentRequest(goodsDic_, orderId_, form, sendsEmptyGoodsId());
    if (const auto* refusal = std::get_if<order_line::Refusal>(&checked)) {
        after_sale::alert(refusal->message);
        return;
    }
    sending_.begin(*view());
    auto self = std::static_pointer_cast<TamvoCommentViewController>(shared_from_this());
    // The goods id is copied now, so the completion needs neither goodsDic_ nor the screen.
    const auto goodsId = base::json::stringValue(goodsDic_, "goodsid");
    // The list hears of a saved comment even when the member left the screen
    // meanwhile (also when one that got no answer is found saved later).
    TamvoShopCartManager::shopCartManager()->comment(
        std::get<net::Params>(checked),
        sending_.whenDone([weak = std::weak_ptr<TamvoCommentViewController>(self), delegate = delegate_,
                           orderId = orderId_, goodsId](const net::Request*) {
            // A live screen goes through saved(), which tells the list and closes. Otherwise the
            // captured delegate is told directly with the captured order and goods ids.
            if (auto screen = weak.lock()) return screen->saved(goodsId);
            if (auto list = delegate.lock()) list->updata(orderId, goodsId);
        }),
        // Told already (the manager's refusal, or the wait); the form stays as it was, ready to be sent
        // again.
        sending_.whenFailed(TamvoTapWait::send(kSendDeed), [](const net::Request*, const net::Error*) {}));
}

void TamvoCommentViewController::saved(const std::string& goodsId) {
    // The list is told before the screen closes.
    if (auto list = delegate_.lock()) list->updata(orderId_, goodsId);
    after_sale::close(*this);
}

void TamvoCommentViewController::back() {
    // Closes without saving and without telling the list.
    after_sale::close(*this);
}
