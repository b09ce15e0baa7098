// Off-screen GL: a software renderer drawing fixed-function GL (and GLU) into an RGBA
// buffer of our own, read back as a kit image. Rendering is forced onto the simple
// software rasterizer so the same scene gives the same pixels on every machine and run.
// Text cannot go through GL here (the usual bitmap fonts need a display): labels are
// placed at scene points projected with the current matrices, as a raster position
// would be, and drawn by pango over the read-back image.
#pragma once

#include "platform/gfx/PlatformGeometry.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformText.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Thrown when no context can be made or used; what() says why in words.
class PlatformGLError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlatformGLFormat {
    int depthBits = 24;
    int stencilBits = 8;
};

class PlatformGLContext {
public:
    // Largest side accepted, that of the renderer.
    static constexpr int kMaxSide = 16384;

    // A context drawing into a width × height buffer, made current. Throws PlatformGLError
    // for a side below 1 or above kMaxSide, or when the renderer gives no context.
    static std::unique_ptr<PlatformGLContext> Create(int width, int height, PlatformGLFormat format = {});
    ~PlatformGLContext();
    PlatformGLContext(const PlatformGLContext&) = delete;
    PlatformGLContext& operator=(const PlatformGLContext&) = delete;

    int Width() const { return fWidth; }
    int Height() const { return fHeight; }

    // Makes this the thread's current context (Create already did); throws PlatformGLError
    // when the renderer refuses.
    void MakeCurrent();
    bool IsCurrent() const;

    // Where a scene point lands with the current matrices and viewport, in image
    // coordinates (origin top left, y down); false when it falls outside the depth
    // range, as a raster position would be invalid there.
    bool Project(double x, double y, double z, PlatformFPoint& at);

    // A label whose baseline starts at the projected scene point, drawn over the scene
    // when it is read back; labels at points that do not project are dropped, as GL
    // drops text at an invalid raster position. Answers whether it was kept.
    bool DrawText(const PlatformTextStyle& style, std::string_view utf8, double x, double y, double z,
                  PlatformRGBA color = {0, 0, 0, 1});
    void ClearText() { fLabels.clear(); }

    // The finished scene as bytes, RGBA, bottom row first (GL's order).
    std::vector<uint8_t> ReadPixelsRGBA();
    // The finished scene as an image, top row first, with the labels drawn over it.
    PlatformImage ReadPixels();
    // The lower left width × height of the buffer the same way, for a scene drawn in a
    // viewport of that size at the origin (clamped to the buffer).
    PlatformImage ReadPixels(int width, int height);
    // The same into image, whose pixels are written over when it has that size (those
    // of the images that share them too): a scene drawn again costs no fresh memory.
    void ReadPixels(int width, int height, PlatformImage& into);

private:
    struct Label {
        PlatformTextStyle style;
        std::string text;
        PlatformFPoint at;
        PlatformRGBA color;
    };
    PlatformGLContext(int width, int height);

    int fWidth = 0;
    int fHeight = 0;
    void* fContext = nullptr;     // the renderer's context
    std::vector<uint8_t> fBuffer; // what it draws into, RGBA
    std::vector<Label> fLabels;
};
