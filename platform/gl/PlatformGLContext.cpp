#include "platform/gl/PlatformGLContext.h"

#include "platform/Library.h"
#include "platform/gfx/CairoBridge.h"
#include "platform/gfx/PangoBridge.h"
#include "platform/gl/PlatformGLFunctions.h"

#include <GL/osmesa.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {

// The renderer's own calls, beside the GL ones.
struct OSMesaFunctions {
    decltype(&::OSMesaCreateContextExt) CreateContextExt = nullptr;
    decltype(&::OSMesaDestroyContext) DestroyContext = nullptr;
    decltype(&::OSMesaMakeCurrent) MakeCurrent = nullptr;
    decltype(&::OSMesaGetCurrentContext) GetCurrentContext = nullptr;
};

struct Renderer {
    OSMesaFunctions mesa;
    PlatformGLFunctions gl;
};

const Renderer* LoadRenderer(const char* name) {
    const std::string without = "les graphiques en relief ne sont pas dessinés";
    void* library = PlatformOpenLibrary(name, without);
    if (!library) return nullptr;
    // Kept loaded for the life of the process, as if it were linked.
    auto* renderer = new Renderer;
    bool complete = PlatformBind(library, name, "OSMesaCreateContextExt", renderer->mesa.CreateContextExt, without) &&
                    PlatformBind(library, name, "OSMesaDestroyContext", renderer->mesa.DestroyContext, without) &&
                    PlatformBind(library, name, "OSMesaMakeCurrent", renderer->mesa.MakeCurrent, without) &&
                    PlatformBind(library, name, "OSMesaGetCurrentContext", renderer->mesa.GetCurrentContext, without);
#define PLATFORM_GL_BIND(fn) complete = complete && PlatformBind(library, name, "gl" #fn, renderer->gl.fn, without);
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_BIND)
#undef PLATFORM_GL_BIND
    if (complete) return renderer;
    delete renderer;
    return nullptr;
}

const Renderer* TheRenderer() {
    static const Renderer* const renderer = LoadRenderer(KAMBRIO_OSMESA_LIBRARY);
    return renderer;
}

const OSMesaFunctions& Mesa() {
    return TheRenderer()->mesa;
}

// Where a scene point lands in the window, as the GL utility library's projection does:
// the model-view then the projection matrix (column-major), the perspective division,
// then the depth range 0–1 and the viewport.
bool Project(const GLdouble model[16], const GLdouble projection[16], const GLint viewport[4], const GLdouble in[3],
             GLdouble out[3]) {
    auto transform = [](const GLdouble m[16], const GLdouble v[4], GLdouble r[4]) {
        for (int i = 0; i < 4; ++i) r[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i] * v[3];
    };
    const GLdouble point[4] = {in[0], in[1], in[2], 1.0};
    GLdouble eye[4], clip[4];
    transform(model, point, eye);
    transform(projection, eye, clip);
    if (clip[3] == 0.0) return false;
    for (int i = 0; i < 3; ++i) clip[i] = clip[i] / clip[3] * 0.5 + 0.5;
    out[0] = clip[0] * viewport[2] + viewport[0];
    out[1] = clip[1] * viewport[3] + viewport[1];
    out[2] = clip[2];
    return true;
}

// The renderer picks its rasterizer once, when its first context is made: the fast one
// varies with the processor and its thread count, the simple one gives the same pixels
// everywhere, which goldens and picking by colour rely on. The simple one would also
// interpret each lit vertex, most of a scene's time; it compiles them instead (the same
// lighting, as near as a rounding), while its pixels stay its own.
void ChooseStableRasterizer() {
    const char* now = std::getenv("GALLIUM_DRIVER");
    if (!now || std::strcmp(now, "softpipe") != 0) setenv("GALLIUM_DRIVER", "softpipe", 1);
    setenv("SOFTPIPE_DEBUG", "use_llvm", 1);
}

OSMesaContext Native(void* context) {
    return static_cast<OSMesaContext>(context);
}

} // namespace

const PlatformGLFunctions& PlatformGL() {
    assert(TheRenderer());
    return TheRenderer()->gl;
}

const PlatformGLFunctions* PlatformLoadGL(const char* library) {
    const Renderer* renderer = library ? LoadRenderer(library) : TheRenderer();
    return renderer ? &renderer->gl : nullptr;
}

PlatformGLContext::PlatformGLContext(int width, int height) : fWidth(width), fHeight(height) {}

std::unique_ptr<PlatformGLContext> PlatformGLContext::Create(int width, int height, PlatformGLFormat format) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw PlatformGLError("GL context of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels: each side must be from 1 to " + std::to_string(kMaxSide));
    if (format.depthBits < 0 || format.stencilBits < 0)
        throw PlatformGLError("GL context: negative depth or stencil size");
    ChooseStableRasterizer();
    if (!TheRenderer())
        throw PlatformGLError("no off-screen GL context can be made: the software renderer " KAMBRIO_OSMESA_LIBRARY
                              " is missing");
    std::unique_ptr<PlatformGLContext> gl(new PlatformGLContext(width, height));
    gl->fContext = Mesa().CreateContextExt(OSMESA_RGBA, format.depthBits, format.stencilBits, 0, nullptr);
    if (!gl->fContext)
        throw PlatformGLError("no off-screen GL context could be made (software renderer missing?)");
    gl->fBuffer.assign(size_t(width) * size_t(height) * 4, 0);
    gl->MakeCurrent();
    PlatformGL().Viewport(0, 0, width, height);
    return gl;
}

PlatformGLContext::~PlatformGLContext() {
    if (!fContext) return;
    if (IsCurrent()) Mesa().MakeCurrent(nullptr, nullptr, 0, 0, 0);
    Mesa().DestroyContext(Native(fContext));
}

void PlatformGLContext::MakeCurrent() {
    if (!Mesa().MakeCurrent(Native(fContext), fBuffer.data(), GL_UNSIGNED_BYTE, fWidth, fHeight))
        throw PlatformGLError("the off-screen GL context could not be made current");
}

bool PlatformGLContext::IsCurrent() const {
    return fContext && Mesa().GetCurrentContext() == Native(fContext);
}

bool PlatformGLContext::Project(double x, double y, double z, PlatformFPoint& at) {
    if (!IsCurrent()) MakeCurrent();
    const PlatformGLFunctions& gl = PlatformGL();
    GLdouble model[16], projection[16];
    GLint viewport[4];
    gl.GetDoublev(GL_MODELVIEW_MATRIX, model);
    gl.GetDoublev(GL_PROJECTION_MATRIX, projection);
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    const GLdouble point[3] = {x, y, z};
    GLdouble window[3];
    if (!::Project(model, projection, viewport, point, window)) return false;
    if (window[2] < 0 || window[2] > 1) return false;
    // Window y grows upwards from the bottom row; images count rows from the top.
    at = {float(window[0]), float(fHeight - window[1])};
    return true;
}

bool PlatformGLContext::DrawText(const PlatformTextStyle& style, std::string_view utf8, double x, double y,
                                 double z, PlatformRGBA color) {
    PlatformFPoint at;
    if (utf8.empty() || !Project(x, y, z, at)) return false;
    fLabels.push_back({style, std::string(utf8), at, color});
    return true;
}

std::vector<uint8_t> PlatformGLContext::ReadPixelsRGBA() {
    if (!IsCurrent()) MakeCurrent();
    const PlatformGLFunctions& gl = PlatformGL();
    gl.Finish();
    std::vector<uint8_t> rgba(size_t(fWidth) * size_t(fHeight) * 4);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, fWidth, fHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (gl.GetError() != GL_NO_ERROR) throw PlatformGLError("the off-screen GL scene could not be read back");
    return rgba;
}

PlatformImage PlatformGLContext::ReadPixels() {
    return ReadPixels(fWidth, fHeight);
}

PlatformImage PlatformGLContext::ReadPixels(int width, int height) {
    PlatformImage image;
    ReadPixels(width, height, image);
    return image;
}

void PlatformGLContext::ReadPixels(int width, int height, PlatformImage& into) {
    width = std::clamp(width, 1, fWidth);
    height = std::clamp(height, 1, fHeight);
    if (!IsCurrent()) MakeCurrent();
    PlatformGL().Finish();
    if (PlatformGL().GetError() != GL_NO_ERROR) throw PlatformGLError("the off-screen GL scene could not be read back");
    // The renderer draws into our own buffer, RGBA with the bottom row first: read it
    // there rather than through a copy.
    const std::vector<uint8_t>& rgba = fBuffer;
    // Every pixel of the image is written below.
    if (into.IsNull() || into.Width() != width || into.Height() != height)
        into = PlatformImage(width, height);
    cairo_surface_t* surface = PlatformCairoSurface(into);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row) {
        // GL's first row is the bottom one.
        const uint8_t* from = &rgba[size_t(height - 1 - row) * size_t(fWidth) * 4];
        auto* to = reinterpret_cast<uint32_t*>(data + size_t(row) * size_t(stride));
        for (int col = 0; col < width; ++col, from += 4) {
            // cairo keeps alpha premultiplied; an opaque scene needs no multiplying.
            const uint32_t a = from[3];
            if (a == 255) {
                to[col] = 0xFF000000u | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
                continue;
            }
            const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            to[col] = (a << 24) | (pre(from[0]) << 16) | (pre(from[1]) << 8) | pre(from[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    if (!fLabels.empty()) {
        cairo_t* cr = cairo_create(surface);
        for (const Label& label : fLabels) {
            PangoLayout* layout = PlatformNewLayout(cr, label.style, label.text);
            const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
            cairo_set_source_rgba(cr, label.color.r, label.color.g, label.color.b, label.color.a);
            // Labels were placed in the whole buffer, whose top row lies above this part's.
            cairo_move_to(cr, label.at.x, label.at.y - (fHeight - height) - baseline);
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
}
