#pragma once
// The photo picker over sys::ImagePicker. The photo library shows the
// pictures of the pictures folder as square thumbnails under "相册" with
// "取消"; the camera shows the picture handed to it with "取消" and a
// shutter. On the phone it is presented full screen (cover vertical), on the
// tablet it shows in a popover.
//
//   TamvoImagePicker::show(screen, TamvoImagePicker::Source::camera,
//       [](TamvoImagePicker& picker, const std::optional<TamvoPickedImage>& picked) { ... });
//
// The completion hears the chosen picture, or nullopt when the person
// cancelled (also by a tap outside the popover); see TamvoPickerController
// for who closes the picker.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Image.h"
#include "sys/ImagePicker.h"
#include "ui/TamvoPickerController.h"

struct TamvoPickedImage {
    std::string name;
    std::string bytes;  // the file as it is (PNG or JPEG)
    std::shared_ptr<const gfx::Image> image;
};

class TamvoImagePicker : public TamvoPickerController {
  public:
    using Source = sys::ImagePicker::Source;
    using Completion =
        std::function<void(TamvoImagePicker& picker, const std::optional<TamvoPickedImage>& picked)>;

    static constexpr double kThumbnailSide = 75;
    static constexpr double kThumbnailGap = 4;
    // Tags of the library's thumbnail buttons (plus the picture's index) and of the camera's shutter.
    static constexpr int kFirstThumbnailTag = 1000;
    static constexpr int kShutterTag = 999;

    // Whether the device offers the source now (the camera only while a picture was handed in).
    static bool isSourceAvailable(Source source);

    // Opens the picker for `owner`: presented on the phone, on the tablet in
    // a popover from `anchor` of the owner's view (its middle when empty).
    // A source the device does not offer opens nothing: an alert says so and
    // the result is null.
    static std::shared_ptr<TamvoImagePicker> show(const std::shared_ptr<kit::ViewController>& owner,
                                                  Source source, Completion completion, gfx::Rect anchor = {},
                                                  unsigned arrowDirections = kit::PopoverArrowDirectionAny);
    // As above, the tablet's popover pointing at `opener`, the control the
    // person tapped for it (on whichever side the card fits).
    static std::shared_ptr<TamvoImagePicker> show(const std::shared_ptr<kit::ViewController>& owner,
                                                  Source source, Completion completion, kit::View& opener);

    Source source() const { return source_; }

    // Takes the library picture at `index`, or the camera's picture; what
    // cannot be read as a picture is refused with an alert and the picker stays.
    void choose(std::size_t index);

  private:
    struct Passkey {};
    // The picker, or null (with an alert) for a source the device does not offer.
    static std::shared_ptr<TamvoImagePicker> make(const std::shared_ptr<kit::ViewController>& owner,
                                                  Source source, Completion completion);

  public:
    TamvoImagePicker(Passkey, std::shared_ptr<kit::ViewController> page, std::weak_ptr<void> owner,
                     Source source, Completion completion);

  private:
    void cancelled() override;
    void chosen(const std::optional<sys::PickedImage>& file);

    Source source_;
    Completion completion_;
    bool choosing_ = false;  // a picture is on its way from the source
};
