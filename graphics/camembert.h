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

class camembert : public PlatformView {
public:
    explicit camembert(PlatformFRect frame);
    ~camembert() override;

    std::string ClassName() const override { return "camembert"; }
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& event) override;
    PlatformAccessibleInfo AccessibleInfo() const override;

    void resetGraph();
    void addElement(std::shared_ptr<graphicElementsCamemberts> element);
    const std::vector<std::shared_ptr<graphicElementsCamemberts>>& elements() const { return theElements; }
    void setTitle(std::string title);
    void setTitle2(std::string title);
    void setTitle3(std::string title);
    void setColor(PlatformRGBA color);
    void setColor2(PlatformRGBA color);
    void setColor3(PlatformRGBA color);
    void setFont(std::string font);
    void setSize(float size);
    void setFontTitle(std::string font);
    void setSizeTitle(float size);
    void setShadowTitle(bool shadow) { fShadowTitle = shadow; }
    void setPourcentages(bool on);
    void setDisplayValues(bool on);
    void setAngle(float angle);
    void setBackColorRed(float red, float green, float blue);
    void selectElement(graphicElementsCharts* element, int32_t period);
    bool rechercherName(const std::string& name);
    void matchPoint(graphicElementsCharts* element, int part);
    void setMatchHandler(std::function<void(const std::string&)> handler) { fMatchHandler = std::move(handler); }

    graphicElementsCharts* selectedElement() const { return fSelectedElement; }
    int32_t period() const { return fPeriod; }
    int32_t type() const { return fType; }
    bool pourcentages() const { return fPourcentages; }
    bool displayValues() const { return fDisplayValues; }
    const std::string& title() const { return fTitles[0].text; }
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

private:
    void InitGL();
    void drawWithParam(int width, int height);
    void DrawGL(class PlatformGLContext& gl);
    void DrawGL_Partie_Camembert(class PlatformGLContext& gl, const GLMesh& P, const GLMesh& N,
                                 PlatformRGBA color, const std::string& label, float angle);
    void drawTitle(PlatformCGContext& context, PlatformFRect rect);
    void drawBoxTitle(PlatformCGContext& context, PlatformFPoint at, const std::string& text, bool bold,
                      float red, float green, float blue, float alpha);
    void prepareAttributes();
    void prepareAttributesTitle();

    std::vector<std::shared_ptr<graphicElementsCamemberts>> theElements;
    std::string fFont;
    float m_size = 10;
    PlatformTextStyle fAttributes;
    struct Title {
        std::string text;
        float red = 0, green = 0, blue = 0;
    };
    Title fTitles[3];
    std::string fFontTitle;
    float m_sizeTitle = 12;
    PlatformTextStyle fAttributesTitle;
    bool fShadowTitle = true;
    bool fPourcentages = false;
    bool fDisplayValues = true;
    float sizeImage = 0;
    float sDepth = graphicPieScene::sdepth_3D;
    float sPhi = graphicPieScene::sphi_3D;
    float sTheta = graphicPieScene::stheta_3D;
    GLCamembertColor mBackGround{graphicPieScene::BackGround[0], graphicPieScene::BackGround[1],
                                 graphicPieScene::BackGround[2], graphicPieScene::BackGround[3]};
    PlatformImage big_image;
    graphicElementsCharts* fSelectedElement = nullptr;
    int32_t fPeriod = 1;
    int32_t fType = 1;
    bool hitTest = false;
    std::function<void(const std::string&)> fMatchHandler;
};
