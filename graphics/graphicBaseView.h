// What every chart renderer shares: the process-wide layout settings, the element
// record of one category (up to three parts), and the base view with its value range,
// the frame and value axis of the axis-based charts, the legend, the shaded faces,
// rotated text, the selection and print scaling. Renderers are unflipped (y up).
#pragma once

#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformText.h"
#include "platform/wm/PlatformWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Shared by every renderer view; print scaling changes them only for one drawing.
struct graphicLayoutSettings {
    float margin_left = 65.0f;
    float margin_right = 80.0f;
    float margin_top = 50.0f;
    float margin_bottom = 50.0f;
    float line_width = 1.0f;
    float defaultAngle = 45.0f;
    float retraitDefautlt = 20.0f;
    float defaultDepth = 50.0f;
    float defaultUnhooking = 10.0f;
    std::string defaultFont = "Arial";
    float defaultFontSize = 10.0f;
    std::string defaultFontTitle = "Times";
    float defaultFontSizeTitle = 12.0f;
    bool defaultTitleShadow = true;
};
extern graphicLayoutSettings gGraphicLayout;

// One category of a chart: its parts in series 1 to 3.
class graphicElementsCharts {
public:
    graphicElementsCharts() = default;
    virtual ~graphicElementsCharts() = default;

    void createOneBarWithName(std::string name, float value, PlatformRGBA color);
    void createTwoBarsWithName(std::string name1, std::string name2, float value1, PlatformRGBA color1, float value2,
                               PlatformRGBA color2);
    void createThreeBarsWithName(std::string name1, std::string name2, std::string name3, float value1,
                                 PlatformRGBA color1, float value2, PlatformRGBA color2, float value3,
                                 PlatformRGBA color3);
    void createStepsWithName(std::string name1, std::string name2, std::string name3, float value1,
                             PlatformRGBA color1, float value2, PlatformRGBA color2, float value3,
                             PlatformRGBA color3);

    // Parts are numbered 1 to 3; other numbers read as empty and write nothing.
    const std::string& name(int part = 1) const;
    void setName(int part, std::string name);
    float value(int part) const;
    void setValue(int part, float value);
    float pourcentage(int part) const;
    void setPourcentage(int part, float share);
    PlatformRGBA color(int part) const;
    void setColor(int part, PlatformRGBA color);
    PlatformFRect rect(int part) const;
    void setRect(int part, PlatformFRect rect);
    uint8_t select(int part) const;
    void setSelect(int part, uint8_t flag);
    int32_t nbOfClicks() const { return fNbOfClicks; }
    void setNbOfClicks(int8_t clicks) { fNbOfClicks = clicks; }
    int32_t precision() const { return fPrecision; }
    void setPrecision(int32_t precision) { fPrecision = precision; }
    int16_t type() const { return fType; }

protected:
    void setType(int16_t type) { fType = type; }
    struct Part {
        std::string name;
        PlatformFRect rect;
        float value = 0;
        float pourcentage = 0;
        PlatformRGBA color{0, 0, 0, 1};
        uint8_t select = 0;
    };
    Part fParts[3];
    int16_t fType = 0;
    int32_t fNbOfClicks = 0;
    int32_t fPrecision = 6;
};

using graphicElementRef = std::shared_ptr<graphicElementsCharts>;

// The colour functions of the shadings, as a shading calls them: one input, four outputs
// (red, green, blue, alpha); info points to four floats (red, green, blue, alpha).
void Interpolate(void* info, const float* in, float* out);
void InterpolateBuble(void* info, const float* in, float* out);
// Interpolate as an axial shading calls it: t runs over [0, 1] along the axis.
PlatformRGBA graphicInterpolateAlongAxis(float t, void* info);

// One shaded quadrilateral (bar faces, legend squares): clipped to p1..p4, shaded along a
// vertical axis at p4.x, its outline's inner half under a light shadow.
void graphicDrawPlan(PlatformCGContext& context, PlatformFPoint p1, PlatformFPoint p2, PlatformFPoint p3,
                     PlatformFPoint p4, float red, float green, float blue, float alpha);

// What every renderer view keeps alike, the pie included: series titles and colours,
// the fonts of its labels and legend, its label flags, the selection and the one chart
// view that hears its clicks.
class graphicRendererView : public PlatformView {
public:
    explicit graphicRendererView(PlatformFRect frame);

    PlatformAccessibleInfo AccessibleInfo() const override;

    void setFont(std::string font);
    void setSize(float size);
    void setFontTitle(std::string font);
    void setSizeTitle(float size);
    void setShadowTitle(bool shadow) { fShadowTitle = shadow; }
    void setDisplayValues(bool on);
    void setPourcentages(bool on);
    virtual void setTitle(std::string title);
    void setTitle2(std::string title);
    void setTitle3(std::string title);
    void setColor(PlatformRGBA color);
    void setColor2(PlatformRGBA color);
    void setColor3(PlatformRGBA color);
    void selectElement(graphicElementsCharts* element, int32_t period);
    graphicElementsCharts* selectedElement() const { return fSelectedElement; }
    int32_t period() const { return fPeriod; }
    int32_t typeOfGraph() const { return fTypeOfGraph; }

    const std::string& font() const { return fFont; }
    float size() const { return m_size; }
    const std::string& fontTitle() const { return fFontTitle; }
    float sizeTitle() const { return m_sizeTitle; }
    bool shadowTitle() const { return fShadowTitle; }
    bool displayValues() const { return fDisplayValues; }
    bool pourcentages() const { return fPourcentages; }
    const std::string& title() const { return fTitles[0].text; }
    const std::string& title2() const { return fTitles[1].text; }
    const std::string& title3() const { return fTitles[2].text; }
    const PlatformTextStyle& attributes() const { return fAttributes; }
    const PlatformTextStyle& attributesTitle() const { return fAttributesTitle; }

    // Told of a clicked part with its name; the chart view that made the renderer is the
    // only one to hear its clicks.
    void setMatchHandler(std::function<void(const std::string&)> handler) { fMatchHandler = std::move(handler); }
    // Selects the first part with that name; false when none has it.
    bool rechercherName(const std::string& name);
    // Reports the clicked part (1 to 3) and redisplays.
    void matchPoint(graphicElementsCharts* element, int part);

    virtual size_t elementCount() const = 0;
    virtual graphicElementsCharts* elementAt(size_t index) const = 0;

protected:
    // A hit on part k of an element: it becomes the selection and is reported.
    void selectHit(graphicElementsCharts& element, int part, int16_t clicks);
    void clearSelectedFlags();
    void resetTitles();
    // The text an accessible description gives the selected part.
    virtual std::string selectedText() const;
    void prepareAttributes();
    void prepareAttributesTitle();
    // A text's width and line height, and the text drawn with its line's bottom left at a
    // point (y up) in black. Measures are kept: a chart writes the same labels at every
    // redisplay.
    PlatformFSize stringSize(const PlatformTextStyle& style, const std::string& text) const;
    void drawString(PlatformCGContext& context, const PlatformTextStyle& style, const std::string& text,
                    PlatformFPoint at) const;

    struct Title {
        std::string text;
        float red = 0, green = 0, blue = 0;
    };
    Title fTitles[3];
    bool fPourcentages = false;
    bool fDisplayValues = true;
    PlatformTextStyle fAttributes;
    PlatformTextStyle fAttributesTitle;
    std::string fFont;
    float m_size = 10;
    std::string fFontTitle;
    float m_sizeTitle = 12;
    bool fShadowTitle = true;
    graphicElementsCharts* fSelectedElement = nullptr;
    int32_t fPeriod = 1;
    // The number of series shown (the pie's number of pies).
    int32_t fTypeOfGraph = 1;
    std::function<void(const std::string&)> fMatchHandler;

private:
    const PlatformTextMetrics& textMetrics(const PlatformTextStyle& style, const std::string& text) const;
    // Measures by style and text; emptied when the fonts change.
    mutable std::unordered_map<std::string, PlatformTextMetrics> fTextMetrics;
};

class graphicBaseView : public graphicRendererView {
public:
    explicit graphicBaseView(PlatformFRect frame);
    ~graphicBaseView() override;

    std::string ClassName() const override { return "graphicBaseView"; }
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void setProfondeur(int32_t depth);
    void setDecrochage(int32_t rise);
    void resetGraph();
    void setTitle(std::string title) override;
    void addElement(graphicElementRef element);
    size_t elementCount() const override { return theElements.size(); }
    graphicElementsCharts* elementAt(size_t index) const override { return theElements[index].get(); }
    const std::vector<graphicElementRef>& elements() const { return theElements; }

    float ymin() const;
    float ymax() const;

    int32_t profondeur() const { return fProfondeur; }
    int32_t decrochage() const { return int32_t(fDecrochage); }

    // The whole chart into the rectangle: a renderer draws its chart over the white
    // background, then the legend, bracketed by print scaling.
    virtual void drawRect(PlatformCGContext& context, PlatformFRect rect);
    void drawTitle(PlatformCGContext& context, PlatformFRect rect);
    void drawPlan(PlatformCGContext& context, PlatformFPoint p1, PlatformFPoint p2, PlatformFPoint p3,
                  PlatformFPoint p4, float red, float green, float blue, float alpha);
    void drawTextAngle(PlatformCGContext& context, const std::string& text, PlatformFPoint pos, float angle,
                       bool bold = false);
    static bool pointIsInRect(PlatformFPoint point, PlatformFRect rect);
    // The value lines of the axis: value, stroke width and label, 0 first.
    struct ValueLine {
        float v;
        float width;
        std::string label;
    };
    static std::vector<ValueLine> valueLines(float ymin, float ymax, float lineWidth);
    void setPrinting(PlatformFRect rect);
    void resetPrinting(PlatformFRect rect);
    void purgeMemory();


    void MouseDown(const PlatformEvent& event) override;

protected:
    // The geometry that the frame, slots and parts of the axis-based charts share.
    struct ChartFrame {
        float L, R, B, T, D, P, lw;
        float a, c, y0, yR, Hp;
        float ymin, ymax, r;
        float n, s;
        float Floor(float x) const { return a * x + c; }
        float Level(float v) const { return (v - ymin) / r * Hp; }
    };
    ChartFrame frameFor(PlatformFRect rect) const;
    void drawFrameAndAxis(PlatformCGContext& context, const ChartFrame& f);
    void drawSlotTick(PlatformCGContext& context, const ChartFrame& f, float x);
    void drawCategoryLabel(PlatformCGContext& context, const graphicElementsCharts& element, float xj, float xe,
                           float ye, float yl);
    // The parts a click tests, in order, and what a hit does.
    bool hitElement(graphicElementsCharts& element, PlatformFPoint point, int16_t clicks);
    virtual void drawChart(PlatformCGContext&, PlatformFRect) {}

    std::vector<graphicElementRef> theElements;
    int32_t fProfondeur = 50;
    float fDecrochage = 10;

private:
    struct Saved {
        float margins[4];
        float lineWidth;
        float sizeTitle, decrochage, size;
        int32_t profondeur;
    };
    std::vector<Saved> fPrintStack;
};
