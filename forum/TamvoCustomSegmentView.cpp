/*
 * A top button lays out its title, shrinking the font to fit, and in board-bar mode an arrow,
 * inside a centred box. It records the box's width so the bar can size the highlight. The segment
 * view splits its bounds into equal buttons, sizes the highlight around the selected one and
 * slides it on each new selection. selectIndex_ is shared by buttonClick, moveMark, markButton and
 * closeArrow. setIsMore and initBackImage must come before initWithSectionTitles, which reads
 * isMore_, highlightSize_ and backImageView_.
 */
#include "forum/TamvoCustomSegmentView.h"

#include <algorithm>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "services/TamvoCommon.h"

namespace {

constexpr double kArrowGap = 5;
constexpr double kArrowSize = 8;
// This is kArrowGap plus kArrowSize (5 + 8).
constexpr double kArrowRoom = 13;
// Room the highlight leaves either side of a title too long for its picture.
constexpr double kHighlightMargin = 4;

}  // namespace

void TamvoCustomTopButton::refreshViewFrame(const std::string& title, bool isMore) {
    // A board's title and its arrow, with the highlight's margins, keep inside
    // the button: a narrow phone bar of long names takes a smaller font rather
    // than let the arrow run into the next title and the highlight off the bar.
    const double arrow = isMore ? kArrowRoom : 0;
    // A board bar 320 wide with six buttons gives each button 53.3, so the title has 53.3 - 13 - 8
    // = 32.3.
    const double room = bounds().size.width - arrow - 2 * kHighlightMargin;
    auto measure = [&](double size) {
        return TamvoCommon::widthForString(title, gfx::Font::system(size), {1000, kHeight},
                                           gfx::LineBreakMode::tailTruncation);
    };
    double fontSize = kFontSize;
    while (fontSize > kSmallestFontSize && measure(fontSize) > room) fontSize -= 0.5;
    const auto font = gfx::Font::system(fontSize);
    // A title still too wide at 11 is cut to the room. A negative room, in a button narrower than
    // the arrow and margins, becomes 0.
    const double width = std::min(measure(fontSize), std::max(0.0, room));
    const double boxWidth = width + arrow;
    // highlightFrameFor reads this width to decide how wide the highlight grows.
    contentWidth_ = boxWidth;
    auto box = std::make_shared<kit::View>(gfx::Rect{
        (bounds().size.width - boxWidth) / 2, (bounds().size.height - kHeight) / 2, boxWidth, kHeight});
    // With the box inert, a tap on the title still reaches the button.
    box->setUserInteractionEnabled(false);
    box->setBackgroundColor(gfx::Color::clear());
    topLable_ = std::make_shared<kit::Label>(gfx::Rect{0, 7, width, 20});
    topLable_->setBackgroundColor(gfx::Color::clear());
    topLable_->setText(title);
    topLable_->setFont(font);
    box->addSubview(topLable_);
    if (isMore) {
        iconImageView_ = std::make_shared<kit::ImageView>(gfx::Image::named(kArrowIdle));
        // With the arrow at y 13 and 8 high, its middle is at 17, half of kHeight.
        iconImageView_->setFrame({width + kArrowGap, 13, kArrowSize, kArrowSize});
        box->addSubview(iconImageView_);
    }
    addSubview(box);
}

void TamvoCustomTopButton::showIdle() {
    isImageUp_ = false;
    if (topLable_) topLable_->setTextColor(*gfx::Color::fromHex(kIdleColour));
    if (iconImageView_) iconImageView_->setImage(gfx::Image::named(kArrowIdle));
}

void TamvoCustomTopButton::showSelected(bool open) {
    isImageUp_ = open;
    if (topLable_) topLable_->setTextColor(gfx::Color::white());
    if (iconImageView_) iconImageView_->setImage(gfx::Image::named(open ? kArrowOpen : kArrowClosed));
}

void TamvoCustomSegmentView::initBackImage(const std::string& imageName, const gfx::Rect& rect) {
    // A fresh highlight always marks the first button.
    selectIndex_ = 0;
    backImageView_ = std::make_shared<kit::ImageView>(gfx::Image::named(imageName));
    backImageView_->setFrame(rect);
    // The picture's size is the highlight's least width and its fixed height.
    highlightSize_ = rect.size;
    addSubview(backImageView_);
}

gfx::Rect TamvoCustomSegmentView::highlightFrameFor(const TamvoCustomTopButton& button) const {
    // A board's title with its arrow can be wider than the highlight picture:
    // the highlight grows so that the white title never leaves it.
    const double width = std::max(highlightSize_.width, button.contentWidth() + 2 * kHighlightMargin);
    const gfx::Point centre = button.center();
    // Never past the bar's ends, where it would be cut.
    const double x = std::clamp(centre.x - width / 2, 0.0, std::max(0.0, bounds().size.width - width));
    return {x, centre.y - highlightSize_.height / 2, width, highlightSize_.height};
}

void TamvoCustomSegmentView::initWithSectionTitles(const std::vector<std::string>& titles,
                                                   const gfx::Rect& bounds) {
    buttonArray_.clear();
    setBounds(bounds);
    // Without titles the width stays 0, and nothing is divided by zero.
    const double width = titles.empty() ? 0 : bounds.size.width / static_cast<double>(titles.size());
    auto self = std::static_pointer_cast<TamvoCustomSegmentView>(shared_from_this());
    for (size_t i = 0; i < titles.size(); ++i) {
        auto button = std::make_shared<TamvoCustomTopButton>(
            gfx::Rect{width * static_cast<double>(i), 0, width, TamvoCustomTopButton::kHeight});
        // buttonClick reads the tag as the button's index.
        button->setTag(static_cast<int>(i));
        button->addTarget(self, &TamvoCustomSegmentView::buttonClick, kit::ControlEventTouchUpInside);
        button->refreshViewFrame(titles[i], isMore_);
        button->setBackgroundColor(gfx::Color::clear());
        button->showIdle();
        addSubview(button);
        buttonArray_.push_back(std::move(button));
    }
    // A bar without buttons has nothing to highlight.
    if (buttonArray_.empty() || selectIndex_ >= static_cast<int>(buttonArray_.size())) {
        if (backImageView_) backImageView_->setHidden(true);
        return;
    }
    if (backImageView_) backImageView_->setFrame(highlightFrameFor(*buttonArray_[selectIndex_]));
    buttonArray_[selectIndex_]->showSelected(false);
}

void TamvoCustomSegmentView::moveMark(int index, bool open) {
    // Callers check the index first: buttonClick, and markButton.
    auto button = buttonArray_[index];
    auto previous =
        selectIndex_ < static_cast<int>(buttonArray_.size()) ? buttonArray_[selectIndex_] : nullptr;
    // The animation holds the highlight weakly, so a view torn down meanwhile is left alone.
    std::weak_ptr<kit::ImageView> highlight = backImageView_;
    const auto frame = highlightFrameFor(*button);
    kit::View::animate(kSlideDuration, [highlight, frame] {
        if (auto view = highlight.lock()) view->setFrame(frame);
    });
    if (previous) previous->showIdle();
    button->showSelected(open);
    selectIndex_ = index;
}

void TamvoCustomSegmentView::buttonClick(kit::Control& sender) {
    const int tag = sender.tag();
    if (tag < 0 || tag >= static_cast<int>(buttonArray_.size())) return;
    auto button = buttonArray_[tag];
    // A different button takes the mark with its arrow up. The same button is reported again only
    // on the board bar, where its arrow flips.
    if (tag != selectIndex_) {
        moveMark(tag, true);
    } else if (!isMore_) {
        return;
    } else {
        button->showSelected(!button->isImageUp());
    }
    auto delegate = delegate_.lock();
    // Without a delegate the look still changes, but nothing is reported.
    if (!delegate) return;
    if (isMore_)
        delegate->segmentedTopClick(*button);
    else
        delegate->segmentedClick(*button);
}

void TamvoCustomSegmentView::markButton(int index) {
    if (index < 0 || index >= static_cast<int>(buttonArray_.size())) return;
    // The selected button only turns its arrow down, and the highlight stays where it is.
    if (index == selectIndex_)
        buttonArray_[index]->showSelected(false);
    else
        moveMark(index, false);
}

void TamvoCustomSegmentView::closeArrow() {
    // On a bar without buttons there is no arrow to close.
    if (selectIndex_ < static_cast<int>(buttonArray_.size())) buttonArray_[selectIndex_]->showSelected(false);
}
