#include "gfx/TextSystem.h"

#include <pango/pangocairo.h>

#include <map>
#include <utility>

#include "base/Log.h"

namespace gfx::text_system {

namespace {

PangoContext* makeContext() {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72.0);
    PangoContext* context = pango_font_map_create_context(fontMap);
    g_object_unref(fontMap);  // the context keeps it

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("zh-cn"));

    // Say once when the system family is missing: text then measures with a fallback.
    PangoFontDescription* description = describe(Font::system(12));
    PangoFont* font = pango_font_map_load_font(pango_context_get_font_map(context), context, description);
    if (font) {
        PangoFontDescription* loaded = pango_font_describe(font);
        const char* family = pango_font_description_get_family(loaded);
        if (!family || Font::systemFamily != family)
            base::log("System font {} is not installed; text uses {}", Font::systemFamily,
                      family ? family : "?");
        pango_font_description_free(loaded);
        g_object_unref(font);
    }
    pango_font_description_free(description);
    return context;
}

}  // namespace

PangoContext* context() {
    static PangoContext* shared = makeContext();
    return shared;
}

PangoFontDescription* describe(const Font& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family_static(description, Font::systemFamily.data());
    pango_font_description_set_weight(description, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, font.size() * PANGO_SCALE);
    return description;
}

LineMetrics lineMetrics(const Font& font) {
    static std::map<std::pair<double, bool>, LineMetrics> cache;
    const auto key = std::make_pair(font.size(), font.isBold());
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    // Measured on a real line so that it agrees with what layouts report.
    PangoLayout* layout = pango_layout_new(context());
    PangoFontDescription* description = describe(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, "中Ag", -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    g_object_unref(layout);

    const LineMetrics metrics{baseline, logical.height / double(PANGO_SCALE) - baseline};
    if (cache.size() >= 64) cache.clear();  // sizes in use are few; bound it anyway
    cache.emplace(key, metrics);
    return metrics;
}

}  // namespace gfx::text_system

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its font patterns for the life of the process and loses
// track of some of them on purpose; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
