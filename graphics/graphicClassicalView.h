// Line, point and contour charts: up to three series over the categories, as
// two-dimensional curves (lines, markers joined by lines, markers alone) or as
// three-dimensional ribbons set at depths of the bar charts' floor.
#pragma once

#include "graphics/graphicBaseView.h"

class graphicClassicalView : public graphicBaseView {
public:
    enum : int32_t { kGraphic3D = 1, kGraphic2D = 2, kGraphic2DPointe = 4 };

    explicit graphicClassicalView(PlatformFRect frame);
    std::string ClassName() const override { return "graphicClassicalView"; }

    void setGraphic3D(bool on);
    void setGraphic2D(bool on);
    void setGraphic2D_Pointe(bool on);
    void setShadow(bool on);
    void setLine(bool on);
    uint8_t graphic3D() const { return uint8_t(fType & kGraphic3D); }
    uint8_t graphic2D() const { return uint8_t(fType & kGraphic2D); }
    uint8_t graphic2D_Pointe() const { return uint8_t(fType & kGraphic2DPointe); }
    int32_t type() const { return fType; }
    bool shadow() const { return fShadow; }
    bool line() const { return fLine; }

    // The series drawn, back to front, with the depth offsets of their front (curves:
    // their only) and back faces.
    struct Placed {
        int serie;
        float front, back;
    };
    std::vector<Placed> seriesOrder() const;

    static PlatformFRect getRectFromPoint(PlatformFPoint p);
    static double coeffeDir(double ax, double ay, double bx, double by);
    static double ordonneeALorigine(double ax, double ay, double bx, double by);
    static double abscisseAuPointDordonne0(double ax, double ay, double bx, double by);
    static void rechercherIntersectionAffine(double a, double b, double x0, double y0, double rayon,
                                             PlatformFPoint& inter1, PlatformFPoint& inter2);

protected:
    void drawChart(PlatformCGContext& context, PlatformFRect rect) override;

private:
    struct Series;
    void drawFaceArriereAvantProfondeur(PlatformCGContext& context, const Series& s, float d);
    void drawContour(PlatformCGContext& context, const Series& s, float d);
    void drawAllPoints(PlatformCGContext& context, const Series& s, float d);
    void drawCourbe2D(PlatformCGContext& context, const Series& s, float d);
    void drawPoint(PlatformCGContext& context, PlatformFPoint p, int serie, uint8_t selected);
    std::string labelText(const graphicElementsCharts& e, int k, float& u) const;
    float labelAngle(float u, const std::string& text, float slot) const;

    int32_t fType = kGraphic3D;
    bool fShadow = true;
    bool fLine = true;
};
