#include "gfx/TextSystem.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <map>
#include <utility>

#include "base/Log.h"

namespace gfx::text_system {

namespace {

// The fonts text is drawn with: the system family's folder and, for the
// few characters it lacks, the DejaVu folder every fontconfig setup has and
// the colour emoji font's folder (scripts/setup-deps.sh installs it), so
// every emoji a person can type draws as a picture, not as a box.
// A configuration that knows only these (and the rules the system's own
// applies to them: slight hinting and antialiasing asked for, no hinting of
// the system family, bold made from the regular face, emoji runs asking for
// the emoji font, whose pictures are scaled from their one size to the
// size asked for) is read in well under
// a millisecond, where the system's reads some forty files and every font
// folder; each lookup then sorts two families' fonts instead of every
// installed one. Its font list comes from the system's font caches.
constexpr const char* kFontConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/wqy</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/noto</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern"><edit name="hintstyle" mode="append"><const>hintslight</const></edit></match>
  <match target="pattern"><edit name="antialias" mode="append"><bool>true</bool></edit></match>
  <match target="pattern"><edit name="lcdfilter" mode="append"><const>lcddefault</const></edit></match>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>emoji</family><prefer><family>Noto Color Emoji</family></prefer></alias>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix>
          <name>pixelsizefixupfactor</name><double>0</double>
          <double>0</double><name>pixelsizefixupfactor</name>
        </matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
  <match target="font">
    <test name="family"><string>WenQuanYi Micro Hei</string></test>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Sans</string></test>
    <test compare="less" name="pixelsize"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

// The configuration above, or nullptr where the system family is not in
// those folders (another system's layout): the system's own then serves.
FcConfig* makeFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    bool ready = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontConfiguration),
                                                FcTrue) &&
                 FcConfigBuildFonts(config);
    if (ready) {
        FcPattern* family = FcPatternCreate();
        FcPatternAddString(family, FC_FAMILY, reinterpret_cast<const FcChar8*>(Font::systemFamily.data()));
        FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* found = FcFontList(config, family, fields);
        ready = found && found->nfont > 0;
        if (found) FcFontSetDestroy(found);
        FcObjectSetDestroy(fields);
        FcPatternDestroy(family);
    }
    if (ready) return config;
    FcConfigDestroy(config);
    return nullptr;
}

PangoContext* makeContext() {
    // Made current before Pango starts, so fontconfig never reads the system's configuration.
    FcConfig* fonts = makeFontConfiguration();
    if (fonts) FcConfigSetCurrent(fonts);
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    if (fonts) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), fonts);
        FcConfigDestroy(fonts);  // the font map and fontconfig keep it
    }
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
