/*
 * Runs the shared composer paths. picSelect opens the image picker, and picturePicked encodes the
 * chosen picture, keeps the bytes to send and the decoded image to show in step, and refreshes the
 * strip; deletePicHandler undoes this from the strip's delete button. send hands the fields and
 * picture bytes to the forum manager while sending_ holds off a second send, and its callbacks
 * reach the composer only through weak pointers.
 */
#include "forum/TamvoPostComposer.h"

#include "base/NotificationCenter.h"
#include "forum/TamvoPictureStrip.h"
#include "gfx/Image.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "services/TamvoCommon.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TopBarView.h"
#include "ui/WeakCalls.h"

TamvoPostComposer::~TamvoPostComposer() {
    // Drops whatever the notification center still holds for this object before the object goes
    // away.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoPostComposer::popOrDismiss() {
    auto* navigation = navigationController();
    // Pops only when this composer is the top of a stack with something beneath it; otherwise it
    // dismisses the navigation controller that was presented, and failing that, itself.
    if (navigation && navigation->viewControllers().size() > 1 &&
        navigation->topViewController().get() == this)
        navigation->popViewControllerAnimated(true);
    else if (navigation && navigation->presentingViewController())
        navigation->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void TamvoPostComposer::showAlert(const std::string& message) {
    auto alert = std::make_shared<kit::AlertView>(
        std::string("提示"), message, std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
    alert->show();
}

void TamvoPostComposer::makeStrip(const gfx::Rect& frame) {
    baskTable_ = std::make_shared<TamvoPictureStrip>(frame);
    auto self = std::static_pointer_cast<TamvoPostComposer>(shared_from_this());
    // The handler holds the composer weakly: the composer owns the strip and the strip owns the
    // handler, so a strong capture would keep both alive.
    baskTable_->setDeleteHandler([weak = std::weak_ptr<TamvoPostComposer>(self)](int slot) {
        if (auto composer = weak.lock()) composer->deletePicHandler(slot);
    });
}

void TamvoPostComposer::observeKeyboard() {
    auto self = std::static_pointer_cast<TamvoPostComposer>(shared_from_this());
    weak_calls::observe(self, kit::keyboardWillShowNotification, &TamvoPostComposer::keyboardChanged);
    weak_calls::observe(self, kit::keyboardWillHideNotification, &TamvoPostComposer::keyboardHidden);
}

void TamvoPostComposer::centreTitle(TopBarView& bar) {
    auto& title = bar.titleLable();
    title.setCenter({bar.bounds().midX(), title.center().y});
}

void TamvoPostComposer::addPictureButtons(kit::View& parent, gfx::Point origin) {
    auto self = std::static_pointer_cast<TamvoPostComposer>(shared_from_this());
    int index = 0;
    // The camera button sits at origin.x and the library button 36 + 12 = 48 points to its right.
    for (const auto& [tag, picture] :
         {std::pair{kCameraTag, kCameraPicture}, std::pair{kLibraryTag, kLibraryPicture}}) {
        auto button =
            std::make_shared<kit::Button>(gfx::Rect{origin.x + index++ * (kPictureButtonSide + 12), origin.y,
                                                    kPictureButtonSide, kPictureButtonSide});
        button->setImage(gfx::Image::named(picture));
        button->setTag(tag);
        button->addTarget(self, &TamvoPostComposer::picSelect, kit::ControlEventTouchUpInside);
        parent.addSubview(button);
    }
}

void TamvoPostComposer::keyboardChanged(const base::Notification& notification) {
    const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey);
    if (!end || !isViewLoaded()) return;
    keyboardWillShow(view()->convertRectFrom(*end, nullptr));
}

void TamvoPostComposer::keyboardHidden(const base::Notification&) {
    keyboardWillHide();
}

void TamvoPostComposer::picSelect(kit::Control& sender) {
    // Only one picture may be attached; a further pick is refused with an alert before any picker
    // opens.
    if (!picArray_.empty()) {
        showAlert(kOnePictureMessage);
        return;
    }
    const int tag = sender.tag();
    // Any tag other than the camera's 0 or the library's 1 opens nothing.
    if (tag != kCameraTag && tag != kLibraryTag) return;
    willPickPicture();
    auto self = std::static_pointer_cast<TamvoPostComposer>(shared_from_this());
    TamvoImagePicker::show(
        self, tag == kCameraTag ? TamvoImagePicker::Source::camera : TamvoImagePicker::Source::photoLibrary,
        weak_calls::call(self, &TamvoPostComposer::picturePicked), sender);
}

std::string TamvoPostComposer::pictureData(const std::shared_ptr<const gfx::Image>& picked) {
    if (!picked) return {};
    auto image = picked;
    const auto size = image->size();
    // A 2000 × 1500 picture goes out as 1000 × 750. A picture exactly 1280 wide is kept as is, as
    // is any picture whose scaling returns nothing.
    if (size.width > kHalvingWidth) {
        if (auto halved = TamvoCommon::scaleToSize(image, {size.width / 2, size.height / 2})) image = halved;
    }
    return image->jpegData(kJpegQuality);
}

void TamvoPostComposer::picturePicked(TamvoImagePicker& picker,
                                      const std::optional<TamvoPickedImage>& picked) {
    picker.close(true);
    // A pick that brings no picture, or a second one racing the first, attaches nothing.
    if (!picked || !picked->image || !picArray_.empty()) return;
    auto data = encodePicture(picked->image);
    // Decoding the encoded bytes makes the strip show the picture as it will be sent, and checks
    // that the bytes can be read.
    auto shown = gfx::Image::fromBytes(data);
    if (data.empty() || !shown) {
        // Dropped without a word, the member would think it attached.
        showAlert(kUnreadablePictureMessage);
        return;
    }
    // The two arrays stay in step index for index; deletePicHandler erases the same slot from
    // both.
    picDataArray_.push_back(std::move(data));
    picArray_.push_back(std::move(shown));
    baskTable_->reloadData(picArray_);
}

void TamvoPostComposer::deletePicHandler(int slot) {
    // A slot outside the attached pictures is ignored.
    if (slot < 0 || slot >= static_cast<int>(picArray_.size())) return;
    picDataArray_.erase(picDataArray_.begin() + slot);
    picArray_.erase(picArray_.begin() + slot);
    baskTable_->reloadData(picArray_);
}

bool TamvoPostComposer::send(Post post, const char* deed, const net::Params& fields,
                             std::function<void()> whenSaved) {
    // The spinner lets taps through: a second tap while the first is on its way is ignored.
    if (!sending_.begin(*view())) return false;
    // The callbacks hold only a weak pointer, so sent and sendFailed are skipped once the composer
    // is gone, while whenSaved still runs.
    std::weak_ptr<TamvoPostComposer> weak = std::static_pointer_cast<TamvoPostComposer>(shared_from_this());
    auto manager = TamvoForumManager::shareManager();
    ((*manager).*post)(
        fields, picDataArray_, sending_.whenDone([weak, whenSaved] {
            if (whenSaved) whenSaved();
            if (auto self = weak.lock()) self->sent();
        }),
        sending_.whenFailed(TamvoTapWait::send(deed), [weak](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->sendFailed();
        }));
    // True means the request was handed to the manager, not that it succeeded.
    return true;
}
