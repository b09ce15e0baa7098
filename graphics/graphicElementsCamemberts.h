// One category of the three-dimensional pie: a portion in each of up to three pies, with
// its angle range, the pie's place and the vertex and normal meshes of a slice of a
// cushion-shaped disc, computed once so drawing only walks them.
#pragma once

#include "graphics/graphicBaseView.h"

#include <array>
#include <vector>

struct GLPoint {
    float x = 0, y = 0, z = 0;
};

// The scene every pie is drawn in; nothing changes these at run time.
struct graphicPieScene {
    static constexpr float sdepth_3D = 0.25f;
    static constexpr float sphi_3D = 1.0f;
    static constexpr float stheta_3D = -25.0f;
    static constexpr float BackGround[4] = {0.43f, 0.47f, 0.65f, 1.0f};
    static constexpr int stepT_3D = 40;
    static constexpr int stepU_3D = 25;
    static constexpr float rmin = -1.58f, rmax = 1.58f;
    static constexpr float xmin_3D = -7.0f, xmax_3D = 7.0f;
};

// Rings (stepU_3D + 3) of points (stepT_3D + 3).
using GLMesh = std::vector<std::vector<GLPoint>>;

class graphicElementsCamemberts : public graphicElementsCharts {
public:
    graphicElementsCamemberts() { setType(1); }

    void createOnePortionOfCamembertWithName(std::string name, float value, PlatformRGBA color, float tmin,
                                             float tmax, float xplace, float yplace, float zplace);
    void createTwoPortionOfCamembertWithName(std::string name1, float value1, PlatformRGBA color1, float tmin1,
                                             float tmax1, float xplace1, float yplace1, float zplace1,
                                             std::string name2, float value2, PlatformRGBA color2, float tmin2,
                                             float tmax2, float xplace2, float yplace2, float zplace2);
    void createThreePortionOfCamembertWithName(std::string name1, float value1, PlatformRGBA color1, float tmin1,
                                               float tmax1, float xplace1, float yplace1, float zplace1,
                                               std::string name2, float value2, PlatformRGBA color2, float tmin2,
                                               float tmax2, float xplace2, float yplace2, float zplace2,
                                               std::string name3, float value3, PlatformRGBA color3, float tmin3,
                                               float tmax3, float xplace3, float yplace3, float zplace3);
    // The short forms: one colour for every pie, the pies side by side.
    void createTwoPortionOfCamembertWithName(std::string name1, std::string name2, float value1, float value2,
                                             float tmin1, float tmax1, float tmin2, float tmax2, PlatformRGBA color);
    void createThreePortionOfCamembertWithName(std::string name1, std::string name2, std::string name3, float value1,
                                               float value2, float value3, float tmin1, float tmax1, float tmin2,
                                               float tmax2, float tmin3, float tmax3, PlatformRGBA color);

    void InitGLPaneShape();
    void InitGLShape_Disque(GLMesh& points, GLMesh& normals, float tmin, float tmax, float xPlace, float yPlace,
                            float zPlace) const;

    // Pies 1 to 3; an empty mesh for a pie the element does not have.
    const GLMesh& point(int pie) const;
    const GLMesh& v_normal(int pie) const;
    float tmin(int pie) const;
    float tmax(int pie) const;
    void purgeMemory();

private:
    struct Pie {
        float tmin = 0, tmax = 0;
        float xplace = 0, yplace = 0, zplace = 0;
        GLMesh points, normals;
    };
    // One portion: its angles, place, name, value and colour.
    void portion(int pie, std::string name, float value, PlatformRGBA color, float tmin, float tmax, float x, float y,
                 float z);
    float Umin = 0, Umax = 1.57f;
    Pie fPies[3];
};
