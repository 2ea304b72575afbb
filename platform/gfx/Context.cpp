/*
 * Draws shapes, images and text onto a Cairo target, with user space scaled so that callers work
 * in points. Path fills and strokes, drawImage, drawPicture and drawText hand a drawing callback
 * to render. When a shadow is set, render first runs that callback into an A8 mask, blurs and
 * offsets it, and paints the shadow colour through it. save and restore keep a stack of shadows in
 * step with Cairo's state, and each layer records the save depth it began at, so restores cannot
 * cross it and endLayer can unwind to it. drawPicture may paint from a device-resolution copy kept
 * by the Image.
 */
#include "gfx/Context.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/Image.h"
#include "gfx/TextLayout.h"

namespace gfx {

namespace {

// Larger shadow areas are cut to this many pixels a side: a blur never needs more.
constexpr double kMaxShadowSide = 8192;

// For a pattern colour the matrix maps user space to the image's pixels at its scale, so an image
// of scale 2 tiles once per its size in points, repeating from the user-space origin. The local
// pattern reference is released once the source holds it.
void setSource(cairo_t* cr, const Color& color) {
    if (color.pattern) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(color.pattern->surface());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, color.pattern->scale(), color.pattern->scale());
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
    } else {
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    }
}

void addPath(cairo_t* cr, const Path& path) {
    // Starts a fresh path so that nothing left from earlier Cairo calls joins the shape.
    cairo_new_path(cr);
    for (const auto& e : path.elements()) {
        switch (e.op) {
            case Path::Op::move:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Path::Op::line:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Path::Op::curve:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case Path::Op::close:
                cairo_close_path(cr);
                break;
        }
    }
}

void applyStroke(cairo_t* cr, const StrokeStyle& style) {
    // Caps other than round and square draw as butt; joins other than round and bevel draw as
    // miter.
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, style.cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                           : style.cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                          : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, style.join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                            : style.join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                            : CAIRO_LINE_JOIN_MITER);
    // A dash of nothing but zeros would put Cairo in an error state for good.
    const bool usableDash =
        std::any_of(style.dash.begin(), style.dash.end(), [](double d) { return d > 0; }) &&
        std::none_of(style.dash.begin(), style.dash.end(), [](double d) { return d < 0; });
    // A dash with no positive length, or with any negative length, is dropped, leaving a solid
    // line.
    cairo_set_dash(cr, usableDash ? style.dash.data() : nullptr, usableDash ? int(style.dash.size()) : 0,
                   style.dashPhase);
}

// Room a stroke takes beyond its path (miter joins can reach further than half the width).
double strokeOutset(const StrokeStyle& style) {
    // A width-2 stroke with miter joins is given 10 points of room on each side; other joins get
    // 2.
    return style.width * (style.join == LineJoin::miter ? 5 : 1);
}

// One pass of a running-sum box blur over an 8-bit alpha plane, along rows or columns.
void boxBlurPass(unsigned char* data, int width, int height, int stride, int radius, bool horizontal) {
    // One loop serves both directions: along a row pixels are 1 byte apart and rows are stride
    // bytes apart, and along a column it is the other way round.
    const int length = horizontal ? width : height, lines = horizontal ? height : width;
    const int step = horizontal ? 1 : stride, lineStep = horizontal ? stride : 1;
    const int window = 2 * radius + 1;
    // Each line is copied first so that the running sum reads the original values, not ones
    // already blurred.
    std::vector<unsigned char> copy(length);
    for (int line = 0; line < lines; ++line) {
        unsigned char* p = data + static_cast<ptrdiff_t>(line) * lineStep;
        for (int i = 0; i < length; ++i) copy[i] = p[static_cast<ptrdiff_t>(i) * step];
        int sum = 0;
        // The sum starts with the first radius values. Each step adds the value radius ahead and
        // drops the one that left the window, so it covers i-radius..i+radius, with anything past
        // the ends counted as zero.
        for (int i = 0; i < std::min(radius, length); ++i) sum += copy[i];
        for (int i = 0; i < length; ++i) {
            if (i + radius < length) sum += copy[i + radius];
            if (i - radius - 1 >= 0) sum -= copy[i - radius - 1];
            // Dividing by the full window with rounding, radius 1 turns a line of 0, 255, 0 into
            // 85, 85, 85, so edges fade toward transparent.
            p[static_cast<ptrdiff_t>(i) * step] = static_cast<unsigned char>((sum + window / 2) / window);
        }
    }
}

// Three box passes each way come close to a Gaussian blur.
void blurAlpha(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    // The mask from drawShadow is A8, so each byte is one pixel's alpha. Cairo is flushed before
    // its memory is changed and told afterwards with mark_dirty.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(data, width, height, stride, radius, true);
        boxBlurPass(data, width, height, stride, radius, false);
    }
    cairo_surface_mark_dirty(surface);
}

// The part [src] of `surface` (pixels) stretched over [dst] (points).
void paintSlice(cairo_t* cr, cairo_surface_t* surface, const Rect& src, const Rect& dst, double alpha) {
    if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, dst.minX(), dst.minY(), dst.width(), dst.height());
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    const double sx = src.width() / dst.width(), sy = src.height() / dst.height();
    cairo_matrix_t matrix;
    // The matrix maps the destination back to source pixels: painting src 0..10 over dst 20..40
    // gives sx 0.5 and an offset of -10, so x 20 reads pixel 0 and x 40 reads pixel 10.
    cairo_matrix_init(&matrix, sx, 0, 0, sy, src.minX() - dst.minX() * sx, src.minY() - dst.minY() * sy);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // PAD repeats the edge pixels, so the filter does not blend transparency into the slice
    // borders.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// The size `rect` (user space) covers on the target, in pixels.
Size deviceSizeOf(cairo_t* cr, const Rect& rect) {
    double wx = rect.width(), wy = 0, hx = 0, hy = rect.height();
    // Transforming the width and height vectors separately and taking their lengths ignores
    // rotation; at scale 2 a 10-point-wide rectangle covers 20 pixels.
    cairo_user_to_device_distance(cr, &wx, &wy);
    cairo_user_to_device_distance(cr, &hx, &hy);
    return {std::hypot(wx, wy), std::hypot(hx, hy)};
}

void paintImage(cairo_t* cr, const Image& image, const Rect& rect, double alpha) {
    const Rect dst = rect.standardized();
    // A drawn image without caps paints itself at any size. Otherwise its pixels are stretched,
    // and a device size other than the image's own is counted through countPictureScaling.
    if (image.isDrawing() && !image.capInsets()) {
        image.drawInto(cr, dst, alpha);
        return;
    }
    const Size device = deviceSizeOf(cr, dst);
    if (std::abs(device.width - image.pixelWidth()) > 1e-6 ||
        std::abs(device.height - image.pixelHeight()) > 1e-6)
        countPictureScaling();
    if (!image.capInsets()) {
        paintSlice(cr, image.surface(), {0, 0, double(image.pixelWidth()), double(image.pixelHeight())}, dst,
                   alpha);
        return;
    }
    // Nine slices. Caps keep their size in points; when the rectangle is too small for
    // both caps of a side, they share what there is.
    const EdgeInsets caps = *image.capInsets();
    const double s = image.scale();
    const double capX = caps.left + caps.right, capY = caps.top + caps.bottom;
    // With caps of 10 and 10 points over a 15-point width, fitX is 0.75, each cap gets 7.5 points,
    // and paintSlice skips the empty middle column.
    const double fitX = capX > dst.width() && capX > 0 ? dst.width() / capX : 1;
    const double fitY = capY > dst.height() && capY > 0 ? dst.height() / capY : 1;
    // Source edges are in pixels, so cap insets in points are multiplied by the image scale;
    // destination edges stay in points.
    const double srcX[4] = {0, caps.left * s, image.pixelWidth() - caps.right * s,
                            double(image.pixelWidth())};
    const double srcY[4] = {0, caps.top * s, image.pixelHeight() - caps.bottom * s,
                            double(image.pixelHeight())};
    const double dstX[4] = {dst.minX(), dst.minX() + caps.left * fitX, dst.maxX() - caps.right * fitX,
                            dst.maxX()};
    const double dstY[4] = {dst.minY(), dst.minY() + caps.top * fitY, dst.maxY() - caps.bottom * fitY,
                            dst.maxY()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            paintSlice(cr, image.surface(),
                       {srcX[column], srcY[row], srcX[column + 1] - srcX[column], srcY[row + 1] - srcY[row]},
                       {dstX[column], dstY[row], dstX[column + 1] - dstX[column], dstY[row + 1] - dstY[row]},
                       alpha);
        }
    }
}

}  // namespace

Context::Context(cairo_surface_t* target, double scale) : cr_(cairo_create(target)) {
    cairo_scale(cr_, scale, scale);
}

Context::~Context() {
    cairo_destroy(cr_);
}

void Context::save() {
    cairo_save(cr_);
    // The shadow is saved alongside Cairo's state so that restore brings both back together.
    savedShadows_.push_back(shadow_);
}

void Context::restore() {
    // An unmatched restore would break the Cairo context for good: ignore it.
    const size_t floor = layers_.empty() ? 0 : layers_.back().saveDepth;
    if (savedShadows_.size() <= floor) return;
    cairo_restore(cr_);
    shadow_ = savedShadows_.back();
    savedShadows_.pop_back();
}

// Cairo turns a flat or non-finite transform into an error that ends all drawing on
// the context; such a step is skipped instead.
void Context::translate(double dx, double dy) {
    if (std::isfinite(dx) && std::isfinite(dy)) cairo_translate(cr_, dx, dy);
}

void Context::scale(double sx, double sy) {
    if (sx != 0 && sy != 0 && std::isfinite(sx) && std::isfinite(sy)) cairo_scale(cr_, sx, sy);
}

void Context::rotate(double radians) {
    if (std::isfinite(radians)) cairo_rotate(cr_, radians);
}

void Context::concat(const AffineTransform& t) {
    // A determinant of zero (a flattening transform) or any non-finite part drops the whole step.
    if (t.determinant() == 0 || !std::isfinite(t.determinant()) || !std::isfinite(t.tx) ||
        !std::isfinite(t.ty))
        return;
    const cairo_matrix_t matrix{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &matrix);
}

AffineTransform Context::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Cairo's xx, yx, xy, yy, x0 and y0 become a, b, c, d, tx and ty.
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void Context::clipToRect(const Rect& rect) {
    const Rect r = rect.standardized();
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    cairo_clip(cr_);
}

void Context::clipToRoundedRect(const Rect& rect, double radius) {
    Path path;
    path.addRoundedRect(rect, radius);
    clipToPath(path);
}

void Context::clipOutRect(const Rect& hole) {
    const Rect r = hole.standardized();
    if (r.isEmpty()) return;
    double x0, y0, x1, y1;
    // Builds one rectangle covering both the current clip extents and the hole, plus the hole
    // itself; under the even-odd rule only the area outside the hole is kept. The previous fill
    // rule is put back afterwards, so later fills are unaffected.
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    const Rect all = Rect{x0, y0, x1 - x0, y1 - y0}.unionWith(r);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, all.minX(), all.minY(), all.width(), all.height());
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, rule);
}

void Context::clipToPath(const Path& path) {
    addPath(cr_, path);
    cairo_clip(cr_);
}

Rect Context::clipBounds() const {
    double x0, y0, x1, y1;
    // Extents are in user space, so they follow the current transform.
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Context::fillRect(const Rect& rect, const Color& color) {
    Path path;
    path.addRect(rect);
    fillPath(path, color);
}

void Context::strokeRect(const Rect& rect, const Color& color, const StrokeStyle& style) {
    Path path;
    path.addRect(rect);
    strokePath(path, color, style);
}

void Context::fillRoundedRect(const Rect& rect, double radius, const Color& color) {
    Path path;
    path.addRoundedRect(rect, radius);
    fillPath(path, color);
}

void Context::strokeRoundedRect(const Rect& rect, double radius, const Color& color,
                                const StrokeStyle& style) {
    Path path;
    path.addRoundedRect(rect, radius);
    strokePath(path, color, style);
}

void Context::fillEllipse(const Rect& rect, const Color& color) {
    Path path;
    path.addEllipse(rect);
    fillPath(path, color);
}

void Context::strokeEllipse(const Rect& rect, const Color& color, const StrokeStyle& style) {
    Path path;
    path.addEllipse(rect);
    strokePath(path, color, style);
}

void Context::strokeLine(Point from, Point to, const Color& color, const StrokeStyle& style) {
    Path path;
    path.moveTo(from);
    path.lineTo(to);
    strokePath(path, color, style);
}

void Context::fillPath(const Path& path, const Color& color) {
    // A pattern colour never counts as clear, so it fills even with alpha 0.
    if (path.isEmpty() || color.isClear()) return;
    render(path.bounds(), [&](cairo_t* cr) {
        addPath(cr, path);
        setSource(cr, color);
        cairo_fill(cr);
    });
}

void Context::strokePath(const Path& path, const Color& color, const StrokeStyle& style) {
    // Written as !(width > 0) so that a NaN width is refused along with zero and negative ones.
    if (path.isEmpty() || color.isClear() || !(style.width > 0)) return;
    const double outset = strokeOutset(style);
    // The shadow area grows by the stroke's outset so that it covers the stroke itself.
    render(path.bounds().inset(-outset, -outset), [&](cairo_t* cr) {
        addPath(cr, path);
        applyStroke(cr, style);
        setSource(cr, color);
        cairo_stroke(cr);
    });
}

void Context::clearRect(const Rect& rect) {
    // Goes straight to Cairo rather than through render, so no shadow is cast. CLEAR makes the
    // rectangle transparent within the current clip, and save/restore puts the operator back.
    cairo_save(cr_);
    const Rect r = rect.standardized();
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Context::drawImage(const Image& image, const Rect& rect, double alpha) {
    if (alpha <= 0 || rect.isEmpty()) return;
    // Alpha above 1 is cut to 1; render casts the shadow over the image rectangle before the image
    // is painted.
    render(rect, [&](cairo_t* cr) { paintImage(cr, image, rect, std::min(alpha, 1.0)); });
}

namespace {

// Copies larger than this are not kept: such a picture (a zoomed page) is
// drawn as it comes.
constexpr double kLargestKeptCopyPixels = 4u << 20;

// The pixel holding `v` (a device coordinate), forgiving rounding just short of its edge.
double wholePixel(double v) {
    // A device coordinate of 9.9999999 counts as pixel 10, not 9.
    return std::floor(v + 1e-6);
}

// The picture as drawImage lays it over `placement` of a target, drawn into
// the pixels from the one holding the corner to the one holding the far edge.
std::shared_ptr<const Image> makeDeviceCopy(const Image& image, const Size& points,
                                            const Image::Placement& placement) {
    // Phase and width are in device pixels: a phase of 0.25 and a width of 100 give a copy 101
    // pixels wide.
    const int width = int(std::ceil(placement.phaseX + placement.width - 1e-6));
    const int height = int(std::ceil(placement.phaseY + placement.height - 1e-6));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // If Cairo cannot create the surface there is no copy, and drawPicture falls back to
    // drawImage.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    // Shifting by the phase and then applying the device scale puts each point where drawImage
    // would, relative to the whole pixel that holds the corner.
    cairo_translate(cr, placement.phaseX, placement.phaseY);
    cairo_scale(cr, placement.scaleX, placement.scaleY);
    paintImage(cr, image, {0, 0, points.width, points.height}, 1);
    cairo_destroy(cr);
    auto copy = std::make_shared<const Image>(surface, 1);
    cairo_surface_destroy(surface);
    return copy;
}

// Where drawPicture lays `rect` on `cr`'s target when it draws from a kept
// copy; none when it draws the picture as drawImage does.
std::optional<Image::Placement> copyPlacement(cairo_t* cr, const Image& image, const Rect& rect) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    const Rect dst = rect.standardized();
    // Only an unrotated, unflipped transform keeps pixels on a grid that the copy can match.
    const bool upright = ctm.yx == 0 && ctm.xy == 0 && ctm.xx > 0 && ctm.yy > 0;
    const double deviceX = ctm.x0 + ctm.xx * dst.minX(), deviceY = ctm.y0 + ctm.yy * dst.minY();
    // Width and height are the rectangle's size in device pixels; each phase is the fractional
    // part of the device corner and is never negative.
    const Image::Placement placement{ctm.xx * dst.width(),
                                     ctm.yy * dst.height(),
                                     std::max(0.0, deviceX - wholePixel(deviceX)),
                                     std::max(0.0, deviceY - wholePixel(deviceY)),
                                     ctm.xx,
                                     ctm.yy};
    const bool ownSize = std::abs(placement.width - image.pixelWidth()) < 1e-6 &&
                         std::abs(placement.height - image.pixelHeight()) < 1e-6;
    // No copy is used for rotated or flipped drawing, for uncapped drawn images, for an uncapped
    // image already at its own pixel size, or past the size limit. The +1 allows for the extra
    // pixel a phase can add.
    if (!upright || (image.isDrawing() && !image.capInsets()) || (ownSize && !image.capInsets()) ||
        (placement.width + 1) * (placement.height + 1) > kLargestKeptCopyPixels)
        return std::nullopt;
    return placement;
}

}  // namespace

bool Context::drawsFromKeptCopy(const Image& image, const Rect& rect) const {
    if (rect.isEmpty()) return false;
    const auto placement = copyPlacement(cr_, image, rect);
    // Asks the image whether it already holds a copy for this placement; nothing is made here.
    return placement && image.keepsCopyFor(*placement);
}

void Context::drawPicture(const Image& image, const Rect& rect, double alpha) {
    if (alpha <= 0 || rect.isEmpty()) return;
    const auto kept = copyPlacement(cr_, image, rect);
    if (!kept) {
        drawImage(image, rect, alpha);
        return;
    }
    const Rect dst = rect.standardized();
    const Image::Placement& placement = *kept;
    Image::Placement madeAt = placement;
    const auto copy = image.keptCopy(
        placement, [&] { return makeDeviceCopy(image, dst.size, placement); }, &madeAt);
    if (!copy) {
        drawImage(image, rect, alpha);
        return;
    }
    // A copy made at another phase (a scroll that stopped part of a pixel
    // further on) is shifted by that part.
    const double shiftX = placement.phaseX - madeAt.phaseX, shiftY = placement.phaseY - madeAt.phaseY;
    render(dst, [&](cairo_t* cr) {
        // In the pixels of whatever `cr` draws into (the frame, or a shadow's
        // mask shifted by whole pixels): the copy lands on whole pixels, so
        // the frame takes it as it is.
        cairo_matrix_t toDevice;
        cairo_get_matrix(cr, &toDevice);
        // The corner snaps to its whole device pixel and then moves by the phase difference: a
        // corner at 40.3, with a copy made at phase 0.1 and a phase of 0.3 now, lands at 40.2.
        const double x = wholePixel(toDevice.x0 + toDevice.xx * dst.minX()) + shiftX;
        const double y = wholePixel(toDevice.y0 + toDevice.yy * dst.minY()) + shiftY;
        cairo_save(cr);
        // The copy is painted in device space so that no transform resamples it.
        cairo_identity_matrix(cr);
        // The clip covers every pixel the copy touches, from the floor of its corner to the
        // ceiling of its far edge.
        const double left = std::floor(x), top = std::floor(y);
        cairo_rectangle(cr, left, top, std::ceil(x + copy->pixelWidth()) - left,
                        std::ceil(y + copy->pixelHeight()) - top);
        cairo_clip(cr);
        cairo_set_source_surface(cr, copy->surface(), x, y);
        cairo_paint_with_alpha(cr, std::min(alpha, 1.0));
        cairo_restore(cr);
    });
}

void Context::drawText(const TextLayout& layout, Point origin, const Color& color) {
    const int lines = layout.lineCount();
    if (lines == 0 || color.isClear()) return;
    PangoLayout* pango = layout.pangoLayout();
    const Size size = layout.exactSize();
    // Glyphs may reach a little past their advance; the shadow must cover them.
    const double overhang = layout.font().size() / 2;
    const Rect bounds = Rect{origin, size}.inset(-overhang, -overhang);
    render(bounds, [&](cairo_t* cr) {
        cairo_save(cr);
        // Only the horizontal extent is cut to the layout width; vertically the clip keeps the
        // overhang.
        if (layout.clipsToWidth()) {
            cairo_rectangle(cr, origin.x, origin.y - overhang, layout.width(), size.height + 2 * overhang);
            cairo_clip(cr);
        }
        setSource(cr, color);
        PangoLayoutIter* iter = pango_layout_get_iter(pango);
        for (int i = 0; i < lines; ++i) {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            PangoRectangle placed, own;
            pango_layout_iter_get_line_extents(iter, nullptr, &placed);
            pango_layout_line_get_extents(line, nullptr, &own);
            // Each line's x is shifted by the distance between where the layout placed it and the
            // line's own extents, and y is its baseline; Pango units are divided by PANGO_SCALE.
            const double x = origin.x + (placed.x - own.x) / double(PANGO_SCALE);
            const double y = origin.y + pango_layout_iter_get_baseline(iter) / double(PANGO_SCALE);
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout_line(cr, line);
            if (!pango_layout_iter_next_line(iter)) break;
        }
        pango_layout_iter_free(iter);
        cairo_restore(cr);
    });
}

void Context::setShadow(std::optional<Shadow> shadow) {
    shadow_ = std::move(shadow);
}

void Context::beginLayer(double alpha, std::optional<Rect> bounds) {
    // Records the alpha clamped to 0..1, the shadow the layer will cast as a whole, its bounds,
    // and the save depth that restore must not go below.
    layers_.push_back({std::clamp(alpha, 0.0, 1.0), shadow_, bounds, savedShadows_.size()});
    shadow_.reset();  // the layer casts one shadow as a whole
    // Everything drawn until endLayer goes into a Cairo group instead of the target.
    cairo_push_group(cr_);
    // Clipped inside the group only: the shadow may fall outside the bounds.
    if (bounds) clipToRect(*bounds);
}

void Context::endLayer() {
    if (layers_.empty()) return;
    // Saves left open inside the layer are undone first, so the group is popped at the same Cairo
    // state it was pushed in.
    const Layer layer = layers_.back();
    while (savedShadows_.size() > layer.saveDepth) restore();
    layers_.pop_back();
    shadow_ = layer.shadow;
    cairo_pattern_t* group = cairo_pop_group(cr_);
    // An alpha of 0 leaves nothing on the target; the group pattern is released either way.
    if (layer.alpha > 0) {
        const auto paintGroup = [group](cairo_t* cr) {
            cairo_set_source(cr, group);
            cairo_paint(cr);
        };
        // The shadow is drawn from the group's whole content at the layer's alpha, bounded by the
        // layer bounds or else the current clip.
        if (shadow_) drawShadow(*shadow_, layer.bounds.value_or(clipBounds()), paintGroup, layer.alpha);
        cairo_set_source(cr_, group);
        cairo_paint_with_alpha(cr_, layer.alpha);
    }
    cairo_pattern_destroy(group);
}

void Context::render(const Rect& userBounds, const Draw& draw) {
    // The shadow is painted first so that the shape lies over it; both use the same callback.
    if (shadow_) drawShadow(*shadow_, userBounds, draw, 1);
    draw(cr_);
}

void Context::drawShadow(const Shadow& shadow, const Rect& userBounds, const Draw& draw, double alpha) {
    if (shadow.color.isClear() || alpha <= 0) return;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    const AffineTransform toDevice{ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0};
    // Offset and blur follow the drawing's scale and rotation, as a layer's shadow does.
    const Size offset = toDevice.apply(shadow.offset);
    // The square root of the absolute determinant is the drawing's scale per side. At scale 2, a
    // blur of 10 becomes 20 device pixels, a radius of 10 and a pad of 32, since each of the 3
    // passes spreads up to one radius.
    const double blur = std::max(0.0, shadow.blur) * std::sqrt(std::abs(toDevice.determinant()));
    const int radius = static_cast<int>(std::lround(blur / 2));
    const double pad = 3.0 * radius + 2;

    // Only the part of the shape whose shadow can land inside the clip is needed.
    double cx0, cy0, cx1, cy1;
    cairo_save(cr_);
    // The clip extents are read under the identity matrix, so they are in device pixels.
    cairo_identity_matrix(cr_);
    cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr_);
    const Rect reachable =
        Rect{cx0, cy0, cx1 - cx0, cy1 - cy0}.offset(-offset.width, -offset.height).inset(-pad, -pad);
    // The mask covers the drawing's device bounds grown by the pad, cut to where the shadow can
    // still reach the clip; with no overlap nothing is drawn.
    const auto area = toDevice.apply(userBounds).inset(-pad, -pad).intersection(reachable);
    if (!area) return;
    const Rect pixels = area->integral();
    // Past kMaxShadowSide pixels on a side, the shadow is not drawn.
    if (pixels.width() > kMaxShadowSide || pixels.height() > kMaxShadowSide) return;

    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(pixels.width()),
                                                       static_cast<int>(pixels.height()));
    cairo_t* mcr = cairo_create(mask);
    // The mask origin moves to the area's top-left pixel before the drawing's transform is
    // applied, so the callback draws into the mask exactly where it would on the target.
    cairo_translate(mcr, -pixels.minX(), -pixels.minY());
    cairo_transform(mcr, &ctm);
    // An A8 mask keeps only the alpha of what the callback paints.
    draw(mcr);
    cairo_destroy(mcr);
    blurAlpha(mask, radius);

    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    // The shadow colour's alpha is multiplied by the layer alpha, and the mask is placed at its
    // pixel origin moved by the device offset.
    setSource(cr_, shadow.color.withAlpha(shadow.color.a * alpha));
    cairo_mask_surface(cr_, mask, pixels.minX() + offset.width, pixels.minY() + offset.height);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

}  // namespace gfx
