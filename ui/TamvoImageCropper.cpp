/*
 * Keeps a square crop frame over a picture and holds three values for the picture: its top-left
 * corner in the view, a fill factor at which its shorter side spans the square, and a zoom from 1
 * up to the largest zoom. The fill factor times the zoom gives screen points per picture point.
 * Each move, zoom or resize ends in keepFrameCovered, which clamps the corner and lays out the
 * picture view. Saving draws the covered square back out at the picture's resolution. Finishing
 * runs the completion while the owner lives, then closes the cropper the way it was shown.
 */
#include "ui/TamvoImageCropper.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "gfx/Bitmap.h"
#include "gfx/Context.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/PinchGestureRecognizer.h"
#include "ui/TamvoPickerController.h"

namespace {

// Dims the picture outside the crop frame and rules the frame's edge.
class CropFrameShade : public kit::View {
  public:
    // Taking no touches, the shade lets pans and pinches reach the cropper's view under it.
    CropFrameShade(const gfx::Rect& frame, const gfx::Rect& square) : kit::View(frame), square_(square) {
        setUserInteractionEnabled(false);
        setBackgroundColor(gfx::Color::clear());
    }
    void setSquare(const gfx::Rect& square) {
        if (square == square_) return;
        square_ = square;
        setNeedsDisplay();
    }
    void draw(gfx::Context& context) override {
        const gfx::Rect all = bounds();
        const gfx::Color shade = gfx::Color::black().withAlpha(0.55);
        // Four bands dim all but the square: above and below across the full width, then left and
        // right at the square's height, so no area is dimmed twice.
        context.fillRect({all.minX(), all.minY(), all.width(), square_.minY() - all.minY()}, shade);
        context.fillRect({all.minX(), square_.maxY(), all.width(), all.maxY() - square_.maxY()}, shade);
        context.fillRect({all.minX(), square_.minY(), square_.minX() - all.minX(), square_.height()}, shade);
        context.fillRect({square_.maxX(), square_.minY(), all.maxX() - square_.maxX(), square_.height()},
                         shade);
        context.strokeRect(square_.inset(0.5, 0.5), gfx::Color::white());
    }

  private:
    gfx::Rect square_;
};

}  // namespace

std::shared_ptr<TamvoImageCropper> TamvoImageCropper::make(std::shared_ptr<const gfx::Image> image,
                                                           gfx::Rect cropFrame, double maxZoom,
                                                           std::weak_ptr<void> owner, Completion completion) {
    return std::make_shared<TamvoImageCropper>(Passkey{}, std::move(image), cropFrame, maxZoom,
                                               std::move(owner), std::move(completion));
}

// The frame is made square from its width, so {0, 100, 320, 200} wants a 320 square at y 100; a
// largest zoom under 1 becomes 1, so the zoom range is never empty.
TamvoImageCropper::TamvoImageCropper(Passkey, std::shared_ptr<const gfx::Image> image, gfx::Rect cropFrame,
                                     double maxZoom, std::weak_ptr<void> owner, Completion completion)
    : image_(std::move(image)),
      wantedFrame_({cropFrame.minX(), cropFrame.minY(), cropFrame.width(), cropFrame.width()}),
      cropFrame_(wantedFrame_),
      maxZoom_(std::max(1.0, maxZoom)),
      owner_(std::move(owner)),
      completion_(std::move(completion)) {
    setTitle("图片剪切");
    fillFactor_ = fillFactorFor(cropFrame_);
    // Centred on the frame.
    const gfx::Rect shown = imageFrame();
    origin_ = {cropFrame_.midX() - shown.width() / 2, cropFrame_.midY() - shown.height() / 2};
}

double TamvoImageCropper::fillFactorFor(const gfx::Rect& square) const {
    if (!image_ || image_->size().width <= 0 || image_->size().height <= 0) return 1;
    const gfx::Size size = image_->size();
    // The larger ratio makes the shorter side span the square: 640 by 480 in a 320 square gives
    // max(0.5, 0.667) = 0.667, shown 427 by 320 and centred at x = 160 - 213.3 = -53.3.
    return std::max(square.width() / size.width, square.height() / size.height);
}

void TamvoImageCropper::fitSquareIn(gfx::Size room) {
    // The square keeps the wanted top and is as wide as wanted where the
    // view has the room, else as wide as the view (a popover's card), centred.
    const double side = std::max(
        1.0, std::min({wantedFrame_.width(), room.width, room.height - wantedFrame_.minY() - kSquareFoot}));
    const double left = side < wantedFrame_.width() ? (room.width - side) / 2 : wantedFrame_.minX();
    const gfx::Rect square{left, wantedFrame_.minY(), side, side};
    if (square == cropFrame_) return;
    // The picture keeps its zoom and the point under the square's middle.
    const double before = pointsPerImagePoint();
    // The point is found with the old scale and placed with the new one, because the new square
    // changes the fill factor.
    const gfx::Point under{(cropFrame_.midX() - origin_.x) / before,
                           (cropFrame_.midY() - origin_.y) / before};
    cropFrame_ = square;
    fillFactor_ = fillFactorFor(square);
    const double after = pointsPerImagePoint();
    origin_ = {square.midX() - under.x * after, square.midY() - under.y * after};
    keepFrameCovered();
}

gfx::Rect TamvoImageCropper::imageFrame() const {
    if (!image_) return {origin_, {0, 0}};
    const gfx::Size size = image_->size();
    return {origin_, {size.width * pointsPerImagePoint(), size.height * pointsPerImagePoint()}};
}

void TamvoImageCropper::keepFrameCovered() {
    const gfx::Rect shown = imageFrame();
    // The corner stays between the square's right edge minus the picture's width and the square's
    // left edge; with a picture, the fill factor and a zoom of at least 1 keep it no smaller than
    // the square, so these bounds stay in order.
    origin_.x = std::clamp(origin_.x, cropFrame_.maxX() - shown.width(), cropFrame_.minX());
    origin_.y = std::clamp(origin_.y, cropFrame_.maxY() - shown.height(), cropFrame_.minY());
    if (picture_) picture_->setFrame(imageFrame());
}

void TamvoImageCropper::moveBy(gfx::Point delta) {
    origin_ = {origin_.x + delta.x, origin_.y + delta.y};
    keepFrameCovered();
}

void TamvoImageCropper::zoomTo(double zoom, gfx::Point anchor) {
    zoom = std::clamp(zoom, 1.0, maxZoom_);
    // The factor is taken after clamping: zoom 1 to 2 about anchor x 160 with the corner at -53.3
    // gives 160 - 213.3 * 2 = -266.7.
    const double factor = zoom / zoom_;
    // The picture's point under the anchor stays under it.
    origin_ = {anchor.x - (anchor.x - origin_.x) * factor, anchor.y - (anchor.y - origin_.y) * factor};
    zoom_ = zoom;
    keepFrameCovered();
}

std::shared_ptr<const gfx::Image> TamvoImageCropper::croppedImage() const {
    if (!image_) return nullptr;
    const double perPoint = pointsPerImagePoint();
    const double side = cropFrame_.width() / perPoint;  // in the picture's points
    // Rounding gives whole pixels, and fit stretches the drawing by the rounding difference: a 320
    // square at 0.667 covers 480 picture points, so the output is 480 with fit 1.
    const double outputSide = std::max(1.0, std::round(side));
    const double fit = outputSide / side;
    // The square's offset into the picture, in picture points: a corner at -53.3 gives left = 53.3
    // / 0.667 = 80.
    const double left = (cropFrame_.minX() - origin_.x) / perPoint,
                 top = (cropFrame_.minY() - origin_.y) / perPoint;
    const gfx::Size size = image_->size();
    gfx::Bitmap square({outputSide, outputSide}, image_->scale());
    // The whole picture is drawn shifted by that offset, so only the covered square lands in the
    // bitmap.
    square.context().drawImage(*image_, {-left * fit, -top * fit, size.width * fit, size.height * fit});
    return square.image();
}

void TamvoImageCropper::viewDidLoad() {
    auto& view = *this->view();
    view.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    view.setClipsToBounds(true);

    picture_ = std::make_shared<kit::ImageView>(imageFrame());
    picture_->setImage(image_);
    picture_->setContentMode(kit::ContentMode::ScaleToFill);
    view.addSubview(picture_);
    // Added after the picture and spanning the resizing view, the shade dims the picture from
    // above.
    auto shade = std::make_shared<CropFrameShade>(view.bounds(), cropFrame_);
    shade->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    view.addSubview(shade);
    shade_ = shade;

    topBar_ = TamvoNavgationView::make({0, TamvoNavgationView::kTop, view.bounds().size.width, 0});
    topBar_->initWithTitle("图片剪切", "取消", "保存");
    // shared_from_this needs the cropper held by a shared pointer, as make provides; the bar and
    // both recognizers get it only as a weak delegate.
    auto self = std::static_pointer_cast<TamvoImageCropper>(shared_from_this());
    topBar_->setDelegate(std::weak_ptr<NavgationDelegate>(self));
    view.addSubview(topBar_);

    auto pan = std::make_shared<kit::PanGestureRecognizer>();
    // One finger pans; the pinch takes two, and shouldRecognizeSimultaneously lets both run
    // together.
    pan->setMaximumNumberOfTouches(1);
    pan->addTarget(self, &TamvoImageCropper::panned);
    pan->setDelegate(std::weak_ptr<kit::GestureRecognizerDelegate>(self));
    view.addGestureRecognizer(pan);
    auto pinch = std::make_shared<kit::PinchGestureRecognizer>();
    pinch->addTarget(self, &TamvoImageCropper::pinched);
    pinch->setDelegate(std::weak_ptr<kit::GestureRecognizerDelegate>(self));
    view.addGestureRecognizer(pinch);
}

void TamvoImageCropper::viewWillAppear(bool animated) {
    // Inside an image picker the cropper's own bar stands in for the picker's.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
}

void TamvoImageCropper::viewWillLayoutSubviews() {
    if (!topBar_) return;
    // Laid out at whatever size the cropper shows at, the phone's screen or
    // a popover's card, each time that changes: the bar across the view, under
    // the status bar when shown full screen, at the top inside a picker.
    const gfx::Size room = view()->bounds().size;
    gfx::Rect bar = topBar_->frame();
    bar.origin = {0, navigationController() ? 0 : TamvoNavgationView::kTop};
    bar.size.width = room.width;
    topBar_->setFrame(bar);
    fitSquareIn(room);
    if (shade_) static_cast<CropFrameShade&>(*shade_).setSquare(cropFrame_);
}

bool TamvoImageCropper::shouldRecognizeSimultaneously(kit::GestureRecognizer&, kit::GestureRecognizer&) {
    return true;
}

void TamvoImageCropper::panned(kit::PanGestureRecognizer& pan) {
    if (pan.state() != kit::GestureState::Began && pan.state() != kit::GestureState::Changed) return;
    // Resetting the translation makes each call hand over only the movement since the last.
    moveBy(pan.translationInView(view().get()));
    pan.setTranslation({0, 0}, view().get());
}

void TamvoImageCropper::pinched(kit::PinchGestureRecognizer& pinch) {
    // The pinch's scale counts from the gesture's start, so the zoom at Began is kept: 1.5 pinched
    // by 2 asks for 3.
    if (pinch.state() == kit::GestureState::Began) pinchStartZoom_ = zoom_;
    if (pinch.state() != kit::GestureState::Began && pinch.state() != kit::GestureState::Changed) return;
    zoomTo(pinchStartZoom_ * pinch.scale(), pinch.locationInView(view().get()));
}

void TamvoImageCropper::save() {
    if (closing_) return;
    finish(croppedImage());
}

void TamvoImageCropper::cancel() {
    if (closing_) return;
    finish(nullptr);
}

void TamvoImageCropper::finish(std::shared_ptr<const gfx::Image> cropped) {
    auto keep = shared_from_this();  // the completion may let go of the cropper
    if (auto owner = owner_.lock()) {
        // If the completion closes the cropper itself, closing_ is set and the close below is
        // skipped.
        if (completion_) completion_(*this, std::move(cropped));
    }
    if (!closing_) close(true);
}

void TamvoImageCropper::close(bool animated, std::function<void()> then) {
    if (closing_) return;
    closing_ = true;
    auto* navigation = navigationController();
    // A cropper pushed onto a picker closes the whole picker; otherwise it is dismissed, or else
    // popped. With none of these, only then runs, later on the main queue.
    if (auto* picker = dynamic_cast<TamvoPickerController*>(navigation)) {
        picker->close(animated, std::move(then));
    } else if (presentingViewController()) {
        dismissViewControllerAnimated(animated, std::move(then));
    } else if (navigation) {
        navigation->popViewControllerAnimated(animated);
        if (then) base::mainQueue().async(std::move(then));
    } else if (then) {
        base::mainQueue().async(std::move(then));
    }
}
