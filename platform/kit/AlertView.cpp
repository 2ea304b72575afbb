/*
 * Runs the alert queue and the alert box it shows. show() hands the alert to the queue, which
 * either parks it in waiting_ or builds a modal, dimmed window at alert level, adds the alert and
 * calls present() to size, center and scale-fade it in. A button press or
 * dismissWithClickedButtonIndex goes through close(), which tells the delegate, fades the window
 * and finally calls AlertQueue::closed to drop the window, give focus back and show the next
 * waiting alert. The queue's shared pointers keep alerts alive; closing_ marks an alert that is
 * still current but on its way out.
 */
#include "kit/AlertView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/Context.h"
#include "kit/AlertQueue.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/PlatformState.h"
#include "kit/Window.h"

namespace kit {

namespace {

// Fixed box width; text is inset by padding on both sides, leaving 238 points for labels.
constexpr double boxWidth = 270;
constexpr double padding = 16;
// Height of one button row, used both when sizing the box and when laying the buttons out.
constexpr double alertButtonHeight = 44;
constexpr double alertFadeDuration = 0.2;
const gfx::Color buttonBlue = gfx::Color::rgb(0, 0.48, 1);
const gfx::Color separatorGrey = gfx::Color::grey(0.78);

// A flat alert button that greys while pressed.
class AlertButton : public Button {
  public:
    using Button::Button;

  protected:
    // The base class runs first so the highlight background set here is what remains.
    void stateDidChange() override {
        Button::stateDidChange();
        setBackgroundColor(isHighlighted() ? gfx::Color::grey(0.85) : gfx::Color::clear());
    }
};

}  // namespace

AlertQueue& AlertQueue::shared() {
    return PlatformState::shared().alerts();
}

void AlertQueue::enqueue(const std::shared_ptr<AlertView>& alert) {
    // Showing an alert that is already current or waiting does nothing, so it is neither presented
    // twice nor queued twice.
    if (alert == current_ || std::find(waiting_.begin(), waiting_.end(), alert) != waiting_.end()) return;
    if (current_)
        waiting_.push_back(alert);
    else
        showNow(alert);
}

bool AlertQueue::isWaiting(const AlertView* alert) const {
    // Compares raw pointers so an alert can ask about itself with only `this`.
    return std::any_of(waiting_.begin(), waiting_.end(), [&](auto& a) { return a.get() == alert; });
}

void AlertQueue::removeWaiting(const AlertView* alert) {
    waiting_.erase(
        std::remove_if(waiting_.begin(), waiting_.end(), [&](auto& a) { return a.get() == alert; }),
        waiting_.end());
}

void AlertQueue::closed(const AlertView* alert) {
    if (alert != current_.get()) return;
    // Both members are cleared before anything else runs, so showNow below can fill them for the
    // next alert; `done` keeps the closed alert alive until this function returns.
    auto window = std::exchange(window_, nullptr);
    auto done = std::exchange(current_, nullptr);
    if (window) window->setHidden(true);
    // Focus returns only to a window that still exists and is shown.
    if (auto previous = previousKey_.lock(); previous && !previous->isHidden()) previous->makeKeyWindow();
    // Waiting alerts come up first in, first out.
    if (!waiting_.empty()) {
        auto next = waiting_.front();
        waiting_.pop_front();
        showNow(next);
    }
}

void AlertQueue::reset() {
    // No delegate calls and no fade: the window is hidden at once.
    waiting_.clear();
    if (window_) window_->setHidden(true);
    window_.reset();
    current_.reset();
}

void AlertQueue::showNow(const std::shared_ptr<AlertView>& alert) {
    current_ = alert;
    // Taken before the new window becomes key, so closed() can hand focus back to it.
    previousKey_ = Window::keyWindow();
    window_ = std::make_shared<Window>();
    window_->setWindowLevel(windowLevelAlert);
    window_->setModal(true);
    window_->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    window_->addSubview(alert);
    // present() sets the frame and starting transform before the window is made visible.
    alert->present();
    window_->makeKeyAndVisible();
}

// The 100-point height is a placeholder; present() replaces the frame with sizeThatFits.
AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message,
                     std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : View(gfx::Rect{0, 0, boxWidth, 100}),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)) {
    setBackgroundColor(gfx::Color::grey(0.97));
    setCornerRadius(7);
    setClipsToBounds(true);
    // The cancel title goes in first so it has index 0; without one cancelIndex_ stays -1 and the
    // other buttons start at 0.
    if (cancelButtonTitle) {
        cancelIndex_ = 0;
        buttonTitles_.push_back(*cancelButtonTitle);
    }
    for (auto& t : otherButtonTitles) buttonTitles_.push_back(t);

    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::boldSystem(17));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::wordWrap);
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    titleLabel_->setText(title_.value_or(""));
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->setFont(gfx::Font::system(14));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(gfx::LineBreakMode::wordWrap);
    messageLabel_->setTextAlignment(gfx::TextAlignment::center);
    messageLabel_->setText(message_.value_or(""));
    addSubview(titleLabel_);
    addSubview(messageLabel_);
}

AlertView::~AlertView() = default;

void AlertView::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    messageLabel_->setText(message_.value_or(""));
    // A showing alert takes the size of its new text where it stands.
    if (superview()) {
        const gfx::Point middle = center();
        const gfx::Size size = sizeThatFits({});
        setFrame({std::round(middle.x - size.width / 2), std::round(middle.y - size.height / 2), size.width,
                  size.height});
    }
    setNeedsLayout();
}

void AlertView::keepTogetherInMessage(std::vector<std::string> phrases) {
    messageLabel_->setKeptTogether(std::move(phrases));
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(const std::string& title) {
    buttonTitles_.push_back(title);
    // Emptying buttons_ makes the next layout see a count mismatch and rebuild every button.
    buttons_.clear();
    setNeedsLayout();
    return int(buttonTitles_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    // Out-of-range indices give an empty string.
    if (index < 0 || index >= int(buttonTitles_.size())) return {};
    return buttonTitles_[size_t(index)];
}

int AlertView::firstOtherButtonIndex() const {
    // With a cancel and two others this is 1; with no cancel and one other, 0; with only a cancel,
    // -1.
    const int first = cancelIndex_ == 0 ? 1 : 0;
    return first < int(buttonTitles_.size()) ? first : -1;
}

void AlertView::show() {
    // An alert not owned by a shared pointer cannot be queued and is left unshown.
    auto self = std::static_pointer_cast<AlertView>(sharedSelf());
    if (!self) return;
    // Clears a leftover closing_ so an alert shown again reports itself visible once current.
    closing_ = false;
    AlertQueue::shared().enqueue(self);
}

bool AlertView::isVisible() const {
    // During the fade-out the alert is still the queue's current one but no longer counts as
    // visible.
    return AlertQueue::shared().current().get() == this && !closing_;
}

std::shared_ptr<AlertView> AlertView::visibleAlert() {
    auto current = AlertQueue::shared().current();
    return current && !current->closing_ ? current : nullptr;
}

size_t AlertView::waitingCount() {
    return AlertQueue::shared().waitingCount();
}

void AlertView::resetQueue() {
    AlertQueue::shared().reset();
}

void AlertView::buildButtons() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    // Each action captures a weak pointer and its own index, so the buttons do not keep the alert
    // alive and a press after it is gone does nothing.
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (size_t i = 0; i < buttonTitles_.size(); ++i) {
        auto button = std::make_shared<AlertButton>();
        button->setTitle(buttonTitles_[i]);
        button->setTitleColor(buttonBlue);
        button->titleLabel().setFont(int(i) == cancelIndex_ ? gfx::Font::boldSystem(17)
                                                            : gfx::Font::system(17));
        const int index = int(i);
        button->addAction(
            [weakSelf, index](Control&) {
                if (auto self = std::static_pointer_cast<AlertView>(weakSelf.lock()))
                    self->buttonPressed(index);
            },
            ControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
}

gfx::Size AlertView::sizeThatFits(gfx::Size) const {
    const double textWidth = boxWidth - 2 * padding;
    // Sums the same stack layoutSubviews places: 20 top, title, 4 between title and message,
    // message, 20, then button rows. Two buttons share one row, any other count takes a row each;
    // title 22, message 34 and three buttons give 20+22+4+34+20+132 = 232.
    double height = 20;
    if (title_) height += titleLabel_->sizeThatFits({textWidth, 0}).height;
    if (title_ && message_) height += 4;
    if (message_) height += messageLabel_->sizeThatFits({textWidth, 0}).height;
    height += 20;
    const size_t count = buttonTitles_.size();
    height += count == 2 ? alertButtonHeight : alertButtonHeight * double(count);
    return {boxWidth, std::ceil(height)};
}

void AlertView::layoutSubviews() {
    // Buttons are built lazily, here or in present(), whenever the titles changed.
    if (buttons_.size() != buttonTitles_.size()) buildButtons();
    const double textWidth = boxWidth - 2 * padding;
    double y = 20;
    // An absent title or message gets a zero-height frame, so it takes no space.
    const double titleHeight = title_ ? titleLabel_->sizeThatFits({textWidth, 0}).height : 0;
    titleLabel_->setFrame({padding, y, textWidth, titleHeight});
    y += titleHeight + (title_ && message_ ? 4 : 0);
    const double messageHeight = message_ ? messageLabel_->sizeThatFits({textWidth, 0}).height : 0;
    messageLabel_->setFrame({padding, y, textWidth, messageHeight});
    y += messageHeight + 20;
    const double w = bounds().size.width;
    if (buttons_.size() == 2) {
        // Side by side, the cancel button on the left.
        const size_t left = cancelIndex_ == 1 ? 1 : 0;
        buttons_[left]->setFrame({0, y, w / 2, alertButtonHeight});
        buttons_[1 - left]->setFrame({w / 2, y, w / 2, alertButtonHeight});
        return;
    }
    // Stacked, the cancel button last.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // The cancel button is skipped here and placed after all the others; with no cancel button
        // (-1) nothing is skipped and the check below fails.
        if (int(i) == cancelIndex_) continue;
        buttons_[i]->setFrame({0, y, w, alertButtonHeight});
        y += alertButtonHeight;
    }
    if (cancelIndex_ >= 0 && size_t(cancelIndex_) < buttons_.size()) {
        buttons_[size_t(cancelIndex_)]->setFrame({0, y, w, alertButtonHeight});
    }
}

void AlertView::draw(gfx::Context& context) {
    gfx::StrokeStyle hair;
    hair.width = 0.5;
    // A hairline along the top of every button, and a vertical one at the left edge of any button
    // not starting at x 0, which is the right half in the two-button row.
    for (auto& b : buttons_) {
        const gfx::Rect f = b->frame();
        context.strokeLine({f.minX(), f.minY()}, {f.maxX(), f.minY()}, separatorGrey, hair);
        if (f.minX() > 0) context.strokeLine({f.minX(), f.minY()}, {f.minX(), f.maxY()}, separatorGrey, hair);
    }
}

void AlertView::present() {
    closing_ = false;
    if (buttons_.size() != buttonTitles_.size()) buildButtons();
    const gfx::Size size = sizeThatFits({});
    View* parent = superview();
    const gfx::Rect area = parent ? parent->bounds() : gfx::Rect{};
    setFrame({std::round((area.size.width - size.width) / 2),
              std::round((area.size.height - size.height) / 2), size.width, size.height});
    // Flexible margins keep the box centred if the alert window is resized.
    setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin);
    layoutIfNeeded();
    if (auto d = delegate()) d->willPresentAlertView(*this);
    // didPresent runs from the animation's completion, so it holds only a weak pointer and skips
    // the delegate if the alert is gone.
    std::weak_ptr<View> weakSelf = weak_from_this();
    auto didPresent = [weakSelf](bool) {
        auto self = std::static_pointer_cast<AlertView>(weakSelf.lock());
        if (!self) return;
        if (auto d = self->delegate()) d->didPresentAlertView(*self);
    };
    // Starts 1.2 times larger and transparent, then shrinks to identity while fading in over 0.2
    // s.
    setTransform(gfx::AffineTransform::scaling(1.2, 1.2));
    setAlpha(0);
    View::animate(
        alertFadeDuration,
        [this] {
            setTransform(gfx::AffineTransform::identity());
            setAlpha(1);
        },
        didPresent);
}

void AlertView::buttonPressed(int index) {
    // Presses that land during the fade-out or on a non-current alert are ignored.
    if (closing_ || !isVisible()) return;
    // Holds the alert across the delegate callback and close(), whatever the queue does with it
    // meanwhile.
    auto keep = sharedSelf();
    if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
    close(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    close(index, animated);
}

void AlertView::close(int index, bool animated) {
    auto& queue = AlertQueue::shared();
    // A waiting alert just leaves the queue, with no delegate calls and no fade.
    if (queue.isWaiting(this)) {
        queue.removeWaiting(this);
        return;
    }
    // closing_ makes a second close while fading a no-op.
    if (closing_ || queue.current().get() != this) return;
    closing_ = true;
    auto keep = std::static_pointer_cast<AlertView>(sharedSelf());
    if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
    std::weak_ptr<AlertView> weakSelf = keep;
    // didDismiss is sent before the queue hides the window and brings up the next alert.
    auto finish = [weakSelf, index](bool) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->didDismissWithButtonIndex(*self, index);
        AlertQueue::shared().closed(self.get());
    };
    Window* window = this->window();
    // Without animation, or outside a window, dismissal finishes at once.
    if (!animated || !window) {
        finish(true);
        return;
    }
    View::animate(
        alertFadeDuration, [window] { window->setAlpha(0); }, finish);
}

}  // namespace kit
