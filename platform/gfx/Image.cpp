/*
 * Loads pictures from bytes, files and named resources into premultiplied cairo image surfaces,
 * and caches named pictures by name and scale. Large SVGs are kept as drawings and rasterised only
 * when their pixels are first asked for. Each Image also keeps a short most-recently-used list of
 * resampled copies, keyed by placement and pixel phase, and a list of stretchable twins keyed by
 * cap insets, both guarded by copiesMutex_. A twin made by keptCopiesOnly holds no pixels of its
 * own: it shares the source's copies and remakes its pixels through a callback only if surface()
 * is called. Two counters let callers notice when pixel weight or resampling work has changed.
 */
#include "gfx/Image.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "base/Folders.h"
#include "base/Log.h"
#include "base/MemoryWarning.h"
#include "gfx/ImageCache.h"
#include "gfx/PixelMemory.h"

namespace gfx {

namespace {

// Named pictures are mostly small; a few full-screen ones (the launch
// guide's, 12.6 MB each on a tablet) must not pile up.
constexpr std::size_t kNamedCacheBytes = 40u << 20;
// Point size of the grey crossed box that stands in for a named picture that cannot be loaded.
constexpr Size kPlaceholderSize{32, 32};

// Lets a unique_ptr drop a pixbuf reference instead of deleting it.
struct PixbufDeleter {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufDeleter>;

// All pixel surfaces this file creates go through newPixelSurface.
cairo_surface_t* newSurface(int width, int height) {
    return newPixelSurface(width, height);
}

// Cairo reports a failed surface through its status rather than a null pointer, so a new surface
// is checked here before its data is touched.
bool usable(cairo_surface_t* surface) {
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

// gdk-pixbuf keeps straight RGB(A) bytes; cairo wants premultiplied native-endian ARGB words.
cairo_surface_t* surfaceFromPixbuf(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    // Only 8-bit samples with at least 3 channels (4 with alpha) are converted; anything else
    // gives nullptr, which adopt turns into no image.
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < (alpha ? 4 : 3)) return nullptr;
    cairo_surface_t* surface = newSurface(width, height);
    if (!usable(surface)) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Flushing before writing the data directly, and marking it dirty afterwards, makes cairo
    // aware of the raw writes.
    cairo_surface_flush(surface);
    const guint8* source = gdk_pixbuf_read_pixels(pixbuf);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const guint8* in = source + static_cast<ptrdiff_t>(y) * rowstride;
        auto* out = reinterpret_cast<uint32_t*>(target + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, in += channels) {
            const uint32_t a = alpha ? in[3] : 255;
            // Rounded premultiplication: c = 200 at a = 128 gives (25600 + 127) / 255 = 100.
            const auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
            // Packs alpha, red, green and blue into one native-endian word, cairo's ARGB32 layout;
            // the pixbuf's first three bytes are red, green and blue.
            out[x] = a << 24 | premultiply(in[0]) << 16 | premultiply(in[1]) << 8 | premultiply(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Straight RGB(A) bytes; without alpha, transparent parts are laid on white (JPEG has none).
PixbufPtr pixbufFromSurface(cairo_surface_t* surface, bool keepAlpha) {
    // Flushes so that pending cairo drawing is in the data before it is read.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    // A failed allocation gives no pixbuf, and jpegData then returns empty bytes.
    PixbufPtr pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, keepAlpha, 8, width, height));
    if (!pixbuf) return nullptr;
    const int channels = keepAlpha ? 4 : 3, rowstride = gdk_pixbuf_get_rowstride(pixbuf.get());
    guint8* target = gdk_pixbuf_get_pixels(pixbuf.get());
    const unsigned char* source = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* in = reinterpret_cast<const uint32_t*>(source + static_cast<ptrdiff_t>(y) * stride);
        guint8* out = target + static_cast<ptrdiff_t>(y) * rowstride;
        for (int x = 0; x < width; ++x, out += channels) {
            const uint32_t a = in[x] >> 24;
            const uint32_t channel[3] = {in[x] >> 16 & 0xff, in[x] >> 8 & 0xff, in[x] & 0xff};
            // Unpremultiplying with rounding: channel 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199, and a fully transparent pixel becomes zero; on white the same pixel gives 100 +
            // 127 = 227.
            for (int c = 0; c < 3; ++c) {
                // Premultiplied on white is the colour plus the uncovered share of white.
                out[c] = keepAlpha ? (a ? std::min<uint32_t>(255, (channel[c] * 255 + a / 2) / a) : 0)
                                   : channel[c] + (255 - a);
            }
            // Alpha is written only when the pixbuf has an alpha channel.
            if (keepAlpha) out[3] = static_cast<guint8>(a);
        }
    }
    return pixbuf;
}

// Takes over a surface this file has just created; a null surface, from a failed conversion or
// rasterisation, gives no image.
std::shared_ptr<const Image> adopt(cairo_surface_t* surface, double scale) {
    if (!surface) return nullptr;
    auto image = std::make_shared<const Image>(surface, scale);
    cairo_surface_destroy(surface);  // the image holds its own reference
    return image;
}

// Bumped whenever a picture's pixel cost may have changed (pixels made, copies kept or dropped),
// and read through pictureWeightChanges.
std::atomic<std::uint64_t> weightChanges{0};

void noteWeightChange() {
    weightChanges.fetch_add(1, std::memory_order_relaxed);
}

// Enough for a picture shown at a few sizes at once (a button's background
// along a bar, a thumbnail and its enlarged view) without resampling each
// frame; a picture drawn at ever new sizes (an animation) keeps only these.
constexpr std::size_t kKeptCopies = 6;
// Copies of one size kept for different parts of a pixel.
constexpr std::ptrdiff_t kPhasesKept = 2;

// Pictures whose pixels would take this much are kept as their drawing.
constexpr std::size_t kDrawingFrom = 1u << 20;

// Pixels needed to cover `points` at `scale`, rounded up and never fewer than one: 10.2 points at
// scale 2 gives ceil(20.4) = 21.
int drawingPixels(double points, double scale) {
    return std::max(1, static_cast<int>(std::ceil(points * scale)));
}

}  // namespace

// A parsed SVG and the size it was drawn for, in points.
struct SvgDrawing {
    // Takes over the caller's handle reference, which the destructor releases; that is why copying
    // is deleted.
    SvgDrawing(RsvgHandle* handle, double width, double height, std::size_t sourceBytes)
        : handle(handle), width(width), height(height), sourceBytes(sourceBytes) {}
    ~SvgDrawing() { g_object_unref(handle); }
    SvgDrawing(const SvgDrawing&) = delete;
    SvgDrawing& operator=(const SvgDrawing&) = delete;

    // Draws the document over (0, 0, width, height) of `cr`'s user space.
    bool draw(cairo_t* cr) const {
        // The viewport is in cr's user units, so any scale already set on cr decides the pixel
        // size.
        const RsvgRectangle viewport{0, 0, width, height};
        GError* error = nullptr;
        const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
        // A drawing is drawn every frame it shows: its failure is told once.
        if (!drawn && !failureTold.exchange(true))
            base::log("SVG could not be drawn: {}", error ? error->message : "?");
        g_clear_error(&error);
        return drawn;
    }

    // The pixels at `scale`; nullptr when they cannot be made.
    cairo_surface_t* rasterise(double scale) const {
        // Rounding up leaves a fractional last row or column only partly covered by the drawing.
        cairo_surface_t* surface = newSurface(drawingPixels(width, scale), drawingPixels(height, scale));
        cairo_t* cr = cairo_create(surface);
        // Scaling the context makes the drawing's viewport in points land on pixels.
        cairo_scale(cr, scale, scale);
        const bool drawn = draw(cr);
        cairo_destroy(cr);
        // A failed draw or a surface in an error state is destroyed here, so callers only ever see
        // nullptr.
        if (!drawn || !usable(surface)) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        return surface;
    }

    RsvgHandle* handle;
    double width, height;
    std::size_t sourceBytes;
    // Mutable and atomic, so the const draw can record that the failure was told, even when
    // threads draw at once.
    mutable std::atomic<bool> failureTold{false};
};

// The size is the rounded-up pixel size turned back into points, matching what rasterise will
// make: 10.2 points at scale 2 becomes 21 / 2 = 10.5 points.
std::shared_ptr<const Image> keepDrawing(std::shared_ptr<const SvgDrawing> drawing, double scale) {
    const Size size{drawingPixels(drawing->width, scale) / scale,
                    drawingPixels(drawing->height, scale) / scale};
    return std::shared_ptr<const Image>(new Image(std::move(drawing), size, scale));
}

namespace {

// Parse failures are logged and give no image.
std::shared_ptr<const Image> renderSvg(std::string_view bytes, double scale) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!handle) {
        base::log("Unreadable SVG: {}", error ? error->message : "?");
        g_clear_error(&error);
        return nullptr;
    }
    double width = 0, height = 0;
    // The document's intrinsic size in pixels is used as its size in points when it can be found.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        // Only a view box: take its size as points.
        gboolean hasWidth, hasHeight, hasViewBox;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (hasViewBox) width = viewBox.width, height = viewBox.height;
    }
    // Refuses sizes that are zero, negative or over 4096 points a side; the negated comparisons
    // also refuse NaN.
    if (!(width > 0) || !(height > 0) || width > 4096 || height > 4096) {
        g_object_unref(handle);
        return nullptr;
    }
    auto drawing = std::make_shared<const SvgDrawing>(handle, width, height, bytes.size());
    // Bytes the pixels would take: a 300 by 300 point drawing at scale 2 needs 4 × 600 × 600 =
    // 1,440,000 bytes, which is over kDrawingFrom (1,048,576), so it is kept as a drawing.
    const std::size_t pixelBytes =
        4u * std::size_t(drawingPixels(width, scale)) * std::size_t(drawingPixels(height, scale));
    if (pixelBytes >= kDrawingFrom) return keepDrawing(std::move(drawing), scale);
    return adopt(drawing->rasterise(scale), scale);
}

// Returns the whole file as bytes; a file that cannot be opened gives nullopt.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::shared_ptr<const Image> loadNamed(std::string_view name, double scale) {
    const std::filesystem::path folder = base::resourcesDir() / "images";
    // Names are plain file names: one with a folder part is no image of ours.
    if (base::safeChild(folder, std::string(name)).empty()) return nullptr;
    const std::filesystem::path requested{std::string(name)};
    std::string extension = requested.extension().string();
    std::string stem = requested.stem().string();
    if (extension.empty()) extension = ".png";
    if (stem.size() > 3 && stem.ends_with("@2x")) stem.resize(stem.size() - 3);

    std::vector<std::pair<std::string, double>> candidates;
    if (extension != ".svg") {
        if (scale >= 2) candidates.emplace_back(stem + "@2x" + extension, 2);
        candidates.emplace_back(stem + extension, 1);
        if (scale < 2) candidates.emplace_back(stem + "@2x" + extension, 2);
    }
    candidates.emplace_back(stem + ".svg", scale);

    for (const auto& [file, fileScale] : candidates) {
        const std::filesystem::path path = base::safeChild(folder, file);
        std::error_code error;
        // Missing files and entries that are not regular files are skipped, and a file that exists
        // but fails to decode falls through to the next candidate.
        if (path.empty() || !std::filesystem::is_regular_file(path, error)) continue;
        if (auto image = Image::fromFile(path, fileScale)) return image;
    }
    return nullptr;
}

}  // namespace

// Takes its own reference to the surface; a non-positive scale is treated as 1, and the point size
// is the pixel size divided by the scale.
Image::Image(cairo_surface_t* surface, double scale)
    : surface_(cairo_surface_reference(surface)),
      scale_(scale > 0 ? scale : 1),
      pixelWidth_(cairo_image_surface_get_width(surface_)),
      pixelHeight_(cairo_image_surface_get_height(surface_)) {
    size_ = {pixelWidth_ / scale_, pixelHeight_ / scale_};
}

// A drawing-backed image with no pixels until surface() is called; its pixel dimensions round up
// exactly as rasterise does.
Image::Image(std::shared_ptr<const SvgDrawing> drawing, Size size, double scale)
    : drawing_(std::move(drawing)),
      scale_(scale),
      size_(size),
      pixelWidth_(drawingPixels(drawing_->width, scale)),
      pixelHeight_(drawingPixels(drawing_->height, scale)) {}

// Copies the source's list of kept copies under the source's lock; the twin has no surface until
// surface() remakes one.
Image::Image(TwinOf, const Image& source, PixelSource remake)
    : remake_(std::move(remake)),
      scale_(source.scale_),
      size_(source.size_),
      pixelWidth_(source.pixelWidth_),
      pixelHeight_(source.pixelHeight_) {
    std::lock_guard lock(source.copiesMutex_);
    copies_ = source.copies_;  // the copies' pixels are shared, not duplicated
}

// A drawing or twin that never made its pixels has no surface to release.
Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

// call_once makes the pixels only once, and concurrent callers wait for that one rasterisation; a
// plain image skips this and returns the surface it was built with.
cairo_surface_t* Image::surface() const {
    if (drawing_ || remake_) {
        std::call_once(rasterised_, [this] {
            surface_ = drawing_ ? drawing_->rasterise(scale_) : remadePixels();
            // Pixels that cannot be made read as clear rather than as nothing.
            if (!surface_) surface_ = newSurface(pixelWidth(), pixelHeight());
            noteWeightChange();
        });
    }
    return surface_;
}

// The callback's image is used only if its pixel size matches, and a new reference is taken
// because that image may be released as soon as this returns.
cairo_surface_t* Image::remadePixels() const {
    if (const auto again = remake_();
        again && again->pixelWidth() == pixelWidth_ && again->pixelHeight() == pixelHeight_)
        return cairo_surface_reference(again->surface());
    // The source is gone or is another picture now: what was shown, stretched back.
    std::shared_ptr<const Image> largest;
    {
        std::lock_guard lock(copiesMutex_);
        for (const auto& copy : copies_) {
            if (!largest || copy.image->pixelWidth() * copy.image->pixelHeight() >
                                largest->pixelWidth() * largest->pixelHeight())
                largest = copy.image;
        }
    }
    cairo_surface_t* surface = newSurface(pixelWidth_, pixelHeight_);
    if (!largest || !usable(surface)) return surface;
    countPictureScaling();
    cairo_t* cr = cairo_create(surface);
    // The factors map the copy onto the full size: a 200-pixel-wide copy of a 400-pixel picture is
    // drawn at factor 2.
    cairo_scale(cr, double(pixelWidth_) / largest->pixelWidth(),
                double(pixelHeight_) / largest->pixelHeight());
    cairo_set_source_surface(cr, largest->surface(), 0, 0);
    // Pad extension repeats the edge pixels, so the edges do not blend with transparency outside
    // the copy.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

// Only a pixel image with no cap insets, a remake callback and at least one kept copy can have
// such a twin; any other case gives nullptr.
std::shared_ptr<const Image> Image::keptCopiesOnly(PixelSource remake) const {
    if (drawing_ || capInsets_ || !remake || keptCopyCount() == 0) return nullptr;
    return std::shared_ptr<const Image>(new Image(TwinOf{}, *this, std::move(remake)));
}

// True for a twin until surface() has remade its pixels.
bool Image::keepsOnlyCopies() const {
    return remake_ && !surface_;
}

// Draws the vector drawing directly; a pixel image, an empty rect or a zero alpha draws nothing
// here.
void Image::drawInto(cairo_t* cr, const Rect& rect, double alpha) const {
    if (rect.width() <= 0 || rect.height() <= 0 || alpha <= 0 || !drawing_) return;
    cairo_save(cr);
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cr);
    // With alpha under 1 the drawing goes into a group that is painted once with that alpha, so
    // overlapping parts of the drawing do not build up.
    if (alpha < 1) cairo_push_group(cr);
    cairo_save(cr);
    cairo_translate(cr, rect.minX(), rect.minY());
    // Stretched as its pixels would be.
    cairo_scale(cr, rect.width() / size_.width, rect.height() / size_.height);
    drawing_->draw(cr);
    cairo_restore(cr);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

std::uint64_t pictureWeightChanges() {
    return weightChanges.load(std::memory_order_relaxed);
}

// Surface bytes are counted as stride times pixel height, and the stride may exceed 4 × width.
std::size_t Image::byteCost() const {
    std::size_t bytes;
    // A drawing weighs about its source until its pixels are asked for; a
    // twin of kept copies weighs only them.
    if (!surface_)
        bytes = drawing_ ? drawing_->sourceBytes : 0;
    else
        bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)) *
                static_cast<std::size_t>(pixelHeight());
    return bytes + keptCopiesBytes();
}

// Counts each kept copy's full cost, then recurses into the stretchable twins, each of which locks
// its own mutex.
std::size_t Image::keptCopiesBytes() const {
    std::size_t bytes = 0;
    std::lock_guard lock(copiesMutex_);
    for (const auto& copy : copies_) bytes += copy.image->byteCost();
    // A stretchable twin shares these pixels; only its copies are its own.
    for (const auto& twin : stretchables_) bytes += twin->keptCopiesBytes();
    return bytes;
}

// Computed once, making the pixels first if needed; a surface without data counts as not opaque,
// and the scan stops at the first pixel whose alpha is not 255.
bool Image::isOpaque() const {
    std::call_once(opacityFound_, [this] {
        cairo_surface_t* pixels = surface();
        cairo_surface_flush(pixels);
        const int width = pixelWidth(), height = pixelHeight(),
                  stride = cairo_image_surface_get_stride(pixels);
        const unsigned char* data = cairo_image_surface_get_data(pixels);
        opaque_ = data != nullptr;
        for (int y = 0; opaque_ && y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                if (row[x] >> 24 != 0xff) {
                    opaque_ = false;
                    break;
                }
            }
        }
    });
    return opaque_;
}

// Two placements ask for the same copy when width, height and both scales agree within 1e-6;
// keptCopy compares the phase separately.
bool Image::Placement::sameCopy(const Placement& other) const {
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    return near(width, other.width) && near(height, other.height) && near(scaleX, other.scaleX) &&
           near(scaleY, other.scaleY);
}

// Looks for a copy with the same size, scale and phase, and moves a hit to the front, so the list
// stays ordered from most to least recently used.
std::shared_ptr<const Image> Image::keptCopy(const Placement& placement,
                                             const std::function<std::shared_ptr<const Image>()>& make,
                                             Placement* madeAt) const {
    const auto samePhase = [&](const KeptCopy& copy) {
        return std::abs(copy.placement.phaseX - placement.phaseX) < 1e-6 &&
               std::abs(copy.placement.phaseY - placement.phaseY) < 1e-6;
    };
    {
        std::lock_guard lock(copiesMutex_);
        auto found = std::ranges::find_if(copies_, [&](const KeptCopy& copy) {
            return copy.placement.sameCopy(placement) && samePhase(copy);
        });
        // Two views at the same size on different parts of a pixel (tabs
        // side by side) get a copy each; a third phase (a list coming to
        // rest part of a pixel on) shifts the copy used last. A twin of kept
        // copies shifts the one it has rather than make its pixels again.
        if (found == copies_.end() &&
            (keepsOnlyCopies() || std::ranges::count_if(copies_, [&](const KeptCopy& copy) {
                                      return copy.placement.sameCopy(placement);
                                  }) >= kPhasesKept))
            found = std::ranges::find_if(
                copies_, [&](const KeptCopy& copy) { return copy.placement.sameCopy(placement); });
        if (found != copies_.end()) {
            // std::rotate moves the found copy to the front and shifts the copies before it back
            // by one.
            std::rotate(copies_.begin(), found, found + 1);
            if (madeAt) *madeAt = copies_.front().placement;
            return copies_.front().image;
        }
    }
    // Made outside the lock: a second thread asking for the same copy at the
    // same moment makes one too, and the later one is kept.
    auto copy = make();
    // A failed make keeps nothing and returns nullptr, leaving the list as it was.
    if (!copy) return nullptr;
    {
        std::lock_guard lock(copiesMutex_);
        // A copy for the same placement and phase that another thread made in the meantime is
        // replaced.
        std::erase_if(copies_, [&](const KeptCopy& kept) {
            return kept.placement.sameCopy(placement) && samePhase(kept);
        });
        copies_.insert(copies_.begin(), {placement, copy});
        // Trimming from the back drops the least recently used copies beyond kKeptCopies.
        if (copies_.size() > kKeptCopies) copies_.resize(kKeptCopies);
    }
    noteWeightChange();
    if (madeAt) *madeAt = placement;
    return copy;
}

std::size_t Image::keptCopyCount() const {
    std::lock_guard lock(copiesMutex_);
    return copies_.size();
}

// Ignores the phase: any copy at this size and scale counts.
bool Image::keepsCopyFor(const Placement& placement) const {
    std::lock_guard lock(copiesMutex_);
    return std::ranges::any_of(copies_,
                               [&](const KeptCopy& copy) { return copy.placement.sameCopy(placement); });
}

// The copies are swapped out under the lock and released after it, so freeing their pixels does
// not hold the mutex.
void Image::dropKeptCopies() const {
    std::vector<KeptCopy> dropped;
    {
        std::lock_guard lock(copiesMutex_);
        dropped.swap(copies_);
    }
    if (!dropped.empty()) noteWeightChange();
}

// Out-of-range coordinates and fully transparent pixels read as clear; any other stored
// premultiplied word is divided back by its alpha and capped at 1.
Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    cairo_surface_t* pixels = surface();
    cairo_surface_flush(pixels);
    const unsigned char* row = cairo_image_surface_get_data(pixels) +
                               static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(pixels);
    const uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
    const double a = (word >> 24) / 255.0;
    if (a == 0) return Color::clear();
    // For example, red 64 at alpha 128 reads as 64 / 255 / 0.502, about 0.5.
    const auto straight = [a](uint32_t c) { return std::min(1.0, c / 255.0 / a); };
    return Color::rgb(straight(word >> 16 & 0xff), straight(word >> 8 & 0xff), straight(word & 0xff), a);
}

namespace {

// A function-local static, so it exists before the first call that uses it.
Image::MissingImageObserver& missingImageObserver() {
    static Image::MissingImageObserver observer;
    return observer;
}

}  // namespace

// Replaces any earlier observer; the observer hears a name each time a named lookup fails to load
// or returns a cached placeholder.
void Image::setMissingImageObserver(MissingImageObserver observer) {
    missingImageObserver() = std::move(observer);
}

// Made on first use with a 40 MiB budget and registered once to be emptied on a memory warning.
ImageCache& Image::namedCache() {
    static ImageCache& cache = []() -> ImageCache& {
        static ImageCache shared(kNamedCacheBytes);
        base::addMemoryWarningHandler(&shared, [] { shared.clear(); });
        return shared;
    }();
    return cache;
}

std::shared_ptr<const Image> Image::named(std::string_view name, double scale) {
    // Named pictures exist only at scales 1 and 2: 3 maps to 2 and 1.5 to 1, and the key carries
    // the result, as in "icon@2".
    scale = scale >= 2 ? 2 : 1;
    const std::string key = std::string(name) + (scale >= 2 ? "@2" : "@1");
    if (auto cached = namedCache().find(key)) {
        // A cached placeholder still tells the observer, so it hears every lookup of a missing
        // name, not only the first.
        if (cached->isPlaceholder() && missingImageObserver()) missingImageObserver()(name);
        return cached;
    }

    std::shared_ptr<const Image> image = loadNamed(name, scale);
    if (!image) {
        if (missingImageObserver()) missingImageObserver()(name);
        // The log line is written once per name, while the observer hears every miss.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second) base::log("Missing image \"{}\"", name);
        // The placeholder is cached under the key too, so the files are not searched again until
        // the cache is cleared.
        image = makePlaceholder(scale);
    }
    namedCache().insert(key, image);
    return image;
}

// Empty input and bytes the loader cannot decode give nullptr.
std::shared_ptr<const Image> Image::fromBytes(std::string_view bytes, double scale) {
    if (bytes.empty()) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GError* error = nullptr;
    bool ok =
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
    // Always close: a loader left open complains when it is freed.
    ok = gdk_pixbuf_loader_close(loader, ok ? &error : nullptr) && ok;
    g_clear_error(&error);
    std::shared_ptr<const Image> image;
    if (GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr) {
        // Camera pictures carry their orientation beside the pixels.
        PixbufPtr upright(gdk_pixbuf_apply_embedded_orientation(pixbuf));
        // When no re-oriented pixbuf is made, the loader's own pixbuf is used; the loader owns it,
        // so it is released together with the loader.
        image = adopt(surfaceFromPixbuf(upright ? upright.get() : pixbuf), scale);
    }
    g_object_unref(loader);
    return image;
}

// SVG is chosen by the .svg extension alone; every other file goes to the pixbuf loader.
std::shared_ptr<const Image> Image::fromFile(const std::filesystem::path& path, double scale) {
    const auto bytes = readFile(path);
    if (!bytes) return nullptr;
    if (path.extension() == ".svg") return renderSvg(*bytes, scale);
    return fromBytes(*bytes, scale);
}

void Image::purgeCache() {
    namedCache().clear();
}

// Target pixels are the point size times this image's scale, rounded; a size that is not positive
// or is over 16384 pixels a side gives nullptr, and resampling is counted only when the pixel size
// changes.
std::shared_ptr<const Image> Image::scaledTo(Size size) const {
    const int width = static_cast<int>(std::lround(size.width * scale_));
    const int height = static_cast<int>(std::lround(size.height * scale_));
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    if (width != pixelWidth() || height != pixelHeight()) countPictureScaling();
    cairo_surface_t* surface = newSurface(width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, double(width) / pixelWidth(), double(height) / pixelHeight());
    cairo_set_source_surface(cr, this->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return adopt(surface, scale_);
}

// Returns the twin already made for equal insets; otherwise it makes and remembers a new image
// that shares this one's pixels.
std::shared_ptr<const Image> Image::stretchable(const EdgeInsets& capInsets) const {
    {
        std::lock_guard lock(copiesMutex_);
        for (const auto& twin : stretchables_) {
            if (twin->capInsets_ == capInsets) return twin;
        }
    }
    // Slices are cut from pixels, so a drawing makes its pixels here.
    auto image = std::make_shared<Image>(surface(), scale_);
    image->capInsets_ = capInsets;
    image->placeholder_ = placeholder_;
    std::lock_guard lock(copiesMutex_);
    // A picture cut with ever new insets keeps only the last few.
    if (stretchables_.size() >= kKeptCopies) stretchables_.erase(stretchables_.begin());
    stretchables_.push_back(image);
    return image;
}

// Quality is clamped to 0 to 1 and turned into a percent of at least 1: 0.855 becomes 86, and 0
// becomes 1; failures are logged and give empty bytes.
std::string Image::jpegData(double quality) const {
    PixbufPtr pixbuf = pixbufFromSurface(surface(), false);
    if (!pixbuf) return {};
    const int percent =
        std::clamp(static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), 1, 100);
    const std::string percentText = std::to_string(percent);
    gchar* buffer = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    std::string bytes;
    if (gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &length, "jpeg", &error, "quality",
                                  percentText.c_str(), nullptr)) {
        bytes.assign(buffer, length);
    } else {
        base::log("JPEG encoding failed: {}", error ? error->message : "?");
    }
    g_free(buffer);
    g_clear_error(&error);
    return bytes;
}

// PNG keeps alpha, and the bytes come from cairo's PNG writer.
std::string Image::pngData() const {
    return pngBytes(surface());
}

// A light grey square with a darker border and both diagonals, drawn in points so that it is 32
// points at either scale.
std::shared_ptr<const Image> Image::makePlaceholder(double scale) {
    const int width = static_cast<int>(kPlaceholderSize.width * scale);
    const int height = static_cast<int>(kPlaceholderSize.height * scale);
    cairo_surface_t* surface = newSurface(width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1);
    // The 0.5 inset centres the 1-point border line on the outermost point, so the line stays
    // inside the edge.
    cairo_rectangle(cr, 0.5, 0.5, kPlaceholderSize.width - 1, kPlaceholderSize.height - 1);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, kPlaceholderSize.width, kPlaceholderSize.height);
    cairo_move_to(cr, kPlaceholderSize.width, 0);
    cairo_line_to(cr, 0, kPlaceholderSize.height);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Unlike adopt, this wraps the surface directly so that the placeholder flag can be set on the
    // image.
    auto image = std::make_shared<Image>(surface, scale);
    cairo_surface_destroy(surface);
    image->placeholder_ = true;
    return image;
}

namespace {
// Counts resamplings, including those in scaledTo and remadePixels, read through pictureScalings.
std::atomic<std::uint64_t> scalingsMade{0};
}  // namespace

std::uint64_t pictureScalings() {
    return scalingsMade.load(std::memory_order_relaxed);
}

void countPictureScaling() {
    scalingsMade.fetch_add(1, std::memory_order_relaxed);
}

// Cairo writes the PNG in chunks through the callback, which appends them to one string; any
// failure gives empty bytes.
std::string pngBytes(cairo_surface_t* surface) {
    std::string bytes;
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface, append, &bytes) != CAIRO_STATUS_SUCCESS) return {};
    return bytes;
}

}  // namespace gfx
