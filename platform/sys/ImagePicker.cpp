/*
 * Lists and reads pictures. The library is rescanned from the pictures folder on every call, and
 * the camera picture is held until it is picked. Every pick completes asynchronously on the main
 * queue, with nullopt when nothing was available.
 */
#include "sys/ImagePicker.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/Folders.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Settings.h"

namespace sys {

namespace fs = std::filesystem;

namespace {

bool isImageFile(const fs::path& path) {
    auto extension = path.extension().string();
    // Lower-cased first, so "A.JPG" counts.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

std::optional<PickedImage> readImage(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Reads the whole file; an empty file counts as nothing picked.
    PickedImage image{path.filename().string(), {std::istreambuf_iterator<char>(file), {}}};
    if (image.data.empty()) return std::nullopt;
    return image;
}

}  // namespace

ImagePicker& ImagePicker::shared() {
    static ImagePicker picker;
    return picker;
}

fs::path ImagePicker::picturesFolder() const {
    const auto folder = base::Settings::shared().string("PicturesFolder");
    return folder.empty() ? base::documentsDir() / "Pictures" : fs::path(folder);
}

std::vector<fs::path> ImagePicker::libraryImages() const {
    std::vector<fs::path> images;
    std::error_code error;
    // The error_code form turns a missing or unreadable folder into an empty library instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(picturesFolder(), error)) {
        if (entry.is_regular_file() && isImageFile(entry.path())) images.push_back(entry.path());
    }
    std::sort(images.begin(), images.end());
    return images;
}

bool ImagePicker::isSourceAvailable(Source source) const {
    return source == Source::camera ? cameraImage_.has_value() : !libraryImages().empty();
}

void ImagePicker::pick(Source source, std::size_t index, Completion completion) {
    std::optional<PickedImage> image;
    if (source == Source::camera) {
        // A moved-from optional still holds a value, so the reset is what makes the camera picture
        // taken only once.
        image = std::move(cameraImage_);
        cameraImage_.reset();
    } else {
        const auto images = libraryImages();
        // The list is rescanned here, so an index from an earlier list may now name another file
        // or none.
        if (index < images.size()) image = readImage(images[index]);
    }
    if (!image) base::log("image picker: nothing to pick");
    if (completion) base::mainQueue().async([completion, image = std::move(image)] { completion(image); });
}

}  // namespace sys
