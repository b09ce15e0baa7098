#include "platform/gl/PlatformGLContext.h"

#include "platform/gfx/CairoBridge.h"
#include "platform/gfx/PangoBridge.h"

#include <GL/glu.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The renderer picks its rasterizer once, when its first context is made: the fast one
// varies with the processor and its thread count, the simple one gives the same pixels
// everywhere, which goldens and picking by colour rely on.
void ChooseStableRasterizer() {
    const char* now = std::getenv("GALLIUM_DRIVER");
    if (!now || std::strcmp(now, "softpipe") != 0) setenv("GALLIUM_DRIVER", "softpipe", 1);
}

OSMesaContext Native(void* context) {
    return static_cast<OSMesaContext>(context);
}

} // namespace

PlatformGLContext::PlatformGLContext(int width, int height) : fWidth(width), fHeight(height) {}

std::unique_ptr<PlatformGLContext> PlatformGLContext::Create(int width, int height, PlatformGLFormat format) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw PlatformGLError("GL context of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels: each side must be from 1 to " + std::to_string(kMaxSide));
    if (format.depthBits < 0 || format.stencilBits < 0)
        throw PlatformGLError("GL context: negative depth or stencil size");
    ChooseStableRasterizer();
    std::unique_ptr<PlatformGLContext> gl(new PlatformGLContext(width, height));
    gl->fContext = OSMesaCreateContextExt(OSMESA_RGBA, format.depthBits, format.stencilBits, 0, nullptr);
    if (!gl->fContext)
        throw PlatformGLError("no off-screen GL context could be made (software renderer missing?)");
    gl->fBuffer.assign(size_t(width) * size_t(height) * 4, 0);
    gl->MakeCurrent();
    glViewport(0, 0, width, height);
    return gl;
}

PlatformGLContext::~PlatformGLContext() {
    if (!fContext) return;
    if (IsCurrent()) OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(Native(fContext));
}

void PlatformGLContext::MakeCurrent() {
    if (!OSMesaMakeCurrent(Native(fContext), fBuffer.data(), GL_UNSIGNED_BYTE, fWidth, fHeight))
        throw PlatformGLError("the off-screen GL context could not be made current");
}

bool PlatformGLContext::IsCurrent() const {
    return fContext && OSMesaGetCurrentContext() == Native(fContext);
}

bool PlatformGLContext::Project(double x, double y, double z, PlatformFPoint& at) {
    if (!IsCurrent()) MakeCurrent();
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return false;
    if (wz < 0 || wz > 1) return false;
    // Window y grows upwards from the bottom row; images count rows from the top.
    at = {float(wx), float(fHeight - wy)};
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
    glFinish();
    std::vector<uint8_t> rgba(size_t(fWidth) * size_t(fHeight) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fWidth, fHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) throw PlatformGLError("the off-screen GL scene could not be read back");
    return rgba;
}

PlatformImage PlatformGLContext::ReadPixels() {
    return ReadPixels(fWidth, fHeight);
}

PlatformImage PlatformGLContext::ReadPixels(int width, int height) {
    width = std::clamp(width, 1, fWidth);
    height = std::clamp(height, 1, fHeight);
    if (!IsCurrent()) MakeCurrent();
    glFinish();
    if (glGetError() != GL_NO_ERROR) throw PlatformGLError("the off-screen GL scene could not be read back");
    // The renderer draws into our own buffer, RGBA with the bottom row first: read it
    // there rather than through a copy.
    const std::vector<uint8_t>& rgba = fBuffer;
    PlatformImage image(width, height);
    cairo_surface_t* surface = PlatformCairoSurface(image);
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
    return image;
}
