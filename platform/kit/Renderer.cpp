#include "kit/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/FirstFrame.h"
#include "base/RunLoop.h"
#include "gfx/Bitmap.h"
#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/Screen.h"
#include "kit/View.h"
#include "kit/Window.h"

namespace kit {

namespace {

struct Extra {
    double alpha = 1;
    double scaleX = 1;
};

bool singular(const gfx::AffineTransform& t) {
    return std::abs(t.determinant()) < 1e-12;
}

void placeAndDraw(View& view, gfx::Context& ctx, Extra extra);

bool showsWhole(const View& view, const PresentationState& ps);
bool paintsOpaquely(const View& view, const PresentationState& ps);

// Whether a subview drawn after the view's own background (or one of its
// subviews in turn, through clear ones) paints over all of `area` (in the
// view's bounds space) with opaque paint, so that background is never seen.
bool coveredBySubview(const View& view, const gfx::Rect& area, int depth = 0) {
    if (!view.transitions().empty() || depth > 4) return false;
    for (const auto& sub : view.subviews()) {
        const PresentationState ps = sub->presentationState();
        if (!showsWhole(*sub, ps)) continue;
        const gfx::Rect frame{ps.center.x - ps.bounds.size.width / 2, ps.center.y - ps.bounds.size.height / 2,
                              ps.bounds.size.width, ps.bounds.size.height};
        if (!frame.contains(area)) continue;
        if (paintsOpaquely(*sub, ps)) return true;
        if (sub->clipsToBounds() && sub->cornerRadius() > 0) continue;  // its corners show through
        const gfx::Rect inSub =
            area.offset(ps.bounds.origin.x - frame.minX(), ps.bounds.origin.y - frame.minY());
        if (coveredBySubview(*sub, inSub, depth + 1)) return true;
    }
    return false;
}

void drawBody(View& view, gfx::Context& ctx, const PresentationState& ps) {
    const gfx::Rect b = ps.bounds;
    const double radius = view.cornerRadius();
    if (!ps.backgroundColor.isClear() && !coveredBySubview(view, b)) {
        if (radius > 0)
            ctx.fillRoundedRect(b, radius, ps.backgroundColor);
        else
            ctx.fillRect(b, ps.backgroundColor);
    }
    const bool clip = view.clipsToBounds();
    if (clip) {
        ctx.save();
        if (radius > 0)
            ctx.clipToRoundedRect(b, radius);
        else
            ctx.clipToRect(b);
    }
    view.draw(ctx);
    const double now = base::RunLoop::main().now();
    for (auto& sub : std::vector<std::shared_ptr<View>>(view.subviews())) {
        const View::Transition* transition = nullptr;
        for (auto& t : view.transitions()) {
            if (t.to.lock() == sub) transition = &t;
        }
        if (!transition) {
            placeAndDraw(*sub, ctx, {});
            continue;
        }
        const double p = std::clamp((now - transition->start) / transition->duration, 0.0, 1.0);
        if (transition->kind == AnimationTransitionCrossDissolve) {
            placeAndDraw(*transition->from, ctx, {1 - p, 1});
            placeAndDraw(*sub, ctx, {p, 1});
        } else {
            // A flip seen from the front: the old side narrows away, the new one widens in.
            const double turn = std::cos(p * M_PI);
            if (p < 0.5)
                placeAndDraw(*transition->from, ctx, {1, std::max(0.001, turn)});
            else
                placeAndDraw(*sub, ctx, {1, std::max(0.001, -turn)});
        }
    }
    if (clip) ctx.restore();
    if (view.borderWidth() > 0) {
        const double w = view.borderWidth();
        gfx::StrokeStyle style;
        style.width = w;
        const gfx::Rect inner = b.inset(w / 2, w / 2);
        if (radius > 0)
            ctx.strokeRoundedRect(inner, std::max(0.0, radius - w / 2), view.borderColor(), style);
        else
            ctx.strokeRect(inner, view.borderColor(), style);
    }
}

// Shadows of plain shapes, blurred once and kept: blurring is the dearest
// step of a frame, and the same boxes cast the same shadows every frame.
struct ShadowKey {
    double width, height, radius, blur, dx, dy, r, g, b, a;
    auto operator<=>(const ShadowKey&) const = default;
};

// Room around a shape for its blurred, offset shadow.
double shadowPad(const gfx::Shadow& s) {
    return 2 * s.blur + 2 + std::max(std::abs(s.offset.width), std::abs(s.offset.height));
}

std::shared_ptr<const gfx::Image> shapeShadow(const gfx::Rect& shape, double radius, const gfx::Shadow& s) {
    static std::map<ShadowKey, std::shared_ptr<const gfx::Image>> cache;
    const ShadowKey key{shape.width(),   shape.height(), radius,    s.blur,    s.offset.width,
                        s.offset.height, s.color.r,      s.color.g, s.color.b, s.color.a};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= 64) cache.clear();
    const double pad = shadowPad(s);
    gfx::Bitmap bitmap({shape.width() + 2 * pad, shape.height() + 2 * pad}, Screen::main().scale());
    bitmap.context().setShadow(s);
    bitmap.context().fillRoundedRect({pad, pad, shape.width(), shape.height()}, radius, s.color);
    auto image = bitmap.image();
    cache.emplace(key, image);
    return image;
}

// What a layer covers in its own space: its bounds and its direct subviews.
gfx::Rect extentOf(const View& view, const PresentationState& ps) {
    gfx::Rect extent = ps.bounds;
    for (auto& sub : view.subviews()) {
        if (!sub->isHidden()) extent = extent.unionWith(sub->frame());
    }
    return extent;
}

void drawLayer(View& view, gfx::Context& ctx, const PresentationState& ps, double alpha) {
    const bool shadow = view.shadowOpacity() > 0 && view.shadowColor().a > 0;
    gfx::Shadow s;
    if (shadow) {
        s.color =
            view.shadowColor().withAlpha(view.shadowColor().a * std::clamp(view.shadowOpacity(), 0.0, 1.0));
        s.offset = view.shadowOffset();
        s.blur = view.shadowRadius();
    }
    // A given shape, or an opaque background that hides everything behind
    // it, casts the shadow by itself: far cheaper than the whole layer's.
    const bool opaque = ps.backgroundColor.a >= 1 && !ps.backgroundColor.isPattern();
    std::optional<gfx::Rect> shape = view.shadowPath();
    if (shadow && !shape && opaque) shape = ps.bounds;
    if (shadow && shape) {
        const auto image = shapeShadow(*shape, view.cornerRadius(), s);
        const double pad = shadowPad(s);
        // Under an opaque background drawn whole, the shadow shows only
        // around the shape: the inside (clear of the rounded corners and of
        // the edge's part pixels) is left to the background, so a large
        // pane does not blend its whole shadow every frame for nothing.
        const bool paintedWhole = ps.backgroundColor.isPattern()
                                      ? ps.backgroundColor.a >= 1 && ps.backgroundColor.pattern->isOpaque()
                                      : opaque;
        const bool coveredInside = paintedWhole && *shape == ps.bounds && alpha >= 1;
        const double inset = std::ceil(view.cornerRadius()) + 1;
        const gfx::Rect inside = shape->inset(inset, inset);
        if (coveredInside && !inside.isEmpty()) {
            ctx.save();
            ctx.clipOutRect(inside);
        }
        ctx.drawImage(*image,
                      {shape->minX() - pad, shape->minY() - pad, image->size().width, image->size().height},
                      alpha);
        if (coveredInside && !inside.isEmpty()) ctx.restore();
    }
    const bool asWholeShadow = shadow && !shape;
    if (alpha < 1 || asWholeShadow) {
        ctx.save();
        if (asWholeShadow) {
            // The blur only needs the layer's own area and the shadow's reach.
            const double reach =
                2 * view.shadowRadius() + std::abs(s.offset.width) + std::abs(s.offset.height) + 2;
            ctx.clipToRect(extentOf(view, ps).inset(-reach, -reach));
            ctx.setShadow(s);
        }
        ctx.beginLayer(alpha);
        drawBody(view, ctx, ps);
        ctx.endLayer();
        ctx.restore();
    } else {
        drawBody(view, ctx, ps);
    }
}

void placeAndDraw(View& view, gfx::Context& ctx, Extra extra) {
    if (view.isHidden()) return;
    const PresentationState ps = view.presentationState();
    const double alpha = ps.alpha * extra.alpha;
    if (alpha <= 0.001 || singular(ps.transform)) return;
    ctx.save();
    ctx.translate(ps.center.x, ps.center.y);
    if (!ps.transform.isIdentity()) ctx.concat(ps.transform);
    if (extra.scaleX != 1) ctx.scale(extra.scaleX, 1);
    ctx.translate(-(ps.bounds.origin.x + ps.bounds.size.width / 2),
                  -(ps.bounds.origin.y + ps.bounds.size.height / 2));
    drawLayer(view, ctx, ps, alpha);
    ctx.restore();
}

// The frame `ps` gives a view whose superview's bounds origin sits at `origin` on screen.
gfx::Rect screenFrame(const PresentationState& ps, gfx::Point origin) {
    return {origin.x + ps.center.x - ps.bounds.size.width / 2,
            origin.y + ps.center.y - ps.bounds.size.height / 2, ps.bounds.size.width, ps.bounds.size.height};
}

bool showsWhole(const View& view, const PresentationState& ps) {
    return !view.isHidden() && ps.alpha >= 1 && ps.transform.isIdentity();
}

bool paintsOpaquely(const View& view, const PresentationState& ps) {
    return !ps.backgroundColor.pattern && ps.backgroundColor.a >= 1 && view.cornerRadius() <= 0;
}

// A window hides what lies under it when it covers the screen with opaque
// paint: its own background, or the background of a view of it (a root
// screen's) that covers the screen.
bool hidesWindowsUnder(Window& window, const gfx::Rect& screen) {
    const PresentationState ps = window.presentationState();
    if (!showsWhole(window, ps)) return false;
    const gfx::Rect frame = screenFrame(ps, {0, 0});
    if (!frame.contains(screen)) return false;
    if (paintsOpaquely(window, ps)) return true;
    const gfx::Point origin{frame.minX() - ps.bounds.origin.x, frame.minY() - ps.bounds.origin.y};
    for (const auto& subview : window.subviews()) {
        const PresentationState sub = subview->presentationState();
        if (showsWhole(*subview, sub) && paintsOpaquely(*subview, sub) &&
            screenFrame(sub, origin).contains(screen))
            return true;
    }
    return false;
}

}  // namespace

void Renderer::drawView(View& view, gfx::Context& context) {
    placeAndDraw(view, context, {});
}

void Renderer::drawContents(View& view, gfx::Context& context) {
    if (view.isHidden()) return;
    PresentationState ps = view.presentationState();
    context.save();
    context.translate(-ps.bounds.origin.x, -ps.bounds.origin.y);
    drawLayer(view, context, ps, ps.alpha);
    context.restore();
}

namespace {

// A host draws only when something changed: the clock's next minute is such
// a change, asked for once per drawing.
void redrawWhenTheMinuteTurns(const Screen& screen) {
    static const char owner = 0;
    base::cancelPerforms(&owner);
    const auto wait = screen.secondsUntilStatusBarTimeChanges();
    if (!wait) return;
    // A moment into the new minute, so that it is the one drawn.
    constexpr double kPastTheTurn = 0.05;
    base::performAfter(&owner, *wait + kPastTheTurn, [] { View::setNeedsDisplayEverywhere(); });
}

}  // namespace

void Renderer::drawStatusBar(gfx::Context& ctx) {
    const Screen& screen = Screen::main();
    if (screen.isStatusBarHidden()) return;
    const gfx::Rect bar = screen.statusBarFrame();
    ctx.fillRect(bar, gfx::Color::black());
    const gfx::Font font = gfx::Font::boldSystem(12);
    gfx::TextLayout carrier("Tamvo", font);
    ctx.drawText(carrier, {6, (bar.size.height - carrier.size().height) / 2}, gfx::Color::white());
    gfx::TextLayout time(screen.statusBarTime(), font);
    ctx.drawText(time, {(bar.size.width - time.size().width) / 2, (bar.size.height - time.size().height) / 2},
                 gfx::Color::white());
    redrawWhenTheMinuteTurns(screen);
    const gfx::Rect battery{bar.size.width - 32, 6, 24, 9};
    gfx::StrokeStyle thin;
    ctx.strokeRect(battery, gfx::Color::white(), thin);
    ctx.fillRect({battery.origin.x + 2, battery.origin.y + 2, 16, 5}, gfx::Color::white());
    ctx.fillRect({battery.maxX(), battery.origin.y + 3, 2, 3}, gfx::Color::white());
}

void Renderer::drawScreen(gfx::Context& ctx) {
    Window::layoutAllIfNeeded();
    // Windows wholly hidden under another (the launch guide over the tabs)
    // are not drawn at all, nor the black behind the lowest that covers all.
    auto windows = Window::windows();
    bool covered = false;
    for (std::size_t i = windows.size(); i-- > 0;) {
        if (!hidesWindowsUnder(*windows[i], Screen::main().bounds())) continue;
        windows.erase(windows.begin(), windows.begin() + std::ptrdiff_t(i));
        covered = true;
        break;
    }
    if (!covered) ctx.fillRect(Screen::main().bounds(), gfx::Color::black());
    bool barDrawn = false;
    for (auto& window : windows) {
        if (!barDrawn && window->windowLevel() >= windowLevelStatusBar) {
            drawStatusBar(ctx);
            barDrawn = true;
        }
        drawView(*window, ctx);
    }
    if (!barDrawn) drawStatusBar(ctx);
    base::first_frame::drawn();
}

std::shared_ptr<const gfx::Image> Renderer::snapshot(View& view, double scale) {
    view.layoutIfNeeded();
    gfx::Bitmap bitmap(view.bounds().size, scale);
    drawContents(view, bitmap.context());
    return bitmap.image();
}

bool Renderer::writeScreenPng(const std::filesystem::path& path, double scale) {
    gfx::Bitmap bitmap(Screen::main().bounds().size, scale);
    drawScreen(bitmap.context());
    return bitmap.writePng(path);
}

bool Renderer::writeWindowPng(Window& window, const std::filesystem::path& path, double scale) {
    window.layoutIfNeeded();
    gfx::Bitmap bitmap(window.bounds().size, scale);
    drawContents(window, bitmap.context());
    return bitmap.writePng(path);
}

}  // namespace kit
