#pragma once
// The square cropper: a picture under a square crop frame, moved with one
// finger and zoomed with two (from filling the frame up to a largest zoom),
// with the top bar "图片剪切", "取消" and "保存". Saving hands the square of
// the picture under the frame to the completion, at the picture's own
// resolution; cancelling hands null.
//
//   auto cropper = TamvoImageCropper::make(photo, {0, 100, 320, 320}, 3, screen,
//       [](TamvoImageCropper& cropper, std::shared_ptr<const gfx::Image> square) { ... });
//   screen->presentViewController(cropper, true);       // or push it onto an image picker
//
// As with the pickers, the completion runs only while the owner lives; a
// cropper it leaves open closes itself (close()).

#include <functional>
#include <memory>

#include "gfx/Image.h"
#include "kit/GestureRecognizer.h"
#include "kit/ViewController.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class ImageView;
class PanGestureRecognizer;
class PinchGestureRecognizer;
}  // namespace kit

class TamvoImageCropper : public kit::ViewController,
                          public NavgationDelegate,
                          public kit::GestureRecognizerDelegate {
  public:
    static constexpr double kDefaultMaxZoom = 3;
    using Completion =
        std::function<void(TamvoImageCropper& cropper, std::shared_ptr<const gfx::Image> cropped)>;

    // `cropFrame` is in the cropper's view: its top, and its width the
    // square's side where the view is as wide; in a narrower view (a
    // popover's card) the square spans the view's width, centred.
    static std::shared_ptr<TamvoImageCropper> make(std::shared_ptr<const gfx::Image> image,
                                                   gfx::Rect cropFrame, double maxZoom,
                                                   std::weak_ptr<void> owner, Completion completion);

    const gfx::Rect& cropFrame() const { return cropFrame_; }
    double maxZoom() const { return maxZoom_; }
    // 1 when the picture just fills the frame.
    double zoom() const { return zoom_; }
    // Where the picture shows, in the view's coordinates; it always covers the crop frame.
    gfx::Rect imageFrame() const;

    // The picture moved by `delta` and zoomed to `zoom` about `anchor`
    // (view coordinates), both held so the frame stays covered.
    void moveBy(gfx::Point delta);
    void zoomTo(double zoom, gfx::Point anchor);

    // The square of the picture under the frame; null when there is no picture.
    std::shared_ptr<const gfx::Image> croppedImage() const;

    void save();
    void cancel();
    // Closes the cropper the way it was shown: the image picker it was pushed
    // onto, its presentation, or its navigation stack.
    void close(bool animated, std::function<void()> then = {});
    bool isClosing() const { return closing_; }

    TamvoNavgationView* topBar() const { return topBar_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void navBackClick(kit::Button& sender) override { cancel(); }
    void navOkClick(kit::Button& sender) override { save(); }
    bool shouldRecognizeSimultaneously(kit::GestureRecognizer& recognizer,
                                       kit::GestureRecognizer& other) override;

  private:
    struct Passkey {};

  public:
    TamvoImageCropper(Passkey, std::shared_ptr<const gfx::Image> image, gfx::Rect cropFrame, double maxZoom,
                      std::weak_ptr<void> owner, Completion completion);

  private:
    void panned(kit::PanGestureRecognizer& pan);
    void pinched(kit::PinchGestureRecognizer& pinch);
    void finish(std::shared_ptr<const gfx::Image> cropped);
    // The picture's points on screen per point of the picture.
    double pointsPerImagePoint() const { return fillFactor_ * zoom_; }
    void keepFrameCovered();
    // The zoom-1 factor for a square: the picture's shorter side spans it.
    double fillFactorFor(const gfx::Rect& square) const;
    // The square fitted into a view of `room`, the picture following it.
    void fitSquareIn(gfx::Size room);

    // Room kept under the square in a view too low for the wanted side.
    static constexpr double kSquareFoot = 10;

    std::shared_ptr<const gfx::Image> image_;
    gfx::Rect wantedFrame_;
    gfx::Rect cropFrame_;
    double maxZoom_;
    std::weak_ptr<void> owner_;
    Completion completion_;
    double fillFactor_ = 1;  // zoom 1: the picture's shorter side spans the frame
    double zoom_ = 1;
    double pinchStartZoom_ = 1;
    gfx::Point origin_;  // the picture's top-left corner in the view
    std::shared_ptr<kit::ImageView> picture_;
    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::View> shade_;
    bool closing_ = false;
};
