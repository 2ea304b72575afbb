/*
 * Lets an image view open its picture enlarged over its window and close it again. setDoubleTap
 * puts a tap recognizer on this view, and a recognized tap or showLagerImage calls open. open
 * builds a dimming mask and a holder with an aspect-fit copy of the image, and adds both to the
 * window. A pinch on the holder scales it through scale. A tap on it fades both out, then takes
 * the mask, the holder and this view out of their superviews. maskView_ and holder_ stay set from
 * open until that fade-out ends.
 */
#include "ui/EnlargeImageDoubleTap.h"

#include <cmath>

#include "kit/PanGestureRecognizer.h"
#include "kit/PinchGestureRecognizer.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"

namespace {

// static_pointer_cast does no check, so this relies on view really being an EnlargeImageDoubleTap
// held by a shared_ptr.
std::shared_ptr<EnlargeImageDoubleTap> selfOf(kit::View& view) {
    return std::static_pointer_cast<EnlargeImageDoubleTap>(view.sharedSelf());
}

}  // namespace

void EnlargeImageDoubleTap::setDoubleTap(const std::shared_ptr<kit::View>& host) {
    parentview_ = host;
    // A null host is allowed; then only this view is made to take touches.
    if (host) host->setUserInteractionEnabled(true);
    setUserInteractionEnabled(true);
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(selfOf(*this), &EnlargeImageDoubleTap::handleDoubleTap);
    addGestureRecognizer(tap);
}

void EnlargeImageDoubleTap::showLagerImage() {
    open();
}

void EnlargeImageDoubleTap::handleDoubleTap(kit::TapGestureRecognizer& recognizer) {
    if (recognizer.state() == kit::gestureRecognized) open();
}

void EnlargeImageDoubleTap::open() {
    // The mask and holder cover this window's bounds and are added to it, so open does nothing
    // while the view is in no window.
    kit::Window* host = window();
    // Already open, or told to stay shut: nothing to open.
    if (imageBackView_ || maskView_ || !host) return;
    const gfx::Rect area = host->bounds();
    maskView_ = std::make_shared<kit::View>(area);
    maskView_->setBackgroundColor(gfx::Color::rgb255(65, 65, 65, 0.85));
    holder_ = std::make_shared<kit::View>(area);
    // The enlarged picture is a new image view showing this view's image, fitted whole inside the
    // window-sized frame.
    auto picture = std::make_shared<kit::ImageView>(area);
    picture->setImage(image());
    picture->setContentMode(kit::ContentMode::AspectFit);
    picture->setClipsToBounds(true);
    holder_->addSubview(picture);

    auto self = selfOf(*this);
    auto pinch = std::make_shared<kit::PinchGestureRecognizer>();
    pinch->addTarget(self, &EnlargeImageDoubleTap::scale);
    // Aliasing constructor: the pointer shares ownership with self but points at this object's
    // GestureRecognizerDelegate base.
    pinch->setDelegate(std::shared_ptr<kit::GestureRecognizerDelegate>(self, this));
    holder_->addGestureRecognizer(pinch);
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(self, &EnlargeImageDoubleTap::closeImage);
    holder_->addGestureRecognizer(tap);

    // The mask goes in first, so the holder added after it lies above it and gets the pinch and
    // tap.
    host->addSubview(maskView_);
    host->addSubview(holder_);
    // Each open makes a new holder with no transform, so the pinch reference starts again at 1.
    lastScale_ = 1;
    fadeIn();
}

void EnlargeImageDoubleTap::fadeIn() {
    // The mask starts enlarged by kMaskStartScale and transparent, then animates to normal size
    // and full opacity over kFadeInDuration.
    maskView_->setTransform(gfx::AffineTransform::scaling(kMaskStartScale, kMaskStartScale));
    maskView_->setAlpha(0);
    // A weak pointer keeps the animation from holding the mask alive after a close drops it.
    std::weak_ptr<kit::View> mask = maskView_;
    kit::View::animate(kFadeInDuration, [mask] {
        if (auto view = mask.lock()) {
            view->setAlpha(1);
            view->setTransform(gfx::AffineTransform::identity());
        }
    });
}

void EnlargeImageDoubleTap::changeMaskView() {
    // The mask window already stands upright on both device kinds: turning the
    // picture a quarter would show it on its side.
}

void EnlargeImageDoubleTap::scale(kit::PinchGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
        case kit::GestureState::Began:
        case kit::GestureState::Changed: {
            if (!holder_) return;
            // The change since the last callback is added to 1 and compounded into the holder's
            // transform. From lastScale_ 1, a recognizer scale of 1.2 gives 1.2; a following 1.5
            // then gives 1 - (1.2 - 1.5) = 1.3 more.
            const double factor = 1 - (lastScale_ - recognizer.scale());
            holder_->setTransform(holder_->transform().scaled(factor, factor));
            lastScale_ = recognizer.scale();
            break;
        }
        default:
            // The next pinch measures from its own start again.
            lastScale_ = 1;
            break;
    }
}

void EnlargeImageDoubleTap::closeImage(kit::TapGestureRecognizer& recognizer) {
    // Only a recognized tap closes; other states are ignored.
    if (recognizer.state() != kit::gestureRecognized) return;
    fadeOut();
    // Clearing imageBackView_ lifts the block that stops a tap from opening the picture.
    imageBackView_.reset();
}

void EnlargeImageDoubleTap::fadeOut() {
    // With nothing open there is nothing to fade.
    if (!maskView_ || !holder_) return;
    std::weak_ptr<kit::View> mask = maskView_, holder = holder_;
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    kit::View::animate(
        kFadeOutDuration,
        [mask, holder] {
            if (auto view = mask.lock()) {
                view->setTransform(gfx::AffineTransform::scaling(kMaskStartScale, kMaskStartScale));
                view->setAlpha(0);
            }
            if (auto view = holder.lock()) view->setAlpha(0);
        },
        [weakSelf](bool) {
            // The completion holds only a weak pointer, so if this view is already gone nothing is
            // taken down.
            auto self = std::static_pointer_cast<EnlargeImageDoubleTap>(weakSelf.lock());
            if (!self) return;
            if (self->maskView_) self->maskView_->removeFromSuperview();
            if (self->holder_) self->holder_->removeFromSuperview();
            self->maskView_.reset();
            self->holder_.reset();
            // The enlarger leaves its host too, so once closed it no longer shows there.
            self->removeFromSuperview();
        });
}

bool EnlargeImageDoubleTap::shouldRecognizeSimultaneously(kit::GestureRecognizer& recognizer,
                                                          kit::GestureRecognizer&) {
    // Returns false only when recognizer is a pan recognizer; any other recognizer runs together
    // with the pinch.
    return dynamic_cast<kit::PanGestureRecognizer*>(&recognizer) == nullptr;
}
