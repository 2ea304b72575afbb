#pragma once
// What the new-thread and reply composers share: one attached picture (from
// the camera, tag 0, or the photo library, tag 1; halved when wider than
// 1280, sent as a JPEG of quality 0.1, shown in the picture strip with a
// delete button), the send's wait (the spinner over the composer, whose
// 取消 stays live; a second 发表 or 确定 while one is on its way does
// nothing; a send left without an answer in time is never said to have
// failed: the manager looks for the post once the server answers, and the
// same post sent again is looked for first), the keyboard watch (the
// screen hears the keyboard's end frame) and the spinner gone on leaving.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ViewController.h"
#include "services/TamvoForumManager.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoTapWait.h"

namespace base {
struct Notification;
}
namespace gfx {
class Image;
}
namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoImagePicker;
class TopBarView;
class TamvoPictureStrip;
struct TamvoPickedImage;

// A thread or a reply goes out in the name of the member who wrote it: once
// that member logs out or another logs in, the composer closes.
class TamvoPostComposer : public kit::ViewController, public TamvoMemberInput {
  public:
    static constexpr int kCameraTag = 0;
    static constexpr int kLibraryTag = 1;
    static constexpr double kHalvingWidth = 1280;
    static constexpr double kJpegQuality = 0.1;
    static constexpr double kBottomBarHeight = 48;
    static constexpr double kPictureButtonSide = 36;
    static constexpr const char* kOnePictureMessage = "你已经选择了图片";
    static constexpr const char* kUnreadablePictureMessage = "图片无法读取，请换一张";
    static constexpr const char* kCameraPicture = "VYRK_iPhone_forumpost_camera_btn.png";
    static constexpr const char* kLibraryPicture = "VYRK_iPhone_forumpost_album_btn.png";
    static constexpr const char* kKeyboardPicture = "VYRK_iPhone_forumpost_keyboard_btn.png";

    ~TamvoPostComposer() override;

    bool holdsMemberPick() const override { return !picArray_.empty(); }

    // The picture buttons (tag 0 camera, tag 1 photo library).
    void picSelect(kit::Control& sender);
    // The delete button of the strip's slot `slot`.
    void deletePicHandler(int slot);

    // The attached picture as sent, and as shown.
    const std::vector<std::string>& picDataArray() const { return picDataArray_; }
    const std::vector<std::shared_ptr<const gfx::Image>>& picArray() const { return picArray_; }
    TamvoPictureStrip& pictureStrip() const { return *baskTable_; }
    bool isSending() const { return sending_.isWaiting(); }

    // The picture as it goes to the server: halved when wider than 1280, then JPEG.
    static std::string pictureData(const std::shared_ptr<const gfx::Image>& picked);

  protected:
    // Makes the strip and the keyboard watch; the idiom places the strip.
    void makeStrip(const gfx::Rect& frame);
    void observeKeyboard();
    // A camera and a library button with their pictures, at `origin`, side by side.
    void addPictureButtons(kit::View& parent, gfx::Point origin);
    // The bar's title in the bar's middle, as every bar's: its buttons leave it room.
    static void centreTitle(TopBarView& bar);

    // Sends through `post` (what it does called `deed` in the words) unless a
    // send is on its way; the spinner turns over the composer meanwhile.
    // `whenSaved` runs on success even after the composer closed.
    using Post = void (TamvoForumManager::*)(const net::Params&, const TamvoForumManager::Pictures&,
                                             TamvoForumManager::Done, TamvoForumManager::Failure);
    bool send(Post post, const char* deed, const net::Params& fields, std::function<void()> whenSaved = {});
    virtual void sent() = 0;
    virtual void sendFailed() {}

    // The picked picture as sent (pictureData); empty when it cannot be encoded.
    virtual std::string encodePicture(const std::shared_ptr<const gfx::Image>& picked) const {
        return pictureData(picked);
    }
    // Before the picker opens (the tablet ends editing).
    virtual void willPickPicture() {}
    // The keyboard's end frame in the root view's coordinates.
    virtual void keyboardWillShow(const gfx::Rect& keyboard) {}
    virtual void keyboardWillHide() {}

    // Closes the composer as it was shown.
    virtual void closeComposer() = 0;
    // Pops it when it was pushed onto a stack, else dismisses it.
    void popOrDismiss();
    // Shows a "提示" alert with "确定" alone.
    static void showAlert(const std::string& message);

  private:
    void picturePicked(TamvoImagePicker& picker, const std::optional<TamvoPickedImage>& picked);
    void keyboardChanged(const base::Notification& notification);
    void keyboardHidden(const base::Notification& notification);

    std::vector<std::string> picDataArray_;
    std::vector<std::shared_ptr<const gfx::Image>> picArray_;
    std::shared_ptr<TamvoPictureStrip> baskTable_;
    TamvoTapWait sending_;
};
