/*
 * Off-screen drawing surface. The constructor turns a size in points and a scale into pixel
 * dimensions capped by side and by area, then creates a pixel surface and a Context that draws on
 * it in points. image() copies the current pixels into a new Image, pngData and writePng encode
 * them, and pixels and stride expose the memory after flushing Cairo. The context is destroyed
 * before the surface it draws on.
 */
#include "gfx/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "base/Log.h"
#include "gfx/Image.h"
#include "gfx/PixelMemory.h"

namespace gfx {

namespace {

// Cairo's own limit for an image surface side.
constexpr int kMaxPixels = 32767;
// 256 MB of pixels: far beyond any screen or snapshot.
constexpr int64_t kMaxArea = 64ll * 1024 * 1024;

int pixelsFor(double points, double scale) {
    // The 1e-9 slack stops rounding noise from adding a pixel: 100.5 points at scale 2 give 201,
    // while 10.3 give 21. Zero, negative and non-finite results become 1 pixel.
    const double pixels = std::ceil(points * scale - 1e-9);
    return std::clamp(std::isfinite(pixels) ? static_cast<int>(std::min(pixels, double(kMaxPixels))) : 1, 1,
                      kMaxPixels);
}

}  // namespace

Bitmap::Bitmap(Size size, double scale)
    : size_{std::max(0.0, size.width), std::max(0.0, size.height)}, scale_(scale > 0 ? scale : 1) {
    int width = pixelsFor(size_.width, scale_), height = pixelsFor(size_.height, scale_);
    // The product is taken in 64 bits; 32767 on both sides exceeds the area limit and falls back
    // to 1 by 1, while size_ keeps the requested size.
    if (static_cast<int64_t>(width) * height > kMaxArea) {
        // A runaway size must not take the machine's memory: draw into nothing instead.
        base::log("Bitmap of {} x {} points is too large to draw", size_.width, size_.height);
        width = height = 1;
    }
    surface_ = newPixelSurface(width, height);
    context_ = std::make_unique<Context>(surface_, scale_);
}

Bitmap::~Bitmap() {
    context_.reset();
    cairo_surface_destroy(surface_);
}

int Bitmap::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}

int Bitmap::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

std::shared_ptr<const Image> Bitmap::image() const {
    cairo_surface_t* copy = newPixelSurface(pixelWidth(), pixelHeight());
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface_, 0, 0);
    // SOURCE replaces the blank copy with the pixels, alpha included, instead of blending over it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = std::make_shared<const Image>(copy, scale_);
    cairo_surface_destroy(copy);
    return image;
}

std::string Bitmap::pngData() const {
    cairo_surface_flush(surface_);
    return pngBytes(surface_);
}

bool Bitmap::writePng(const std::filesystem::path& path) const {
    const std::string bytes = pngData();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // An empty encoding counts as a failure too; trunc replaces any existing file.
    if (bytes.empty() || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush()) {
        base::log("Cannot write PNG {}", path.string());
        return false;
    }
    return true;
}

const unsigned char* Bitmap::pixels() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int Bitmap::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

}  // namespace gfx
