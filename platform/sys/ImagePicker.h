#pragma once
// The photo library and the camera. The library is the image files (.png,
// .jpg, .jpeg) of a pictures folder (the "PicturesFolder" setting, else
// "Pictures" in the documents folder); the camera has a picture only when one
// was handed in (tests, the sample setup). The chosen picture's bytes reach
// the completion later on the main queue; nullopt means cancelled.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sys {

struct PickedImage {
    std::string name;
    std::vector<std::uint8_t> data;
};

class ImagePicker {
  public:
    enum class Source { photoLibrary, camera };
    using Completion = std::function<void(const std::optional<PickedImage>&)>;

    static ImagePicker& shared();

    bool isSourceAvailable(Source source) const;
    std::filesystem::path picturesFolder() const;
    // Image files of the pictures folder, by name.
    std::vector<std::filesystem::path> libraryImages() const;

    // Library: the picture at `index` of libraryImages(); camera: the picture
    // handed in (taken once). Anything unavailable completes with nullopt.
    void pick(Source source, std::size_t index, Completion completion);
    void handInCameraImage(PickedImage image) { cameraImage_ = std::move(image); }
    // What the camera sees now (the picture handed in), without taking it.
    const PickedImage* cameraImage() const { return cameraImage_ ? &*cameraImage_ : nullptr; }

    void reset() { cameraImage_.reset(); }

  private:
    ImagePicker() = default;
    std::optional<PickedImage> cameraImage_;
};

}  // namespace sys
