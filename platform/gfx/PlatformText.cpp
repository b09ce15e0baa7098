#include "platform/gfx/PlatformText.h"

#include "platform/System.h"
#include "platform/MacRoman.h"
#include "platform/gfx/CairoBridge.h"
#include "platform/gfx/PangoBridge.h"


#include <cmath>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

void PlatformUseBundledFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef KAMBRIO_FONTS_CONF
        // Our own font set in every back end, so text measures the same everywhere.
        // Set before fontconfig first loads its configuration.
        setenv("FONTCONFIG_FILE", KAMBRIO_FONTS_CONF, 1);
#endif
        // Pango's font map goes at exit, so that leak checkers see only our own leaks
        // (fontconfig keeps its own memory reachable until the end).
        std::atexit([] {
            pango_cairo_font_map_set_default(nullptr);
        });
    });
}

namespace {

void ApplyOptions(PangoContext* context) {
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

}  // namespace

PangoLayout* PlatformNewLayout(cairo_t* cr, const PlatformTextStyle& style, std::string_view utf8) {
    PlatformUseBundledFonts();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* context = pango_layout_get_context(layout);
    ApplyOptions(context);
    pango_layout_context_changed(layout);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, style.family.c_str());
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(desc, style.condensed  ? PANGO_STRETCH_CONDENSED
                                             : style.extended ? PANGO_STRETCH_EXPANDED
                                                              : PANGO_STRETCH_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (style.underline) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    return layout;
}

std::string PlatformFonts::FamilyForNumber(int16_t number) {
    if (number == 0 || number == 1) return "Lucida Grande";
    unsigned char name[256] = {0};
    PlatformGetFontName(number, name);
    if (name[0] == 0) return "Lucida Grande";
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
}

PlatformTextStyle PlatformFonts::StyleFor(int16_t fontNumber, int16_t size, uint8_t face) {
    PlatformTextStyle style;
    style.family = FamilyForNumber(fontNumber);
    style.size = size > 0 ? size : 12;
    style.bold = face & 0x01;
    style.italic = face & 0x02;
    style.underline = face & 0x04;
    style.condensed = face & 0x20;
    style.extended = face & 0x40;
    return style;
}

namespace {

// Lists and tables measure the same few texts again on every redraw (to cut them to
// their columns, to align them right), and each measure lays the text out anew: the
// measures are kept, per style and text. The font set is fixed for the process, so a
// kept measure stays true; the store is emptied when it grows large.
struct KeptMeasures {
    std::mutex lock;
    std::unordered_map<std::string, PlatformTextMetrics> byKey;
};

constexpr size_t kMaxKeptMeasures = 1 << 14;

KeptMeasures& Kept() {
    static KeptMeasures* kept = new KeptMeasures; // outlives every static that measures at exit
    return *kept;
}

std::string MeasureKey(const PlatformTextStyle& style, std::string_view utf8) {
    std::string key;
    key.reserve(style.family.size() + utf8.size() + 16);
    key.append(style.family).push_back('\0');
    key.append(reinterpret_cast<const char*>(&style.size), sizeof style.size);
    key.push_back(char(style.bold | style.italic << 1 | style.underline << 2 | style.condensed << 3 |
                       style.extended << 4));
    key.append(utf8);
    return key;
}

PlatformTextMetrics MeasureAnew(const PlatformTextStyle& style, std::string_view utf8) {
    static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    PangoLayout* layout = PlatformNewLayout(cr, style, utf8);
    PlatformTextMetrics m;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    m.width = double(logical.width) / PANGO_SCALE;
    PangoFontMetrics* fm =
        pango_context_get_metrics(pango_layout_get_context(layout), pango_layout_get_font_description(layout), nullptr);
    m.ascent = double(pango_font_metrics_get_ascent(fm)) / PANGO_SCALE;
    m.descent = double(pango_font_metrics_get_descent(fm)) / PANGO_SCALE;
    pango_font_metrics_unref(fm);
    g_object_unref(layout);
    cairo_destroy(cr);
    return m;
}

}  // namespace

PlatformTextMetrics PlatformMeasureText(const PlatformTextStyle& style, std::string_view utf8) {
    std::string key = MeasureKey(style, utf8);
    KeptMeasures& kept = Kept();
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        const auto found = kept.byKey.find(key);
        if (found != kept.byKey.end()) return found->second;
    }
    const PlatformTextMetrics m = MeasureAnew(style, utf8);
    std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.byKey.size() >= kMaxKeptMeasures) kept.byKey.clear();
    kept.byKey.emplace(std::move(key), m);
    return m;
}
