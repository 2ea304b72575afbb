#include "kit/Renderer.h"

#include <algorithm>
#include <cmath>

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

bool singular(const gfx::AffineTransform& t) { return std::abs(t.determinant()) < 1e-12; }

void placeAndDraw(View& view, gfx::Context& ctx, Extra extra);

void drawBody(View& view, gfx::Context& ctx, const PresentationState& ps) {
    const gfx::Rect b = ps.bounds;
    const double radius = view.cornerRadius();
    if (!ps.backgroundColor.isClear()) {
        if (radius > 0) ctx.fillRoundedRect(b, radius, ps.backgroundColor);
        else ctx.fillRect(b, ps.backgroundColor);
    }
    const bool clip = view.clipsToBounds();
    if (clip) {
        ctx.save();
        if (radius > 0) ctx.clipToRoundedRect(b, radius);
        else ctx.clipToRect(b);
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
            if (p < 0.5) placeAndDraw(*transition->from, ctx, {1, std::max(0.001, turn)});
            else placeAndDraw(*sub, ctx, {1, std::max(0.001, -turn)});
        }
    }
    if (clip) ctx.restore();
    if (view.borderWidth() > 0) {
        const double w = view.borderWidth();
        gfx::StrokeStyle style;
        style.width = w;
        const gfx::Rect inner = b.inset(w / 2, w / 2);
        if (radius > 0) ctx.strokeRoundedRect(inner, std::max(0.0, radius - w / 2), view.borderColor(), style);
        else ctx.strokeRect(inner, view.borderColor(), style);
    }
}

void drawLayer(View& view, gfx::Context& ctx, const PresentationState& ps, double alpha) {
    const bool shadow = view.shadowOpacity() > 0 && view.shadowColor().a > 0;
    gfx::Shadow s;
    if (shadow) {
        s.color = view.shadowColor().withAlpha(view.shadowColor().a * std::clamp(view.shadowOpacity(), 0.0, 1.0));
        s.offset = view.shadowOffset();
        s.blur = view.shadowRadius();
    }
    if (shadow && view.shadowPath()) {
        // A given shape casts the shadow on its own, under the layer.
        ctx.save();
        ctx.setShadow(s);
        ctx.fillRoundedRect(*view.shadowPath(), view.cornerRadius(), s.color);
        ctx.restore();
    }
    const bool asWholeShadow = shadow && !view.shadowPath();
    if (alpha < 1 || asWholeShadow) {
        if (asWholeShadow) ctx.setShadow(s);
        ctx.beginLayer(alpha);
        drawBody(view, ctx, ps);
        ctx.endLayer();
        if (asWholeShadow) ctx.setShadow(std::nullopt);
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
    ctx.translate(-(ps.bounds.origin.x + ps.bounds.size.width / 2), -(ps.bounds.origin.y + ps.bounds.size.height / 2));
    drawLayer(view, ctx, ps, alpha);
    ctx.restore();
}

}  // namespace

void Renderer::drawView(View& view, gfx::Context& context) { placeAndDraw(view, context, {}); }

void Renderer::drawContents(View& view, gfx::Context& context) {
    if (view.isHidden()) return;
    PresentationState ps = view.presentationState();
    context.save();
    context.translate(-ps.bounds.origin.x, -ps.bounds.origin.y);
    drawLayer(view, context, ps, ps.alpha);
    context.restore();
}

void Renderer::drawStatusBar(gfx::Context& ctx) {
    const Screen& screen = Screen::main();
    if (screen.isStatusBarHidden()) return;
    const gfx::Rect bar = screen.statusBarFrame();
    ctx.fillRect(bar, gfx::Color::black());
    const gfx::Font font = gfx::Font::boldSystem(12);
    gfx::TextLayout carrier("Tamvo", font);
    ctx.drawText(carrier, {6, (bar.size.height - carrier.size().height) / 2}, gfx::Color::white());
    gfx::TextLayout time("09:41", font);
    ctx.drawText(time, {(bar.size.width - time.size().width) / 2, (bar.size.height - time.size().height) / 2},
                 gfx::Color::white());
    const gfx::Rect battery{bar.size.width - 32, 6, 24, 9};
    gfx::StrokeStyle thin;
    ctx.strokeRect(battery, gfx::Color::white(), thin);
    ctx.fillRect({battery.origin.x + 2, battery.origin.y + 2, 16, 5}, gfx::Color::white());
    ctx.fillRect({battery.maxX(), battery.origin.y + 3, 2, 3}, gfx::Color::white());
}

void Renderer::drawScreen(gfx::Context& ctx) {
    Window::layoutAllIfNeeded();
    ctx.fillRect(Screen::main().bounds(), gfx::Color::black());
    bool barDrawn = false;
    for (auto& window : Window::windows()) {
        if (!barDrawn && window->windowLevel() >= windowLevelStatusBar) {
            drawStatusBar(ctx);
            barDrawn = true;
        }
        drawView(*window, ctx);
    }
    if (!barDrawn) drawStatusBar(ctx);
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
