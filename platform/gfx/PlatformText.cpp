#include "platform/gfx/PlatformText.h"

#include "platform/System.h"
#include "platform/MacRoman.h"
#include "platform/gfx/CairoBridge.h"
#include "platform/gfx/PangoBridge.h"
#include "platform/gfx/PlatformKeptLayouts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// Pango starts short threads of its own to read the font configuration and sort the
// fonts that match a description ("[pango] FcInit", "[pango] FcFontSetSort"...); they
// end on their own, detached. Waits until none runs, two seconds at the most.
void WaitForPangoThreads() {
    constexpr std::string_view kPrefix = "[pango]";
    for (int round = 0; round < 400; ++round) {
        bool running = false;
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            if (std::getline(comm, name) && name.compare(0, kPrefix.size(), kPrefix) == 0) {
                running = true;
                break;
            }
        }
        if (!running) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

void PlatformUseBundledFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef KAMBRIO_FONTS_CONF
        // Our own font set in every back end, so text measures the same everywhere.
        // Set before fontconfig first loads its configuration.
        setenv("FONTCONFIG_FILE", KAMBRIO_FONTS_CONF, 1);
#endif
        // Pango's font map goes at exit, so that leak checkers see only our own leaks
        // (fontconfig keeps its own memory reachable until the end); and the exit waits
        // for the threads pango starts on its own to load fonts, so that nothing of it
        // still runs while the program is taken down.
        std::atexit([] {
            pango_cairo_font_map_set_default(nullptr);
            WaitForPangoThreads();
        });
    });
}

namespace {

void ApplyOptions(PangoContext* context, cairo_antialias_t antialias = CAIRO_ANTIALIAS_GRAY) {
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, antialias);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

void SetStyleAndText(PangoLayout* layout, const PlatformTextStyle& style, std::string_view utf8) {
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
}

// The style and text as a key: every part of the style counts.
std::string TextKey(const PlatformTextStyle& style, std::string_view utf8) {
    std::string key;
    key.reserve(style.family.size() + utf8.size() + 16);
    key.append(style.family).push_back('\0');
    key.append(reinterpret_cast<const char*>(&style.size), sizeof style.size);
    key.push_back(char(style.bold | style.italic << 1 | style.underline << 2 | style.condensed << 3 |
                       style.extended << 4));
    key.append(utf8);
    return key;
}

// The layouts a thread keeps. A layout depends on its pango context, which takes from
// the cairo context its transformation (less the translation) and its target's font
// options: one pango context is made for each such state met, the first time, exactly
// as a layout made anew makes its own, and never changed after (changing it would lay
// out again every layout on it). A text's layout is kept per pango context, style and
// text, the least recently drawn going first past the limit.
class KeptLayouts {
public:
    KeptLayouts() : fProbe(cairo_font_options_create()) {}
    ~KeptLayouts() {
        Clear();
        cairo_font_options_destroy(fProbe);
    }
    KeptLayouts(const KeptLayouts&) = delete;
    KeptLayouts& operator=(const KeptLayouts&) = delete;

    PlatformLaidOutText Find(cairo_t* cr, const PlatformTextStyle& style, std::string_view utf8,
                             cairo_antialias_t antialias) {
        if (fLimit == 0) Clear();
        const size_t context = ContextFor(cr, antialias);
        std::string key = TextKey(style, utf8);
        key.insert(key.begin(), char(context));
        if (const auto found = fByKey.find(key); found != fByKey.end()) {
            fOrder.splice(fOrder.begin(), fOrder, found->second);
            return found->second->text;
        }
        PlatformLaidOutText text;
        text.layout = pango_layout_new(fContexts[context].context);
        SetStyleAndText(text.layout, style, utf8);
        PangoRectangle logical;
        pango_layout_get_extents(text.layout, nullptr, &logical);
        text.width = double(logical.width) / PANGO_SCALE;
        text.baseline = double(pango_layout_get_baseline(text.layout)) / PANGO_SCALE;
        fOrder.push_front({std::move(key), text});
        fByKey.emplace(fOrder.front().key, fOrder.begin());
        Trim();
        return text;
    }
    size_t SetLimit(size_t limit) {
        const size_t was = fLimit;
        fLimit = limit;
        if (fLimit == 0) Clear();
        Trim();
        return was;
    }
    size_t Count() const { return fOrder.size(); }

private:
    struct Context {
        double matrix[4];
        cairo_font_options_t* target;
        cairo_antialias_t antialias;
        PangoContext* context;
    };
    struct Entry {
        std::string key;
        PlatformLaidOutText text;
    };
    // A few states are met (the window's, a flipped text space, printing): past that
    // many, all is made again.
    static constexpr size_t kMaxContexts = 8;

    size_t ContextFor(cairo_t* cr, cairo_antialias_t antialias) {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        if (map != fMap) {
            Clear();
            fMap = map;
        }
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_surface_get_font_options(cairo_get_target(cr), fProbe);
        for (size_t n = 0; n < fContexts.size(); ++n) {
            const Context& c = fContexts[n];
            if (c.matrix[0] == m.xx && c.matrix[1] == m.yx && c.matrix[2] == m.xy && c.matrix[3] == m.yy &&
                c.antialias == antialias && cairo_font_options_equal(c.target, fProbe))
                return n;
        }
        if (fContexts.size() >= kMaxContexts) Clear();
        Context made{{m.xx, m.yx, m.xy, m.yy}, cairo_font_options_copy(fProbe), antialias, pango_cairo_create_context(cr)};
        ApplyOptions(made.context, antialias);
        fContexts.push_back(made);
        return fContexts.size() - 1;
    }
    // The one just drawn stays, whatever the limit.
    void Trim() {
        while (fOrder.size() > std::max<size_t>(fLimit, 1)) {
            fByKey.erase(fOrder.back().key);
            g_object_unref(fOrder.back().text.layout);
            fOrder.pop_back();
        }
    }
    void Clear() {
        for (Entry& e : fOrder) g_object_unref(e.text.layout);
        fOrder.clear();
        fByKey.clear();
        for (Context& c : fContexts) {
            g_object_unref(c.context);
            cairo_font_options_destroy(c.target);
        }
        fContexts.clear();
    }

    // About two screens of list cells, each measured and drawn: a few megabytes.
    size_t fLimit = 2048;
    PangoFontMap* fMap = nullptr;
    cairo_font_options_t* fProbe;
    std::vector<Context> fContexts;
    std::list<Entry> fOrder;  // the most recently drawn first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> fByKey;
};

// The thread's layouts go when it ends (on the main thread before the statics and the
// font map). Text drawn later still, by a static going, is laid out anew each time.
thread_local KeptLayouts* tKeptLayouts = nullptr;
thread_local bool tKeptLayoutsReleased = false;

struct KeptLayoutsRelease {
    ~KeptLayoutsRelease() {
        delete tKeptLayouts;
        tKeptLayouts = nullptr;
        tKeptLayoutsReleased = true;
    }
};

KeptLayouts& ThreadLayouts() {
    if (tKeptLayouts) return *tKeptLayouts;
    if (tKeptLayoutsReleased) {
        tKeptLayouts = new KeptLayouts;
        tKeptLayouts->SetLimit(0);
        return *tKeptLayouts;
    }
    thread_local KeptLayoutsRelease release;
    tKeptLayouts = new KeptLayouts;
    return *tKeptLayouts;
}

}  // namespace

PangoLayout* PlatformNewLayout(cairo_t* cr, const PlatformTextStyle& style, std::string_view utf8) {
    PlatformUseBundledFonts();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* context = pango_layout_get_context(layout);
    ApplyOptions(context);
    pango_layout_context_changed(layout);
    SetStyleAndText(layout, style, utf8);
    return layout;
}

PlatformLaidOutText PlatformKeptLayout(cairo_t* cr, const PlatformTextStyle& style, std::string_view utf8,
                                       cairo_antialias_t antialias) {
    PlatformUseBundledFonts();
    return ThreadLayouts().Find(cr, style, utf8, antialias);
}

size_t PlatformSetKeptLayoutLimit(size_t limit) { return ThreadLayouts().SetLimit(limit); }

size_t PlatformKeptLayoutCount() { return ThreadLayouts().Count(); }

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
    std::string key = TextKey(style, utf8);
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
