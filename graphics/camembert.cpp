#include "graphics/camembert.h"

#include "graphics/CPChartNumbers.h"
#include "platform/gfx/PlatformReflection.h"
#include "platform/gl/PlatformGLContext.h"
#include "platform/gl/PlatformGLFunctions.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// In pick mode every portion is drawn in a colour of its own, its number counted from 1
// (element index · 3 + pie), so that categories never share a pick colour; the
// background is black, number 0.
void PickColor(size_t element, int pie) {
    const PlatformGLFunctions& GL = PlatformGL();
    const uint32_t id = uint32_t(element * 3 + size_t(pie - 1) + 1);
    GL.Color3ub(GLubyte(id >> 16), GLubyte(id >> 8), GLubyte(id));
}

bool InCube(const GLPoint& p) {
    auto in = [](float c) { return c >= graphicPieScene::rmin && c <= graphicPieScene::rmax; };
    return in(p.x) && in(p.y) && in(p.z);
}

}  // namespace

camembert::camembert(PlatformFRect frame) : graphicRendererView(frame) {}

camembert::~camembert() = default;

std::string camembert::selectedText() const {
    return portionLabel(static_cast<const graphicElementsCamemberts&>(*fSelectedElement), fPeriod);
}

void camembert::resetGraph() {
    theElements.clear();
    resetTitles();
    SetNeedsDisplay();
}

void camembert::addElement(std::shared_ptr<graphicElementsCamemberts> element) {
    if (!element)
        return;
    theElements.push_back(std::move(element));
    selectElement(nullptr, 0);
}

void camembert::setAngle(float angle) {
    sTheta = -angle;
    SetNeedsDisplay();
}
void camembert::setBackColorRed(float red, float green, float blue) {
    mBackGround.red = red, mBackGround.green = green, mBackGround.blue = blue;
    SetNeedsDisplay();
}

std::string camembert::portionLabel(const graphicElementsCamemberts& e, int pie) const {
    if (e.value(pie) == 0)
        return {};
    const std::string value = fPourcentages ? CPChartNumberText(e.pourcentage(pie), 0) + " %"
                                            : CPChartNumberText(e.value(pie), e.precision());
    return value + " : " + e.name(pie);
}

void camembert::Draw(PlatformCGContext& context, PlatformFRect) {
    drawRect(context, Bounds());
}

void camembert::drawRect(PlatformCGContext& context, PlatformFRect rect) {
    const float w = rect.size.width, h = rect.size.height;
    const int S = int(std::max(w, h));
    sizeImage = float(S);
    createImageGL();
    context.SaveGState();
    const float x0 = 0.5f * w - float(S / 2), y0 = 0.5f * h - float(S / 2);
    if (!big_image.IsNull()) {
        context.DrawImage({{x0, y0}, {float(S), float(S)}}, big_image, 1.0f);
        if (!hitTest) {
            const int d = fTypeOfGraph == 1 ? 50 : fTypeOfGraph == 2 ? 30 : 0;
            PlatformFadedMirror(big_image, float(big_image.Height()) * 0.85f, mReflection);
            const PlatformImage& R = mReflection;
            const double third = S / 3.1;
            const double cut = Bounds().size.width < 1024 ? 2 * third : third;
            const float iw = float(big_image.Width()), ih = float(big_image.Height());
            // The part of the reflection from `cut - d` up to its top, into the band
            // under the pie.
            const PlatformFRect src{{0, float(cut - d)}, {iw, float(ih - cut)}};
            const PlatformFRect dst{{x0, float(y0 - third - d)}, {float(S), float(S - third)}};
            if (src.size.width > 0 && src.size.height > 0 && dst.size.height > 0) {
                const float sx = dst.size.width / src.size.width, sy = dst.size.height / src.size.height;
                context.SaveGState();
                context.ClipToRect(dst);
                context.DrawImage({{dst.origin.x - src.origin.x * sx, dst.origin.y - src.origin.y * sy},
                                   {iw * sx, ih * sy}},
                                  R, 1.0f);
                context.RestoreGState();
            }
        }
    }
    if (!hitTest)
        drawTitle(context, rect);
    context.RestoreGState();
}

PlatformImage camembert::reflectedImage(const PlatformImage& image, float amountReflected) {
    PlatformImage out;
    PlatformFadedMirror(image, float(image.Height()) * amountReflected, out);
    return out;
}

bool camembert::createImageGL() {
    const PlatformFRect b = Bounds();
    int N = std::max(int(b.size.width), int(b.size.height));
    if (!hitTest && b.size.width < 1024)
        N *= 2;
    N = std::max(N, 1);
    // A pick is never larger than the scene: it renders in the lower left corner of the
    // scene's context, for making a context costs far more than the render. Only a click
    // before any drawing, or after the view grew, needs a context of its own.
    std::unique_ptr<PlatformGLContext> pickGL;
    PlatformGLContext* gl = nullptr;
    try {
        if (hitTest && (!mSceneGL || mSceneGL->Width() < N || mSceneGL->Height() < N)) {
            pickGL = PlatformGLContext::Create(N, N);
            gl = pickGL.get();
        } else {
            if (!hitTest && (!mSceneGL || mSceneGL->Width() != N || mSceneGL->Height() != N)) {
                mSceneGL.reset();
                mSceneGL = PlatformGLContext::Create(N, N);
            }
            gl = mSceneGL.get();
            gl->MakeCurrent();
            gl->ClearText();
        }
    } catch (const PlatformGLError&) {
        mSceneGL.reset();
        return false;
    }
    const PlatformGLFunctions& GL = PlatformGL();
    GL.Viewport(0, 0, N, N);
    // A kept context still holds the last scene's matrices: the lights are placed
    // through the model-view matrix, so it starts from identity as a new one would.
    GL.MatrixMode(GL_PROJECTION);
    GL.LoadIdentity();
    GL.MatrixMode(GL_MODELVIEW);
    GL.LoadIdentity();
    InitGL();
    drawWithParam(N, N);
    DrawGL(*gl);
    try {
        gl->ReadPixels(N, N, big_image);
    } catch (const PlatformGLError&) {
        return false;
    }
    return true;
}

void camembert::InitGL() {
    const PlatformGLFunctions& GL = PlatformGL();
    const GLfloat specular[] = {0.5f, 0.5f, 0.5f, 0.5f};
    GL.Materialfv(GL_FRONT, GL_SPECULAR, specular);
    GL.Materialf(GL_FRONT, GL_SHININESS, 1.5f);
    const GLfloat dim[] = {0.2f, 0.2f, 0.2f, 1.0f}, full[] = {1, 1, 1, 1};
    const GLfloat pos0[] = {2.5f, 0, 0, 0}, pos1[] = {0, 2.5f, 0, 0}, pos2[] = {0, 0, -2.0f, 0};
    GL.Lightfv(GL_LIGHT0, GL_POSITION, pos0);
    GL.Lightfv(GL_LIGHT0, GL_DIFFUSE, dim);
    GL.Lightfv(GL_LIGHT0, GL_SPECULAR, dim);
    GL.Lightfv(GL_LIGHT1, GL_POSITION, pos1);
    GL.Lightfv(GL_LIGHT1, GL_DIFFUSE, dim);
    GL.Lightfv(GL_LIGHT1, GL_SPECULAR, dim);
    GL.Lightfv(GL_LIGHT2, GL_POSITION, pos2);
    GL.Lightfv(GL_LIGHT2, GL_DIFFUSE, full);
    // Light 2 shines from straight behind the scene towards the viewer: its half-vector
    // with the viewer is undefined, and software GL makes a saturated white band of it
    // along the front rims. It lights without a highlight.
    const GLfloat none[] = {0, 0, 0, 1};
    GL.Lightfv(GL_LIGHT2, GL_SPECULAR, none);
    GL.Enable(GL_LIGHT0);
    GL.Enable(GL_LIGHT1);
    GL.Enable(GL_LIGHT2);
    GL.Enable(GL_LIGHTING);
    GL.ClearDepth(1.0);
    GL.Enable(GL_DEPTH_TEST);
    // Every colour of the scene is opaque (colours without alpha, lit with a diffuse alpha
    // of 1): blending would write each fragment unchanged, after reading the pixel under
    // it, which costs software GL a large share of each drawing. It stays off.
    GL.Disable(GL_BLEND);
    GL.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GL.ShadeModel(GL_SMOOTH);
    GL.Enable(GL_LINE_SMOOTH);
    GL.Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    GL.ColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    GL.Enable(GL_COLOR_MATERIAL);
    const GLfloat ambient[] = {0.15f, 0.15f, 0.15f, 1.0f}, diffuse[] = {1.5f, 1.5f, 1.5f, 1.0f};
    GL.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    GL.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    GL.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, full);
    GL.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 64);
    GL.Enable(GL_CULL_FACE);
    GL.CullFace(GL_BACK);
    GL.Disable(GL_LIGHTING);
    if (hitTest) {
        // Pick colours must come back exactly as drawn.
        GL.Disable(GL_BLEND);
        GL.Disable(GL_DITHER);
    } else {
        GL.Enable(GL_DITHER);
    }
}

void camembert::drawWithParam(int width, int height) {
    const PlatformGLFunctions& GL = PlatformGL();
    GL.MatrixMode(GL_PROJECTION);
    GL.LoadIdentity();
    const double aspect = double(width) / double(height);
    GL.Frustum(-aspect, aspect, -1.0, 1.0, 1.75, 10.0);
    GL.MatrixMode(GL_MODELVIEW);
    GL.LoadIdentity();
    GL.Translatef(0, 0, -(2.5f * sDepth + 2.5f));
    GL.Rotatef(sTheta, 1, 0, 0);
    GL.Rotatef(sPhi, 0, 1, 0);
    if (hitTest)
        GL.ClearColor(0, 0, 0, 1);
    else
        GL.ClearColor(mBackGround.red, mBackGround.green, mBackGround.blue, mBackGround.alpha);
    GL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void camembert::DrawGL(PlatformGLContext& gl) {
    const PlatformGLFunctions& GL = PlatformGL();
    if (!hitTest)
        GL.Enable(GL_LIGHTING);
    if (!hitTest && !HasPortions()) {
        DrawEmptyDiscs(gl);
        return;
    }
    for (size_t i = 0; i < theElements.size(); ++i) {
        const graphicElementsCamemberts& e = *theElements[i];
        const int pies = e.type() == 2 ? 2 : e.type() == 3 ? 3 : 1;
        for (int k = 1; k <= pies; ++k) {
            const float angle = e.select(k) ? (e.tmin(k) + e.tmax(k)) * 0.5f : 0;
            if (hitTest)
                PickColor(i, k);
            DrawGL_Partie_Camembert(gl, e.point(k), e.v_normal(k), e.color(k), hitTest ? std::string() : portionLabel(e, k),
                                    angle);
        }
    }
}

bool camembert::HasPortions() const {
    for (const auto& e : theElements)
        for (int k = 1; k <= 3; ++k)
            if (e->value(k) != 0 && e->tmax(k) > e->tmin(k))
                return true;
    return false;
}

// Pies whose values are all zero keep their place as plain grey discs, one per series
// titled, so that the chart does not look as if it had failed to draw.
void camembert::DrawEmptyDiscs(PlatformGLContext& gl) {
    constexpr float kFull = 6.2831853f;
    const PlatformRGBA grey{0.8f, 0.8f, 0.8f, 1};
    int pies = 0;
    for (const Title& t : fTitles)
        if (stringSize(fAttributesTitle, t.text).width > 0)
            ++pies;
    graphicElementsCamemberts disc;
    if (pies >= 3)
        disc.createThreePortionOfCamembertWithName("", "", "", 0, 0, 0, 0, kFull, 0, kFull, 0, kFull, grey);
    else if (pies == 2)
        disc.createTwoPortionOfCamembertWithName("", "", 0, 0, 0, kFull, 0, kFull, grey);
    else
        disc.createOnePortionOfCamembertWithName("", 0, grey, 0, kFull, 0, 0, 0);
    for (int k = 1; k <= std::max(pies, 1) && k <= 3; ++k)
        DrawGL_Partie_Camembert(gl, disc.point(k), disc.v_normal(k), grey, std::string(), 0);
}

void camembert::DrawGL_Partie_Camembert(PlatformGLContext& gl, const GLMesh& P, const GLMesh& N, PlatformRGBA color,
                                        const std::string& label, float a) {
    const PlatformGLFunctions& GL = PlatformGL();
    constexpr int T = graphicPieScene::stepT_3D, U = graphicPieScene::stepU_3D;
    if (P.size() < size_t(U + 1) || N.size() < size_t(U))
        return;
    const float dx = a > 0 ? float(std::cos(double(a)) / 10) : 0, dy = a > 0 ? float(std::sin(double(a)) / 10) : 0;
    GL.Begin(GL_QUADS);
    for (int i = 0; i < U; ++i)
        for (int j = 0; j <= T + 1; ++j) {
            if (!hitTest)
                GL.Color3f(color.r, color.g, color.b);
            const GLPoint &p00 = P[size_t(i)][size_t(j)], &p10 = P[size_t(i + 1)][size_t(j)],
                          &p01 = P[size_t(i)][size_t(j + 1)], &p11 = P[size_t(i + 1)][size_t(j + 1)];
            if (!(InCube(p00) && InCube(p10) && InCube(p01) && InCube(p11)))
                continue;
            const GLPoint& n = N[size_t(i)][size_t(j)];
            GL.Normal3f(n.x, n.y, n.z);
            for (const GLPoint* v : {&p00, &p10, &p11, &p01})
                GL.Vertex3f(v->x + dx, v->y + dy, v->z);
        }
    GL.End();
    if (hitTest || label.empty())
        return;
    GL.Disable(GL_LIGHTING);
    const GLPoint& at = P[size_t(2 * U / 3)][size_t(T / 2)];
    const float z = P[size_t(U / 2)][size_t(T / 2)].z + 0.02f;
    PlatformTextStyle style;
    style.family = "Helvetica";
    style.size = Bounds().size.width < 1024 ? 18 : 12;
    gl.DrawText(style, label, at.x + dx, at.y + dy, z);
    GL.Enable(GL_LIGHTING);
}

void camembert::drawTitle(PlatformCGContext& context, PlatformFRect rect) {
    const float W = rect.size.width, H = rect.size.height;
    const float w1 = stringSize(fAttributesTitle, fTitles[0].text).width;
    if (w1 == 0)
        return;
    const int n = 1 + (stringSize(fAttributesTitle, fTitles[1].text).width > 0) +
                  (stringSize(fAttributesTitle, fTitles[2].text).width > 0);
    context.SaveGState();
    context.SetShadow({2, -2}, 3, {0.5f, 0.5f, 0.5f, 1});
    const float y = H - gGraphicLayout.margin_top;
    const float xs[3][3] = {{W / 2, 0, 0}, {W / 4, 3 * W / 4, 0}, {W / 6, W / 2, 5 * W / 6}};
    for (int k = 1; k <= n; ++k) {
        const Title& t = fTitles[k - 1];
        drawBoxTitle(context, {xs[n - 1][k - 1], y}, t.text, fPeriod == k, t.red, t.green, t.blue, 0.65f);
    }
    context.RestoreGState();
}

void camembert::drawBoxTitle(PlatformCGContext& context, PlatformFPoint at, const std::string& text, bool bold,
                             float red, float green, float blue, float alpha) {
    PlatformTextStyle style = fAttributesTitle;
    const PlatformFSize size = stringSize(style, text);
    const float sw = size.width, sh = size.height, x = at.x, y = at.y;
    context.SetRGBFillColor({1, 1, 1, 0.8f});
    context.FillRect({{x - sw / 2 - 0.45f * sh - 5, y - 0.95f * sh - 5}, {sw + 0.9f * sh + 22, 1.5f * sh}});
    style.bold = bold;
    drawString(context, style, text, {x - sw / 2 + 0.45f * sh + 10, y - 0.95f * sh});
    const float x1 = x - sw / 2 - 0.45f * sh + 5, y1 = y - 0.95f * sh;
    graphicDrawPlan(context, {x1, y1}, {x1, y1 + 0.9f * sh}, {x1 + 0.9f * sh, y1 + 0.9f * sh}, {x1 + 0.9f * sh, y1},
                    red, green, blue, alpha);
}

void camembert::MouseDown(const PlatformEvent& event) {
    const PlatformFPoint p = ConvertFromWindow(event.where);
    const PlatformFRect b = Bounds();
    hitTest = true;
    const bool rendered = createImageGL();
    hitTest = false;
    clearSelectedFlags();
    if (rendered && !big_image.IsNull()) {
        // The pick image is as large as the view's larger side, centred on the view.
        const float side = float(big_image.Width());
        const int X = int(std::max(0.0f, p.x - (0.5f * b.size.width - 0.5f * side)));
        const int Y = int(std::max(0.0f, p.y - (0.5f * b.size.height - 0.5f * side)));
        if (X < big_image.Width() && Y < big_image.Height()) {
            // Counted from the bottom left, as the scene is.
            const uint32_t pixel = big_image.Pixel(X, big_image.Height() - 1 - Y);
            const uint32_t id = pixel & 0xFFFFFF;
            if (id > 0 && size_t(id - 1) / 3 < theElements.size()) {
                selectHit(*theElements[size_t(id - 1) / 3], int((id - 1) % 3) + 1, event.clicks);
            }
        }
    }
    SetNeedsDisplay();
}
