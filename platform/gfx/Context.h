#pragma once
// Drawing in points over Cairo: transforms, clipping, shapes, images, text,
// shadows and see-through layers. One context draws into one target (a
// Bitmap or a host's surface) on the main thread.
//
// A shadow, once set, falls under every shape, image and text drawn after it
// (and under a layer as a whole) until it is cleared; save()/restore() keep
// it with the rest of the state.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Path.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Image;
class TextLayout;

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    std::vector<double> dash = {};  // on, off, on, ... lengths in points; empty draws solid
    double dashPhase = 0;
};

struct Shadow {
    Color color = Color::black().withAlpha(1.0 / 3);
    Size offset{0, 3};
    double blur = 3;  // points
};

class Context {
  public:
    // Draws into `target` (an image surface), `scale` pixels a point.
    Context(cairo_surface_t* target, double scale);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void save();
    void restore();

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& transform);
    // Points of the current space to pixels of the target.
    AffineTransform transform() const;

    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, double radius);
    void clipToPath(const Path& path);
    // Lets drawing land only outside `hole` (within the clip as it was).
    void clipOutRect(const Rect& hole);
    // What the clip still lets through, in the current space.
    Rect clipBounds() const;

    void fillRect(const Rect& rect, const Color& color);
    void strokeRect(const Rect& rect, const Color& color, const StrokeStyle& style = {});
    void fillRoundedRect(const Rect& rect, double radius, const Color& color);
    void strokeRoundedRect(const Rect& rect, double radius, const Color& color,
                           const StrokeStyle& style = {});
    void fillEllipse(const Rect& rect, const Color& color);
    void strokeEllipse(const Rect& rect, const Color& color, const StrokeStyle& style = {});
    void strokeLine(Point from, Point to, const Color& color, const StrokeStyle& style = {});
    void fillPath(const Path& path, const Color& color);
    void strokePath(const Path& path, const Color& color, const StrokeStyle& style = {});
    // Makes the area transparent again.
    void clearRect(const Rect& rect);

    // The whole image stretched into `rect`; a stretchable image draws its nine slices.
    void drawImage(const Image& image, const Rect& rect, double alpha = 1);
    // The same pixels as drawImage, for a view that draws the picture every
    // frame: where `rect` covers another pixel size than the picture's own,
    // the picture is resampled once into a copy of the target's pixels that
    // the picture keeps (Image::keptCopy), and each frame only copies it.
    // Pictures kept as vectors, and places under a turn, draw as drawImage.
    void drawPicture(const Image& image, const Rect& rect, double alpha = 1);
    // drawPicture would draw `rect` now from a copy the picture already
    // keeps, making nothing and needing none of the picture's own pixels.
    bool drawsFromKeptCopy(const Image& image, const Rect& rect) const;
    // Lines shown by the layout, its top-left corner at `origin`.
    void drawText(const TextLayout& layout, Point origin, const Color& color);

    void setShadow(std::optional<Shadow> shadow);
    const std::optional<Shadow>& shadow() const { return shadow_; }

    // Everything drawn until endLayer() is composited at once with `alpha`
    // (and the shadow set when the layer began). `bounds`, when the caller
    // knows them, clip the layer's content and keep its shadow work small.
    void beginLayer(double alpha, std::optional<Rect> bounds = std::nullopt);
    void endLayer();

    // For drawing this class does not cover.
    cairo_t* cairo() const { return cr_; }

  private:
    using Draw = std::function<void(cairo_t*)>;
    // Draws with the shadow, if any, under it; `userBounds` holds all that `draw` covers.
    void render(const Rect& userBounds, const Draw& draw);
    void drawShadow(const Shadow& shadow, const Rect& userBounds, const Draw& draw, double alpha);

    cairo_t* cr_;
    std::optional<Shadow> shadow_;
    std::vector<std::optional<Shadow>> savedShadows_;
    struct Layer {
        double alpha;
        std::optional<Shadow> shadow;
        std::optional<Rect> bounds;
        size_t saveDepth;  // saves made before the layer began
    };
    std::vector<Layer> layers_;
};

}  // namespace gfx
