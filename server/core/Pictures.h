#pragma once
// Picture files of the server, all inside the data folder: uploads under
// DIR/uploads with generated names, seed pictures drawn under DIR/pictures.
// Paths handed to clients are relative ("uploads/…png"); both the shop's
// image base ("/qelmart/") and the host root serve them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace server {

class Pictures {
  public:
    explicit Pictures(std::filesystem::path dataDir);

    // Stores an uploaded picture (PNG, JPEG or GIF, told by its content,
    // never by the client's file name); returns its relative path.
    // Throws ApiError (400) for an empty or unknown file.
    std::string saveUpload(std::string_view bytes);

    // Draws a coloured box with a centred label (UTF-8) as PNG under
    // pictures/<name>.png; `name` is chosen by the server ([a-z0-9_/-]).
    // Returns the relative path.
    std::string drawPicture(const std::string& name, const std::string& label, std::uint32_t rgb,
                            int width = 400, int height = 400);

    // Absolute file of a relative path, or empty when it would leave the data folder.
    std::filesystem::path fileFor(std::string_view relativePath) const;

    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path uploadsDir() const { return dataDir_ / "uploads"; }
    std::filesystem::path picturesDir() const { return dataDir_ / "pictures"; }

  private:
    std::filesystem::path dataDir_;
};

}  // namespace server
