#pragma once
// A throw-away image view that opens its picture over the whole window: a
// dark mask fades in, the picture shows fitted to the window, two fingers
// zoom it, and one tap closes it, taking this view out of its host.
//
// Use: make it with the picture, setDoubleTap(host), add it to the host,
// then showLagerImage() (or let a tap on it open the picture).

#include <memory>

#include "kit/GestureRecognizer.h"
#include "kit/ImageView.h"

namespace kit {
class PinchGestureRecognizer;
class TapGestureRecognizer;
}  // namespace kit

class EnlargeImageDoubleTap : public kit::ImageView, public kit::GestureRecognizerDelegate {
  public:
    static constexpr double kFadeInDuration = 0.55;
    static constexpr double kFadeOutDuration = 0.35;
    static constexpr double kMaskStartScale = 1.3;

    using kit::ImageView::ImageView;

    // Takes `host` as the parent, lets both take touches and opens the picture on a tap of this view.
    void setDoubleTap(const std::shared_ptr<kit::View>& host);
    std::shared_ptr<kit::View> parentview() const { return parentview_.lock(); }

    // While set, a tap opens nothing; closing clears it.
    const std::shared_ptr<kit::View>& imageBackView() const { return imageBackView_; }
    void setImageBackView(std::shared_ptr<kit::View> view) { imageBackView_ = std::move(view); }

    // A picture view screens may hang on the enlarger; it takes no part in opening or closing.
    const std::shared_ptr<kit::ImageView>& imageBackground() const { return imageBackground_; }
    void setImageBackground(std::shared_ptr<kit::ImageView> view) { imageBackground_ = std::move(view); }

    void showLagerImage();
    void handleDoubleTap(kit::TapGestureRecognizer& recognizer);
    // Kept for callers that turned the picture for a landscape presentation:
    // the window is upright on both device kinds, so it turns nothing.
    void changeMaskView();
    void scale(kit::PinchGestureRecognizer& recognizer);
    void closeImage(kit::TapGestureRecognizer& recognizer);

    // The mask and the picture's holder while open; null otherwise.
    kit::View* maskView() const { return maskView_.get(); }
    kit::View* holderView() const { return holder_.get(); }
    double lastScale() const { return lastScale_; }

    bool shouldRecognizeSimultaneously(kit::GestureRecognizer& recognizer,
                                       kit::GestureRecognizer& other) override;

  private:
    void open();
    void fadeIn();
    void fadeOut();

    std::weak_ptr<kit::View> parentview_;  // the host holds this view
    std::shared_ptr<kit::View> imageBackView_;
    std::shared_ptr<kit::ImageView> imageBackground_;
    std::shared_ptr<kit::View> maskView_;
    std::shared_ptr<kit::View> holder_;
    double lastScale_ = 1;
};
