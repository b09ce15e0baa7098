// The fixed-function GL a scene draws with, taken from the software renderer, which is
// loaded with the first context (it is large, and most runs draw no GL scene):
// PlatformGL().Viewport(…) stands for glViewport(…).
#pragma once

#include <GL/gl.h>

#define PLATFORM_GL_FUNCTIONS(X)                                                                                   \
    X(Begin) X(BlendFunc) X(Clear) X(ClearColor) X(ClearDepth) X(Color3f) X(Color3ub) X(ColorMaterial)            \
    X(CullFace) X(Disable) X(Enable) X(End) X(Finish) X(Frustum) X(GetDoublev) X(GetError) X(GetIntegerv) X(Hint)  \
    X(Lightfv) X(LoadIdentity) X(Materialf) X(Materialfv) X(MatrixMode) X(Normal3f) X(PixelStorei) X(ReadPixels)   \
    X(Rotatef) X(ShadeModel) X(Translatef) X(Vertex3f) X(Viewport)

struct PlatformGLFunctions {
#define PLATFORM_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_MEMBER)
#undef PLATFORM_GL_MEMBER
};

// The renderer's functions, for the thread's current context; only once a
// PlatformGLContext was made (Create throws when the renderer cannot be loaded).
const PlatformGLFunctions& PlatformGL();

// Loads the renderer's functions from the library of that name (the program's own
// renderer for null); null, said once on standard error, when it cannot be loaded.
const PlatformGLFunctions* PlatformLoadGL(const char* library = nullptr);
