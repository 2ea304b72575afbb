/*
 * Drives the get-code button through two looks. makeButton builds it idle. start swaps in the
 * counting picture, adds a label with the seconds and schedules a repeating one-second timer. tick
 * counts down and calls stop at zero. stop invalidates the timer, removes the label and restores
 * the idle pictures. The timer's closure holds a shared pointer to the countdown, so the object
 * must already be owned by a shared_ptr when start runs.
 */
#include "account/TamvoSmsCountdown.h"

#include <string>

#include "base/RunLoop.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"

namespace {

// Shared by makeButton and stop, so a fresh button and a finished countdown look the same.
void smsCountdownIdlePictures(kit::Button& button) {
    button.setBackgroundImage(gfx::Image::named("VYRK_iPhone_morepage_loginswitch_btn_n.png"));
    button.setBackgroundImage(gfx::Image::named("VYRK_iPhone_morepage_loginswitch_btn_p.png"),
                              kit::ControlStateHighlighted);
}

}  // namespace

std::shared_ptr<kit::Button> TamvoSmsCountdown::makeButton(const gfx::Rect& frame) {
    auto button = std::make_shared<kit::Button>(frame);
    smsCountdownIdlePictures(*button);
    button->setTitle(std::string(kIdleTitle));
    // While counting the seconds show in its place.
    button->setTitle(std::string(), kit::ControlStateDisabled);
    button->setTitleColor(gfx::Color::white());
    button->titleLabel().setFont(gfx::Font::system(11));
    return button;
}

TamvoSmsCountdown::~TamvoSmsCountdown() {
    if (auto timer = timer_.lock()) timer->invalidate();
}

bool TamvoSmsCountdown::isCounting() const {
    auto timer = timer_.lock();
    // An expired weak pointer and an invalidated timer both count as idle.
    return timer && timer->isValid();
}

void TamvoSmsCountdown::start() {
    // A second start while counting is ignored, so the count is not reset and no second timer is
    // scheduled.
    if (isCounting()) return;
    button_->setEnabled(false);
    const auto counting = gfx::Image::named("VYRK_iPhonetime_btn.png");
    button_->setBackgroundImage(counting);
    button_->setBackgroundImage(counting, kit::ControlStateHighlighted);
    // The disabled state needs the picture too, because the button stays disabled for the whole
    // count.
    button_->setBackgroundImage(counting, kit::ControlStateDisabled);
    label_ = std::make_shared<kit::Label>(gfx::Rect{0, 0, kButtonWidth, kButtonHeight});
    label_->setBackgroundColor(gfx::Color::clear());
    label_->setTextAlignment(gfx::TextAlignment::center);
    label_->setFont(gfx::Font::system(13));
    label_->setTextColor(*gfx::Color::fromHex("5F5F5F"));
    // The label starts at "60", and sixty ticks bring it to zero.
    secondsLeft_ = kSeconds;
    label_->setText(std::to_string(secondsLeft_));
    button_->addSubview(label_);
    // The timer keeps the countdown alive until it runs out.
    timer_ = base::Timer::schedule(1.0, true, [self = shared_from_this()](base::Timer&) { self->tick(); });
}

void TamvoSmsCountdown::tick() {
    --secondsLeft_;
    if (label_) label_->setText(std::to_string(secondsLeft_));
    // On the sixtieth tick the label briefly reads "0", then stop removes it. `<=` also ends a
    // count that is already at or below zero.
    if (secondsLeft_ <= 0) stop();
}

void TamvoSmsCountdown::stop() {
    if (auto timer = timer_.lock()) timer->invalidate();
    // Cleared so isCounting reports idle straight away.
    timer_.reset();
    if (label_) {
        label_->removeFromSuperview();
        label_.reset();
    }
    secondsLeft_ = 0;
    smsCountdownIdlePictures(*button_);
    // Drops the counting picture that start put on the disabled state.
    button_->setBackgroundImage(nullptr, kit::ControlStateDisabled);
    button_->setEnabled(true);
}
