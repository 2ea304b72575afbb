#include "member/TamvoFeedbackViewController.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "kit/AlertView.h"
#include "kit/Keyboard.h"
#include "member/TamvoFeedbackForm.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartManager.h"
#include "ui/WeakCalls.h"

namespace {
constexpr double kFeedbackKeyboardGap = 4;
}

TamvoFeedbackViewController::~TamvoFeedbackViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoFeedbackViewController::viewDidLoad() {
    auto& root = *view();
    builtFrame_ = buildFace(root);
    mainTextView_ = std::make_shared<kit::TextView>(builtFrame_);
    mainTextView_->setFont(textFont());
    mainTextView_->setBackgroundColor(gfx::Color::white());
    auto self = std::static_pointer_cast<TamvoFeedbackViewController>(shared_from_this());
    mainTextView_->setDelegate(std::static_pointer_cast<kit::TextViewDelegate>(self));
    root.addSubview(mainTextView_);
    if (const auto frame = hintFrame()) {
        hint_ = std::make_shared<kit::Label>(*frame);
        hint_->setText(TamvoFeedbackForm::kHint);
        hint_->setTextColor(gfx::Color::grey(0.63));
        hint_->setBackgroundColor(gfx::Color::clear());
        hint_->setFont(gfx::Font::system(15));
        root.addSubview(hint_);
    }
    weak_calls::observe(self, kit::keyboardWillShowNotification,
                        &TamvoFeedbackViewController::keyboardWillShow);
    weak_calls::observe(self, kit::keyboardWillHideNotification,
                        &TamvoFeedbackViewController::keyboardWillHide);
    // The keyboard comes once the screen stands where its opener puts it,
    // and only if it shows there (a pane made ahead of showing waits).
    base::mainQueue().async([weak = std::weak_ptr(self)] {
        auto screen = weak.lock();
        if (!screen || screen->keyboardOffered_ || !screen->view()->window()) return;
        screen->keyboardOffered_ = true;
        screen->mainTextView_->becomeFirstResponder();
    });
}

void TamvoFeedbackViewController::viewDidAppear(bool) {
    // Only its first showing brings the keyboard: shown again (its tab or
    // pane come back), the screen waits for a tap in the box, or the keyboard
    // would rise by itself over the box and the tab bar she came to tap.
    if (keyboardOffered_ || !view()->window()) return;
    keyboardOffered_ = true;
    mainTextView_->becomeFirstResponder();
}

void TamvoFeedbackViewController::textViewDidChange(kit::TextView& view) {
    if (hint_) hint_->setHidden(!view.text().empty());
}

void TamvoFeedbackViewController::keyboardWillShow(const base::Notification& notification) {
    followKeyboard(notification);
}

void TamvoFeedbackViewController::keyboardWillHide(const base::Notification& notification) {
    followKeyboard(notification);
}

// The text ends where the keyboard will begin, and gets its room back as it goes.
void TamvoFeedbackViewController::followKeyboard(const base::Notification& notification) {
    const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey);
    if (!end || !view()->window()) return;
    const auto keyboard = view()->convertRectFrom(*end, nullptr);
    auto frame = mainTextView_->frame();
    const double builtBottom = builtFrame_.origin.y + builtFrame_.size.height;
    const double bottom = std::min(builtBottom, keyboard.origin.y - kFeedbackKeyboardGap);
    frame.size.height = std::max(0.0, bottom - frame.origin.y);
    mainTextView_->setFrame(frame);
}

void TamvoFeedbackViewController::send() {
    // The spinner lets touches through: a second tap must not send the text twice.
    if (sending_.isWaiting()) return;
    const bool loggedIn = TamvoLoginManager::shareManager()->isLogin();
    const auto text = mainTextView_->text();
    const auto problem = TamvoFeedbackForm::problem(text, needsLogin(), loggedIn);
    const auto params = TamvoFeedbackForm::params(text);
    // A refused text keeps the box and its keyboard: what the person types
    // after the alert goes on into it. A text that may already have arrived
    // goes again only as she chooses (the manager asks her).
    if (problem) {
        std::make_shared<kit::AlertView>(std::string("提示"), *problem,
                                         std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
            ->show();
        return;
    }
    mainTextView_->resignFirstResponder();
    sending_.begin(*view());
    auto self = std::static_pointer_cast<TamvoFeedbackViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->postFeeBack(
        params, sending_.whenDone(weak_calls::call(self, &TamvoFeedbackViewController::sent)),
        sending_.whenFailed(TamvoTapWait::sendUnchecked(TamvoShopCartManager::kFeedbackDeed),
                            weak_calls::call(self, &TamvoFeedbackViewController::refused)));
}

void TamvoFeedbackViewController::sent(const net::Request*) {
    didSend();
}

void TamvoFeedbackViewController::refused(const net::Request*, const net::Error*) {
    // Told already (the manager, or the wait for a request that got no
    // answer); the text stays.
}
