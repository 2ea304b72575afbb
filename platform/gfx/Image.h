#pragma once
// An immutable picture: premultiplied ARGB32 pixels, a size in points and a
// scale (1 or 2 pixels a point). Shared by pointer; nothing changes it after
// it is made, so views may hold the same image. named() and purgeCache()
// keep the shared cache: main thread only. Decoding, encoding and scaling
// touch nothing shared and may run on a worker (downloads, uploads).
//
// Named images come from base::resourcesDir()/images: for "X.png" the first
// of X@2x.png, X.png and X.svg (drawn at the requested scale). A missing name
// gives a grey placeholder with a cross and is logged once.
//
// An SVG whose pixels would take a megabyte or more (a full-screen page) is
// kept as its drawing: it is drawn from its vectors wherever it shows, and
// its pixels are made only when something asks for them (a probe, an
// encoding, a scaled copy). Nine full-screen pages cost kilobytes, and the
// first frame that shows one draws it straight into the frame.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace gfx {

class ImageCache;
struct SvgDrawing;

class Image {
  public:
    // Takes a reference to `surface` (an ARGB32 image surface).
    Image(cairo_surface_t* surface, double scale);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static std::shared_ptr<const Image> named(std::string_view name, double scale = 2);
    // PNG or JPEG (anything gdk-pixbuf reads); nullptr for bytes that are no picture.
    static std::shared_ptr<const Image> fromBytes(std::string_view bytes, double scale = 1);
    // A picture file, or one of our SVG files; nullptr when it cannot be read.
    static std::shared_ptr<const Image> fromFile(const std::filesystem::path& path, double scale = 1);
    // Forgets every cached named image (the resources moved). A memory
    // warning empties the cache too.
    static void purgeCache();
    // What named() keeps, the least recently used out past its byte cap.
    static ImageCache& namedCache();
    // Hears every named() request for a missing name, each time it is asked
    // (the log line comes once): test fixtures fail a screen that names a
    // picture we never drew. Main thread only; an empty function stops it.
    using MissingImageObserver = std::function<void(std::string_view name)>;
    static void setMissingImageObserver(MissingImageObserver observer);

    // Stands in for a named image that is missing.
    bool isPlaceholder() const { return placeholder_; }
    // Kept as its vectors (see above).
    bool isDrawing() const { return drawing_ != nullptr; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Colour of the pixel at (x, y) in pixels, not premultiplied; clear outside.
    Color pixel(int x, int y) const;

    // A new image of `size` points at the same scale, the picture stretched into it.
    std::shared_ptr<const Image> scaledTo(Size size) const;
    // The same pixels, drawn in nine slices: corners keep their size, edges and centre stretch.
    // Asked again with the same insets, the same picture comes back (so the
    // copies views keep of it are kept with this picture and weighed with it).
    std::shared_ptr<const Image> stretchable(const EdgeInsets& capInsets) const;
    const std::optional<EdgeInsets>& capInsets() const { return capInsets_; }

    // JPEG at quality 0..1 (alpha flattened onto white); empty on failure.
    std::string jpegData(double quality) const;
    std::string pngData() const;

    // The pixels; a drawing makes them on the first call.
    cairo_surface_t* surface() const;
    // A drawing's vectors stretched over `rect` (in `cr`'s units); pictures
    // of pixels are painted by gfx::Context and draw nothing here.
    void drawInto(cairo_t* cr, const Rect& rect, double alpha) const;
    // Every pixel fully covers what lies under it (looked at once).
    bool isOpaque() const;
    // What the picture holds in memory, its kept copies included, for
    // caches to weigh it.
    std::size_t byteCost() const;

    // Where a copy lands on a target: the pixels the rectangle covers
    // (fractions kept), how far its corner lies past a pixel's corner (0..1),
    // and the target's pixels a point (caps keep their size in points).
    struct Placement {
        double width, height;
        double phaseX, phaseY;
        double scaleX, scaleY;
        // The same copy serves: the same pixels and scale, whatever the phase.
        bool sameCopy(const Placement& other) const;
    };
    // The copy made for `placement` (by `make`, the first time a placement
    // of its size is asked for) and kept with the picture (the few sizes used
    // last), so a view that draws the picture every frame resamples it once.
    // `madeAt` hears the placement the copy was made for: views at the same
    // size get a copy for each of two phases; past that, a list scrolled by
    // part of a pixel shifts a copy rather than making another. Any
    // thread; gfx::Context::drawPicture is its user.
    std::shared_ptr<const Image> keptCopy(const Placement& placement,
                                          const std::function<std::shared_ptr<const Image>()>& make,
                                          Placement* madeAt = nullptr) const;
    std::size_t keptCopyCount() const;
    // A copy for placements of this one's size and scale is kept (at any phase).
    bool keepsCopyFor(const Placement& placement) const;
    // Lets go of the kept copies (they are made again when next drawn).
    void dropKeptCopies() const;

    // A twin of this picture that holds only its kept copies: the same size
    // and scale, drawn from those copies wherever they serve and weighing
    // only them. Its own pixels are made again, once, the first time
    // something needs them (a copy at another size, a probe, an encoding, a
    // slicing): by `remake`, which gives the picture again (read back from a
    // disk cache), or when that gives none or another size, from its largest
    // copy stretched back. nullptr for a picture with no copy kept, a
    // drawing or a sliced picture. A cache that must let go of a picture's
    // pixels keeps it this way as it was shown.
    using PixelSource = std::function<std::shared_ptr<const Image>()>;
    std::shared_ptr<const Image> keptCopiesOnly(PixelSource remake) const;
    // A twin of kept copies that has not made its own pixels (yet).
    bool keepsOnlyCopies() const;

  private:
    friend std::shared_ptr<const Image> keepDrawing(std::shared_ptr<const SvgDrawing> drawing, double scale);
    Image(std::shared_ptr<const SvgDrawing> drawing, Size size, double scale);
    struct TwinOf {};
    Image(TwinOf, const Image& source, PixelSource remake);
    static std::shared_ptr<const Image> makePlaceholder(double scale);
    // A twin's pixels: remade, or its largest copy stretched back.
    cairo_surface_t* remadePixels() const;

    mutable cairo_surface_t* surface_ = nullptr;
    mutable std::once_flag rasterised_;
    std::shared_ptr<const SvgDrawing> drawing_;
    PixelSource remake_;  // a twin of kept copies only
    double scale_;
    Size size_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    std::optional<EdgeInsets> capInsets_;
    bool placeholder_ = false;
    struct KeptCopy {
        Placement placement;
        std::shared_ptr<const Image> image;
    };
    mutable std::once_flag opacityFound_;
    mutable bool opaque_ = false;
    mutable std::mutex copiesMutex_;
    mutable std::vector<KeptCopy> copies_;  // most recently used first
    mutable std::vector<std::shared_ptr<const Image>> stretchables_;
    std::size_t keptCopiesBytes() const;
};

// Counts every change of what a picture weighs after it was made (pixels made
// for a drawing, a copy kept or dropped): a cache that weighed its pictures at
// an earlier count weighs them again. Any thread.
std::uint64_t pictureWeightChanges();

// How many times, process-wide, a picture was resampled to a pixel size other
// than its own: drawn so into a frame, or made into a scaled copy. A list
// that keeps its pictures' copies adds none while it scrolls. Any thread.
std::uint64_t pictureScalings();
void countPictureScaling();

// The surface's pixels as a PNG file's bytes; empty when encoding fails.
std::string pngBytes(cairo_surface_t* surface);

}  // namespace gfx
