/*
 * Renders each picture order to PNG bytes in memory: a diagonal gradient from the order's colour,
 * two translucent circles, a shadowed title and an optional subtitle, centred as one block.
 * drawAll hands orders to up to four threads through an atomic index. It reuses PNG bytes from a
 * process-wide map keyed by every field of the order, writes each file into the folder, and
 * returns false if any render or write failed.
 */
#include "server/modules/CataloguePictures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <fmt/format.h>

namespace server {

namespace {

struct Rgb {
    double r, g, b;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0x336699 gives 0.2, 0.4 and 0.6.
Rgb rgbOf(std::uint32_t colour) {
    return {((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0, (colour & 0xff) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Lays out `text` centred within `width` and returns its pixel height.
int layoutText(PangoLayout* layout, const std::string& text, double fontPx, int width) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "WenQuanYi Micro Hei");
    pango_font_description_set_absolute_size(font, fontPx * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so it is freed right after being set.
    pango_font_description_free(font);
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    // Breaks at words, and between characters when a word is wider than the line, so text without
    // spaces still wraps.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    return h;
}

}  // namespace

CataloguePictures::CataloguePictures(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool CataloguePictures::isPlainName(const std::string& name) {
    constexpr std::string_view ending = ".png";
    // Only letters, digits, '-' and '_' may come before the ending, so the name cannot hold '/' or
    // '..'. A bare '.png' fails, as does a name over 120 characters.
    if (name.size() <= ending.size() || name.size() > 120 || !name.ends_with(ending)) return false;
    return std::all_of(name.begin(), name.end() - ending.size(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

std::string CataloguePictures::render(const PictureOrder& order) {
    if (!isPlainName(order.fileName) || order.width <= 0 || order.height <= 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, order.width, order.height);
    cairo_t* cr = cairo_create(surface);
    const double w = order.width, h = order.height;
    const Rgb base = rgbOf(order.colour);
    // The gradient runs 35% toward white and 25% toward black: a red channel of 0.2 goes from 0.48
    // to 0.15.
    const Rgb light = mix(base, {1, 1, 1}, 0.35);
    const Rgb dark = mix(base, {0, 0, 0}, 0.25);

    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);

    // Two soft circles so the cards do not look like flat swatches.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_arc(cr, w * 0.85, h * 0.15, std::min(w, h) * 0.35, 0, 2 * G_PI);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.1, h * 0.95, std::min(w, h) * 0.25, 0, 2 * G_PI);
    cairo_fill(cr);

    PangoLayout* title = pango_cairo_create_layout(cr);
    // A 300-pixel-wide card gets a 25-pixel margin and 250 pixels for text; the margin is never
    // below 6.
    const int margin = std::max(6, order.width / 12);
    const int textWidth = order.width - 2 * margin;
    // The title is a seventh of the shorter side, held between 10 and 64 pixels: a 300×300 card
    // gets about 42.9.
    const double titlePx = std::clamp(std::min(w, h) / 7.0, 10.0, 64.0);
    const int titleHeight = layoutText(title, order.title, titlePx, textWidth);
    PangoLayout* subtitle = nullptr;
    int subtitleHeight = 0;
    if (!order.subtitle.empty()) {
        subtitle = pango_cairo_create_layout(cr);
        subtitleHeight = layoutText(subtitle, order.subtitle, titlePx * 0.5, textWidth);
    }
    const double gap = subtitle ? titlePx * 0.3 : 0;
    // Centres the block vertically: a 100-pixel title alone on a 300-pixel card starts at 100.
    double y = (h - titleHeight - gap - subtitleHeight) / 2;

    // The shadow is drawn first, 2 pixels down and to the right in 30% black, and the white title
    // is drawn over it.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_move_to(cr, margin + 2, y + 2);
    pango_cairo_show_layout(cr, title);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, margin, y);
    pango_cairo_show_layout(cr, title);
    g_object_unref(title);
    if (subtitle) {
        y += titleHeight + gap;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_move_to(cr, margin, y);
        pango_cairo_show_layout(cr, subtitle);
        g_object_unref(subtitle);
    }

    cairo_destroy(cr);
    std::string png;
    // The lambda captures nothing, so it converts to the plain function pointer Cairo's stream
    // writer expects; the target string arrives as the closure.
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const bool encoded = cairo_surface_write_to_png_stream(surface, append, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return encoded ? png : std::string();
}

bool CataloguePictures::drawAll(const std::vector<PictureOrder>& orders) const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    // These are static, so the bytes are shared by every instance and call in the process,
    // whatever folder is being written.
    static std::mutex cacheMutex;
    static std::map<std::string, std::shared_ptr<const std::string>> drawn;  // order key -> PNG bytes
    auto keyOf = [](const PictureOrder& order) {
        return fmt::format("{}|{}x{}|{:06x}|{}|{}", order.fileName, order.width, order.height, order.colour,
                           order.title, order.subtitle);
    };

    std::atomic<std::size_t> next{0};
    std::atomic<bool> allWritten{true};
    auto work = [&] {
        // Each next++ hands one index to one thread, so every order is handled exactly once.
        for (std::size_t i = next++; i < orders.size(); i = next++) {
            const auto key = keyOf(orders[i]);
            std::shared_ptr<const std::string> png;
            {
                std::lock_guard lock(cacheMutex);
                if (auto found = drawn.find(key); found != drawn.end()) png = found->second;
            }
            // Rendering happens outside the lock so threads can draw in parallel. If two orders
            // share a key and both miss, both render, and emplace keeps the first.
            if (!png) {
                png = std::make_shared<const std::string>(render(orders[i]));
                // A failed render is not cached, so a later call tries it again.
                if (png->empty()) {
                    allWritten = false;
                    continue;
                }
                std::lock_guard lock(cacheMutex);
                drawn.emplace(key, png);
            }
            std::ofstream out(folder_ / orders[i].fileName, std::ios::binary);
            out.write(png->data(), static_cast<std::streamsize>(png->size()));
            if (!out) allWritten = false;
        }
    };
    // Uses 1 to 4 threads, and a hardware_concurrency of 0 gives 1. The calling thread counts as
    // one of them.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    // Clearing joins the jthreads, which must finish before allWritten is read and before the
    // locals captured by reference go out of scope.
    workers.clear();
    return allWritten;
}

}  // namespace server
