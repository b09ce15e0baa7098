#include "platform/System.h"
#include "platform/gl/PlatformGLContext.h"
#include "platform/gl/PlatformGLFunctions.h"
#include "platform/testkit/PlatformImageCompare.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

uint8_t Red(uint32_t argb) {
    return uint8_t(argb >> 16);
}
uint8_t Green(uint32_t argb) {
    return uint8_t(argb >> 8);
}
uint8_t Blue(uint32_t argb) {
    return uint8_t(argb);
}

// A slice of a flat cylinder (a pie portion) from angle a0 to a1, radius r, height h,
// with its normals, lit by two directional lights and seen from above at a tilt.
void DrawSlice(double a0, double a1, double r, double h, int steps) {
    // Top face.
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    glVertex3d(0, 0, h);
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        glVertex3d(r * std::cos(a), r * std::sin(a), h);
    }
    glEnd();
    // Rounded side.
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        glNormal3d(std::cos(a), std::sin(a), 0);
        glVertex3d(r * std::cos(a), r * std::sin(a), h);
        glVertex3d(r * std::cos(a), r * std::sin(a), 0);
    }
    glEnd();
    // The two cut faces.
    for (double a : {a0, a1}) {
        const double sign = a == a0 ? -1 : 1;
        glBegin(GL_QUADS);
        glNormal3d(-std::sin(a) * sign, std::cos(a) * sign, 0);
        glVertex3d(0, 0, 0);
        glVertex3d(0, 0, h);
        glVertex3d(r * std::cos(a), r * std::sin(a), h);
        glVertex3d(r * std::cos(a), r * std::sin(a), 0);
        glEnd();
    }
}

// The scene of the golden: a tilted portion of a pie, lit and smoothly shaded, labelled.
PlatformImage RenderPieSlice(PlatformGLContext& gl) {
    glClearColor(0.43f, 0.47f, 0.65f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    const GLfloat dir0[] = {0.3f, 0.5f, 1.0f, 0.0f};
    const GLfloat dir1[] = {-1.0f, -0.5f, 0.5f, 0.0f};
    const GLfloat dim[] = {0.35f, 0.35f, 0.35f, 1.0f};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, dim);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_NORMALIZE);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(35.0, double(gl.Width()) / gl.Height(), 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Directional lights fixed to the camera: set under the identity.
    glLightfv(GL_LIGHT0, GL_POSITION, dir0);
    glLightfv(GL_LIGHT1, GL_POSITION, dir1);
    gluLookAt(0, -3.4, 3.2, 0, 0, 0.1, 0, 0, 1);

    // The first portion comes forward a little, as a selected one does.
    const double start = -2.2, end = start + 2 * kPi * 0.3, mid = (start + end) / 2;
    glPushMatrix();
    glTranslated(0.12 * std::cos(mid), 0.12 * std::sin(mid), 0);
    glColor3f(0.85f, 0.25f, 0.2f);
    DrawSlice(start, end, 1.0, 0.3, 40);
    glPopMatrix();
    glColor3f(0.2f, 0.55f, 0.85f);
    DrawSlice(end, start + 2 * kPi, 1.0, 0.3, 40);

    PlatformTextStyle style;
    style.family = "Helvetica";
    style.size = 12;
    glDisable(GL_LIGHTING);
    EXPECT_TRUE(gl.DrawText(style, "30 % : Loyer", 0.55 * std::cos(mid), 0.55 * std::sin(mid), 0.32));
    glEnable(GL_LIGHTING);
    return gl.ReadPixels();
}

} // namespace

TEST(GLContext, LitPieSliceMatchesItsGoldenAndIsStableAcrossRenders) {
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    auto gl = PlatformGLContext::Create(200, 160);
    const PlatformImage first = RenderPieSlice(*gl);
    std::string message;
    EXPECT_TRUE(
        PlatformCheckGolden(first, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/gl/pie-slice.png",
                            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/gl/pie-slice-", {}, message))
        << message;
    // The software rasterizer gives the very same pixels again, in a fresh context too.
    gl->ClearText();
    EXPECT_TRUE(PlatformCompareImages(RenderPieSlice(*gl), first, {0, 0, 0, {}}).matches);
    auto again = PlatformGLContext::Create(200, 160);
    EXPECT_TRUE(PlatformCompareImages(RenderPieSlice(*again), first, {0, 0, 0, {}}).matches);
    // The simple rasterizer, whatever the caller's environment asked for.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::string(renderer).find("softpipe"), std::string::npos) << renderer;
}

TEST(GLContext, RowsComeBackTopFirstAndProjectionMatchesThem) {
    auto gl = PlatformGLContext::Create(40, 30);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 40, 0, 30); // GL's y grows upwards
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glRectd(0, 0, 40, 10); // the bottom ten rows in GL terms

    const std::vector<uint8_t> raw = gl->ReadPixelsRGBA();
    ASSERT_EQ(raw.size(), size_t(40 * 30 * 4));
    EXPECT_EQ(raw[0], 255); // GL's first row is the bottom one
    EXPECT_EQ(raw[2], 0);

    const PlatformImage image = gl->ReadPixels();
    ASSERT_EQ(image.Width(), 40);
    ASSERT_EQ(image.Height(), 30);
    EXPECT_EQ(image.Pixel(5, 29), 0xFFFF0000u); // bottom of the image
    EXPECT_EQ(image.Pixel(5, 19), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(5, 0), 0xFF0000FFu);

    PlatformFPoint at;
    ASSERT_TRUE(gl->Project(10, 10, 0, at));
    EXPECT_FLOAT_EQ(at.x, 10);
    EXPECT_FLOAT_EQ(at.y, 20); // 10 rows above the bottom of 30
    // Outside the depth range a label has nowhere to go, as an invalid raster position.
    EXPECT_FALSE(gl->Project(10, 10, 5, at));
    EXPECT_FALSE(gl->DrawText({}, "x", 10, 10, 5));
    EXPECT_FALSE(gl->DrawText({}, "", 10, 10, 0));

    // A label lands at its projected baseline: dark pixels just above the point only.
    ASSERT_TRUE(gl->DrawText({"Helvetica", 10}, "MM", 4, 20, 0));
    const PlatformImage labelled = gl->ReadPixels();
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t p = labelled.Pixel(x, y);
            if (p != 0xFF0000FFu && p != 0xFFFF0000u) {
                ++dark;
                EXPECT_GE(x, 4);
                EXPECT_LE(y, 10); // on or above the baseline row (image row 10)
                EXPECT_GE(y, 0);
            }
        }
    EXPECT_GT(dark, 10);
}

TEST(GLContext, TranslucentPixelsArePremultipliedLikeCairo) {
    auto gl = PlatformGLContext::Create(4, 4);
    glClearColor(1, 0.5f, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    const uint32_t p = gl->ReadPixels().Pixel(1, 1);
    EXPECT_NEAR(int(p >> 24), 128, 1);
    EXPECT_NEAR(int(Red(p)), 128, 1);
    EXPECT_NEAR(int(Green(p)), 64, 1);
    EXPECT_EQ(Blue(p), 0);
}

TEST(GLContext, BadSizesAreRefusedInWords) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{0, 10}, Case{10, 0}, Case{-3, 4}, Case{PlatformGLContext::kMaxSide + 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        try {
            PlatformGLContext::Create(c.width, c.height);
            ADD_FAILURE() << "no error";
        } catch (const PlatformGLError& e) {
            EXPECT_NE(std::string(e.what()).find("each side must be from 1 to"), std::string::npos)
                << e.what();
        }
    }
}

TEST(GLContext, EachContextDrawsIntoItsOwnBuffer) {
    auto a = PlatformGLContext::Create(8, 8);
    auto b = PlatformGLContext::Create(8, 8); // now current
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    a->MakeCurrent();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(b->ReadPixels().Pixel(3, 3), 0xFF00FF00u); // reading makes b current again
    EXPECT_TRUE(b->IsCurrent());
    EXPECT_EQ(a->ReadPixels().Pixel(3, 3), 0xFFFF0000u);
}

// Labels land where the GL utility library projects their points, under perspective,
// turned and moved scenes alike.
TEST(GLContext, LabelsAreProjectedAsTheUtilityLibraryDoes) {
    auto gl = PlatformGLContext::Create(300, 200);
    struct Case {
        const char* what;
        double angle, x, y, z;
    } cases[] = {{"straight on", 0, 0.3, -0.2, 0.1}, {"turned", 35, -0.4, 0.5, 0.25}, {"far side", 170, 0.1, 0.1, -0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1.5, 1.5, -1.0, 1.0, 1.75, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -4);
        glRotatef(float(c.angle), 1, 0.5f, 0);
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx = 0, wy = 0, wz = 0;
        ASSERT_EQ(gluProject(c.x, c.y, c.z, model, projection, viewport, &wx, &wy, &wz), GL_TRUE);
        PlatformFPoint at;
        ASSERT_TRUE(gl->Project(c.x, c.y, c.z, at));
        EXPECT_NEAR(at.x, wx, 1e-3);
        EXPECT_NEAR(at.y, 200 - wy, 1e-3);
    }
}

// The renderer is loaded with the first context; one that cannot be loaded is named on
// standard error and in the log, in words, once, and no context is made of it.
TEST(GLContext, AMissingRendererIsNamedOnce) {
    std::vector<std::string> log;
    PlatformSetLogSink([&](std::string_view line) { log.emplace_back(line); });
    EXPECT_EQ(PlatformLoadGL("libkambrio-no-such-renderer.so.1"), nullptr);
    EXPECT_EQ(PlatformLoadGL("libkambrio-no-such-renderer.so.1"), nullptr);
    PlatformSetLogSink(nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("kambrio : la biblioth\u00e8que libkambrio-no-such-renderer.so.1 ne peut pas \u00eatre "
                           "charg\u00e9e (",
                           0),
              0u)
        << log[0];
    EXPECT_NE(log[0].find(") : les graphiques en relief ne sont pas dessin\u00e9s."), std::string::npos) << log[0];
    // The program's own renderer is there.
    EXPECT_NE(PlatformLoadGL(), nullptr);
}
