/*
 * Lays out and drives a two-button slide switch. The factories set images and make the container;
 * the first layout or draw completes the build once, placing the buttons from the arrangement and
 * status and adding the drag recognizers. Taps and drags end in setStatus, which moves both
 * buttons to the status's resting translation, restacks them, and tells the delegate. Every move
 * goes through moveButtonTranslation, which animates unless the first-show flag is set.
 */
#include "ui/CustomSwitch.h"

#include <algorithm>

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/PanGestureRecognizer.h"

namespace {

// Leftwards a third of the travel flips the switch, rightwards half of it.
constexpr double kLeftFlipDistance = CustomSwitch::kTravel / 3;
// With kTravel 35, a drag from rest at 35 flips after about 11.7 points leftwards, and one from
// rest at 0 after 17.5 points rightwards.
constexpr double kRightFlipDistance = CustomSwitch::kTravel * 0.5;

// One travel to the left of the middle, so a button placed here fills the container at translation
// 35, while the middle button fills it at 0.
const gfx::Rect kLeftRect{-CustomSwitch::kTravel, 0, CustomSwitch::kWidth, CustomSwitch::kHeight};
const gfx::Rect kMiddleRect{0, 0, CustomSwitch::kWidth, CustomSwitch::kHeight};

}  // namespace

CustomSwitch::CustomSwitch(const gfx::Rect& frame) : kit::Control(frame) {}

std::shared_ptr<CustomSwitch> CustomSwitch::withImages(std::shared_ptr<const gfx::Image> onImage,
                                                       std::shared_ptr<const gfx::Image> offImage,
                                                       unsigned arrange) {
    auto control = std::make_shared<CustomSwitch>(gfx::Rect{0, 0, kWidth, kHeight});
    control->onImage_ = std::move(onImage);
    control->offImage_ = std::move(offImage);
    control->arrange_ = arrange;
    control->makeContainer();
    return control;
}

std::shared_ptr<CustomSwitch> CustomSwitch::fromLayout(const gfx::Rect& frame) {
    auto control = std::make_shared<CustomSwitch>(frame);
    control->isShowFirst_ = true;
    control->makeContainer();
    return control;
}

void CustomSwitch::makeContainer() {
    // The factories and buildIfNeeded both call this, so the guard keeps to a single container and
    // one tap target per button.
    if (container_) return;
    auto self = std::static_pointer_cast<CustomSwitch>(sharedSelf());
    container_ = std::make_shared<kit::View>(kMiddleRect);
    container_->setBackgroundColor(gfx::Color::clear());
    onButton_ = std::make_shared<kit::Button>();
    onButton_->setTag(kOnButtonTag);
    offButton_ = std::make_shared<kit::Button>();
    offButton_->setTag(kOffButtonTag);
    // Off is added before on, so on starts on top, as stackForStatus wants for status 0.
    for (const auto& button : {offButton_, onButton_}) {
        button->setAdjustsImageWhenHighlighted(false);
        button->addTarget(self, &CustomSwitch::switchBtnClicked, kit::ControlEventTouchUpInside);
        container_->addSubview(button);
    }
    addSubview(container_);
}

void CustomSwitch::buildIfNeeded() {
    // Called from both layoutSubviews and draw; the flag keeps the pan recognizers from being
    // added twice.
    if (built_) return;
    makeContainer();
    container_->setFrame(kMiddleRect);
    onButton_->setBackgroundImage(onImage_);
    offButton_->setBackgroundImage(offImage_);
    container_->setCornerRadius(kHeight / 2);
    container_->setClipsToBounds(true);
    // A nonzero arrange puts the off button to the left and on in the middle; zero swaps them.
    if (arrange_ != 0) {
        offButton_->setFrame(kLeftRect);
        onButton_->setFrame(kMiddleRect);
    } else {
        onButton_->setFrame(kLeftRect);
        offButton_->setFrame(kMiddleRect);
    }
    // Positions from the current status; with isShowFirst set (fromLayout) this first move is not
    // animated.
    moveButtonTranslation(restingTranslation());
    stackForStatus();
    auto self = std::static_pointer_cast<CustomSwitch>(sharedSelf());
    for (const auto& button : {onButton_, offButton_}) {
        auto pan = std::make_shared<kit::PanGestureRecognizer>();
        pan->addTarget(self, &CustomSwitch::switchBtnDragged);
        button->addGestureRecognizer(pan);
    }
    built_ = true;
}

void CustomSwitch::layoutSubviews() {
    buildIfNeeded();
}

void CustomSwitch::draw(gfx::Context&) {
    buildIfNeeded();
}

double CustomSwitch::restingTranslation() const {
    // Example: arrange 1 with status 1 rests at 35; arrange 0 with status 1 rests at 0.
    const bool restsAtZero = arrange_ == 1 ? status_ == 0 : status_ != 0;
    return restsAtZero ? 0 : kTravel;
}

double CustomSwitch::buttonTranslation() const {
    return onButton_ ? onButton_->transform().tx : 0;
}

void CustomSwitch::stackForStatus() {
    if (!container_) return;
    container_->bringSubviewToFront(status_ == 0 ? onButton_.get() : offButton_.get());
}

void CustomSwitch::setStatus(unsigned status) {
    // Any nonzero value counts as 1, so setStatus(5) stores 1.
    status = status != 0 ? 1 : 0;
    const bool changed = status != status_;
    status_ = status;
    // Before the build nothing moves; buildIfNeeded places the buttons from the stored status.
    if (changed && built_) moveButtonTranslation(restingTranslation());
    // The fully shown button stays on top, also when the value did not change.
    stackForStatus();
    if (auto listener = delegate()) listener->customSwitchSetStatus(status_);
}

void CustomSwitch::switchBtnClicked() {
    setStatus(status_ == 0 ? 1 : 0);
}

void CustomSwitch::switchBtnDragged(kit::PanGestureRecognizer& recognizer) {
    // Measured from where this drag began, so an earlier drag cannot tip a short one over.
    const double x = recognizer.translationInView(recognizer.view()).x;
    const double rest = restingTranslation();
    switch (recognizer.state()) {
        case kit::GestureState::Began:
        case kit::GestureState::Changed:
            // From 35, any leftward drag snaps the buttons straight to 0, not following the
            // finger; from 0, they follow it within [0, 35].
            if (rest == kTravel)
                moveButtonTranslation(x < 0 ? 0 : kTravel);
            else
                moveButtonTranslation(std::clamp(x, 0.0, kTravel));
            break;
        case kit::GestureState::Ended:
            // Example: from 0, a release at x = 20 flips the switch (20 ≥ 17.5), while one at x =
            // 15 springs back.
            if ((rest == kTravel && x < 0 && -x >= kLeftFlipDistance) ||
                (rest == 0 && x > 0 && x >= kRightFlipDistance)) {
                setStatus(status_ == 0 ? 1 : 0);
            } else {
                moveButtonTranslation(rest);
            }
            break;
        case kit::GestureState::Cancelled:
            moveButtonTranslation(rest);
            break;
        default:
            break;
    }
}

void CustomSwitch::moveButtonTranslation(double translation) {
    if (!onButton_ || !offButton_) return;
    const double duration = isShowFirst_ ? 0 : kMoveDuration;
    isShowFirst_ = false;
    // Weak references, so a pending animation does not keep the buttons alive.
    std::weak_ptr<kit::View> on = onButton_, off = offButton_;
    const auto move = [on, off, translation] {
        for (const auto& weak : {on, off}) {
            if (auto button = weak.lock())
                button->setTransform(gfx::AffineTransform::translation(translation, 0));
        }
    };
    // Beginning from the current state lets a new move take over from a move still running.
    if (duration == 0)
        kit::View::performWithoutAnimation(move);
    else
        kit::View::animate(duration, 0,
                           kit::AnimationBeginFromCurrentState | kit::AnimationAllowUserInteraction, move);
}
