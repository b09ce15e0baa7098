// The three-dimensional pie: one to three lit pies side by side, rendered off screen
// with fixed-function GL at each redisplay, drawn with a faded reflection underneath and
// the legend boxes on top. A click renders the scene once more in flat colours that
// name each portion and reads the colour under the pointer.
#pragma once

#include "graphics/graphicElementsCamemberts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct GLCamembertColor {
    float red, green, blue, alpha;
};

class PlatformGLContext;

class camembert : public graphicRendererView {
public:
    explicit camembert(PlatformFRect frame);
    ~camembert() override;

    std::string ClassName() const override { return "camembert"; }
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& event) override;

    void resetGraph();
    void addElement(std::shared_ptr<graphicElementsCamemberts> element);
    const std::vector<std::shared_ptr<graphicElementsCamemberts>>& elements() const { return theElements; }
    size_t elementCount() const override { return theElements.size(); }
    graphicElementsCharts* elementAt(size_t index) const override { return theElements[index].get(); }
    int32_t type() const { return fTypeOfGraph; }
    void setAngle(float angle);
    void setBackColorRed(float red, float green, float blue);
    // The last scene rendered (null before the first), its side in pixels.
    const PlatformImage& getImage() const { return big_image; }

    void drawRect(PlatformCGContext& context, PlatformFRect rect);
    // Renders the scene into big_image; false when no GL context could be made (the
    // previous image stays).
    bool createImageGL();
    // The label of a portion, value first ("1250 : Loyer"), empty for a value of 0.
    std::string portionLabel(const graphicElementsCamemberts& element, int pie) const;

    // A mirror image of the picture, fading out from its top, as the reflection draws it.
    static PlatformImage reflectedImage(const PlatformImage& image, float amountReflected);

protected:
    std::string selectedText() const override;

private:
    void InitGL();
    void drawWithParam(int width, int height);
    void DrawGL(class PlatformGLContext& gl);
    bool HasPortions() const;
    void DrawEmptyDiscs(class PlatformGLContext& gl);
    void DrawGL_Partie_Camembert(class PlatformGLContext& gl, const GLMesh& P, const GLMesh& N,
                                 PlatformRGBA color, const std::string& label, float angle);
    void drawTitle(PlatformCGContext& context, PlatformFRect rect);
    void drawBoxTitle(PlatformCGContext& context, PlatformFPoint at, const std::string& text, bool bold,
                      float red, float green, float blue, float alpha);

    std::vector<std::shared_ptr<graphicElementsCamemberts>> theElements;
    float sizeImage = 0;
    float sDepth = graphicPieScene::sdepth_3D;
    float sPhi = graphicPieScene::sphi_3D;
    float sTheta = graphicPieScene::stheta_3D;
    GLCamembertColor mBackGround{graphicPieScene::BackGround[0], graphicPieScene::BackGround[1],
                                 graphicPieScene::BackGround[2], graphicPieScene::BackGround[3]};
    PlatformImage big_image;
    bool hitTest = false;
    // The scene's context, kept from one drawing to the next while the size stays: making
    // one allocates and clears every buffer, most of the cost of a redraw.
    std::unique_ptr<PlatformGLContext> mSceneGL;
    // The reflection's pixels, remade in place at each drawing.
    PlatformImage mReflection;
};
