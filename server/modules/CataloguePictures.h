#pragma once
// Draws the catalogue's pictures (goods cards, category icons, banners,
// posters) as PNG files with Cairo and Pango. Every picture is made here from
// its title and colour, so the sample data ships no picture files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace server {

struct PictureOrder {
    std::string fileName;  // flat name inside the pictures folder ("goods-12-1.png")
    int width = 300;
    int height = 300;
    std::uint32_t colour = 0x336699;  // background, 0xRRGGBB
    std::string title;                // drawn large, centred
    std::string subtitle;             // drawn small under the title (may be empty)
};

class CataloguePictures {
  public:
    explicit CataloguePictures(std::filesystem::path folder);

    // Writes every ordered picture into the folder. A fresh database wants a
    // few hundred pictures and the tests make many fresh databases, so each
    // picture is drawn once per process (on a few threads) and its PNG bytes
    // are kept for the next database. Returns false when one failed.
    bool drawAll(const std::vector<PictureOrder>& orders) const;

    const std::filesystem::path& folder() const { return folder_; }

    // A plain file name: letters, digits, '-', '_' and a ".png" ending.
    static bool isPlainName(const std::string& name);
    // The PNG bytes of one picture, or empty when it cannot be drawn.
    static std::string render(const PictureOrder& order);

  private:
    std::filesystem::path folder_;
};

}  // namespace server
