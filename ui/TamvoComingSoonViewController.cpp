/*
 * Shows a screen with the title across its top and a grey coming-soon notice centred in it. A tap
 * anywhere on the view pops the screen when it is the top of a navigation stack with more than one
 * screen, or else dismisses it when it was presented, or else runs the tap action given at
 * construction. setTitle keeps the label in step with the title once the view has loaded.
 */
#include "ui/TamvoComingSoonViewController.h"

#include "gfx/Font.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TapGestureRecognizer.h"

TamvoComingSoonViewController::TamvoComingSoonViewController(std::string title,
                                                             std::function<void()> tapAction)
    : tapAction_(std::move(tapAction)) {
    // The base setter is called because no title label exists yet at construction.
    kit::ViewController::setTitle(std::move(title));
}

void TamvoComingSoonViewController::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::white());
    const double width = root.bounds().size.width;

    titleLabel_ = std::make_shared<kit::Label>(gfx::Rect{0, 0, width, kTitleHeight});
    titleLabel_->setAutoresizingMask(kit::FlexibleWidth);
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    titleLabel_->setFont(gfx::Font::boldSystem(20));
    titleLabel_->setTextColor(gfx::Color::darkGrey());
    titleLabel_->setText(title());
    root.addSubview(titleLabel_);

    // The notice sits at y = (height - kTitleHeight) / 2, and its flexible top and bottom margins
    // keep it centred when the view is resized.
    comingSoonLabel_ = std::make_shared<kit::Label>(
        gfx::Rect{0, (root.bounds().size.height - kTitleHeight) / 2, width, kTitleHeight});
    comingSoonLabel_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleTopMargin |
                                          kit::FlexibleBottomMargin);
    comingSoonLabel_->setTextAlignment(gfx::TextAlignment::center);
    comingSoonLabel_->setFont(gfx::Font::system(17));
    comingSoonLabel_->setTextColor(gfx::Color::grey());
    comingSoonLabel_->setText(kComingSoonText);
    root.addSubview(comingSoonLabel_);

    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    // A weak capture keeps the gesture on the view from holding its controller alive; the cast is
    // needed because weak_from_this yields the base class.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    tap->addAction([weak](kit::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<TamvoComingSoonViewController>(weak.lock())) self->tapped();
    });
    root.addGestureRecognizer(tap);
}

void TamvoComingSoonViewController::setTitle(std::string title) {
    // Before the view loads there is no label, and viewDidLoad later reads the title from the base
    // class.
    if (titleLabel_) titleLabel_->setText(title);
    kit::ViewController::setTitle(std::move(title));
}

void TamvoComingSoonViewController::tapped() {
    auto* navigation = navigationController();
    // Popping only when this screen is the top of the stack and not the only one, since the root
    // of a navigation stack cannot be popped.
    if (navigation && navigation->viewControllers().size() > 1 &&
        navigation->viewControllers().back().get() == this) {
        navigation->popViewControllerAnimated(true);
    } else if (presentingViewController()) {
        // Also when it is the root of a presented navigation controller.
        dismissViewControllerAnimated(true);
    } else if (tapAction_) {
        // Without a tap action, a tap outside a stack or presentation does nothing.
        tapAction_();
    }
}
