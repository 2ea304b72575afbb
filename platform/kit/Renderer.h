#pragma once
// Draws view trees with their presentation values: position, transform,
// alpha, shadow, background, corner radius, content, subviews (and the
// flips and dissolves between them), clipping and border.

#include <filesystem>
#include <memory>

#include "gfx/Geometry.h"

namespace gfx {
class Context;
class Image;
}  // namespace gfx

namespace kit {

class View;
class Window;

class Renderer {
  public:
    // Draws `view` placed in its superview's space, which the context is in.
    static void drawView(View& view, gfx::Context& context);
    // The view's own content and subviews in its bounds space (no placement).
    static void drawContents(View& view, gfx::Context& context);
    // The whole screen: black, the windows back to front, the status bar.
    static void drawScreen(gfx::Context& context);
    // The status bar strip of the screen, when it shows.
    static void drawStatusBar(gfx::Context& context);

    // The view's bounds as a picture (a snapshot for transitions and tests).
    static std::shared_ptr<const gfx::Image> snapshot(View& view, double scale = 2);
    static bool writeScreenPng(const std::filesystem::path& path, double scale = 2);
    static bool writeWindowPng(Window& window, const std::filesystem::path& path, double scale = 2);
};

}  // namespace kit
