#pragma once
// An off-screen picture to draw into: a transparent ARGB32 surface of a size
// in points at a scale (2 by default, as the screens are drawn). Its context
// draws in points; the result becomes an Image (a view's snapshot) or a PNG.

#include <filesystem>
#include <memory>
#include <string>

#include "gfx/Context.h"
#include "gfx/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Image;

class Bitmap {
  public:
    explicit Bitmap(Size size, double scale = 2);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    Context& context() { return *context_; }

    // A copy of the pixels as they are now; drawing on goes on in the bitmap only.
    std::shared_ptr<const Image> image() const;
    std::string pngData() const;
    bool writePng(const std::filesystem::path& path) const;

    // For a host that shows the pixels: premultiplied native-endian ARGB words, row by row.
    const unsigned char* pixels() const;
    int stride() const;

  private:
    Size size_;
    double scale_;
    cairo_surface_t* surface_;
    std::unique_ptr<Context> context_;
};

}  // namespace gfx
