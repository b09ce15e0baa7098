#include "graphics/graphicElementsCamemberts.h"

#include <cmath>

namespace {

const GLMesh kNoMesh;

bool ValidPie(int pie) {
    return pie >= 1 && pie <= 3;
}

}  // namespace

void graphicElementsCamemberts::portion(int pie, std::string name, float value, PlatformRGBA color, float tmin,
                                        float tmax, float x, float y, float z) {
    Pie& p = fPies[pie - 1];
    p.tmin = tmin, p.tmax = tmax, p.xplace = x, p.yplace = y, p.zplace = z;
    setName(pie, std::move(name));
    setValue(pie, value);
    setColor(pie, color);
}

void graphicElementsCamemberts::createOnePortionOfCamembertWithName(std::string name, float value,
                                                                    PlatformRGBA color, float tmin, float tmax,
                                                                    float xplace, float yplace, float zplace) {
    Umin = 0, Umax = 1.57f;
    portion(1, std::move(name), value, color, tmin, tmax, xplace, yplace, zplace);
    setType(1);
    InitGLPaneShape();
}

void graphicElementsCamemberts::createTwoPortionOfCamembertWithName(
    std::string name1, float value1, PlatformRGBA color1, float tmin1, float tmax1, float xplace1, float yplace1,
    float zplace1, std::string name2, float value2, PlatformRGBA color2, float tmin2, float tmax2, float xplace2,
    float yplace2, float zplace2) {
    Umin = 0, Umax = 1.57f;
    portion(1, std::move(name1), value1, color1, tmin1, tmax1, xplace1, yplace1, zplace1);
    portion(2, std::move(name2), value2, color2, tmin2, tmax2, xplace2, yplace2, zplace2);
    setType(2);
    InitGLPaneShape();
}

void graphicElementsCamemberts::createThreePortionOfCamembertWithName(
    std::string name1, float value1, PlatformRGBA color1, float tmin1, float tmax1, float xplace1, float yplace1,
    float zplace1, std::string name2, float value2, PlatformRGBA color2, float tmin2, float tmax2, float xplace2,
    float yplace2, float zplace2, std::string name3, float value3, PlatformRGBA color3, float tmin3, float tmax3,
    float xplace3, float yplace3, float zplace3) {
    Umin = 0, Umax = 1.57f;
    portion(1, std::move(name1), value1, color1, tmin1, tmax1, xplace1, yplace1, zplace1);
    portion(2, std::move(name2), value2, color2, tmin2, tmax2, xplace2, yplace2, zplace2);
    portion(3, std::move(name3), value3, color3, tmin3, tmax3, xplace3, yplace3, zplace3);
    setType(3);
    InitGLPaneShape();
}

void graphicElementsCamemberts::createTwoPortionOfCamembertWithName(std::string name1, std::string name2,
                                                                    float value1, float value2, float tmin1,
                                                                    float tmax1, float tmin2, float tmax2,
                                                                    PlatformRGBA color) {
    createTwoPortionOfCamembertWithName(std::move(name1), value1, color, tmin1, tmax1, -3.5f, 0, 0, std::move(name2),
                                        value2, color, tmin2, tmax2, 3.5f, 0, 0);
}

void graphicElementsCamemberts::createThreePortionOfCamembertWithName(std::string name1, std::string name2,
                                                                      std::string name3, float value1, float value2,
                                                                      float value3, float tmin1, float tmax1,
                                                                      float tmin2, float tmax2, float tmin3,
                                                                      float tmax3, PlatformRGBA color) {
    createThreePortionOfCamembertWithName(std::move(name1), value1, color, tmin1, tmax1, -5, 0, 0, std::move(name2),
                                          value2, color, tmin2, tmax2, 0, 0, 0, std::move(name3), value3, color,
                                          tmin3, tmax3, 5, 0, 0);
}

void graphicElementsCamemberts::InitGLPaneShape() {
    const int pies = type() >= 1 && type() <= 3 ? type() : 1;
    for (int k = 1; k <= 3; ++k) {
        Pie& p = fPies[k - 1];
        p.points.clear();
        p.normals.clear();
        if (k > pies)
            continue;
        const size_t rings = 1 + graphicPieScene::stepU_3D + 2, columns = 1 + graphicPieScene::stepT_3D + 2;
        p.points.assign(rings, std::vector<GLPoint>(columns));
        p.normals.assign(rings, std::vector<GLPoint>(columns));
        InitGLShape_Disque(p.points, p.normals, p.tmin, p.tmax, p.xplace, p.yplace, p.zplace);
    }
}

void graphicElementsCamemberts::InitGLShape_Disque(GLMesh& P, GLMesh& N, float t0, float t1, float px, float py,
                                                   float pz) const {
    constexpr int T = graphicPieScene::stepT_3D, U = graphicPieScene::stepU_3D;
    const float k = type() == 3 ? 1.2f : type() == 2 ? 1.5f : 1.65f;
    const float dt = (t1 - t0) / float(T);
    const float du = (Umax - Umin) / float(U);
    float u = Umin;
    for (int i = 0; i <= U; ++i) {
        const double r = k * u;
        float t = t0;
        for (int j = 0; j <= T + 2; ++j) {
            const double a = double(t) - double(dt);
            const double x = px + std::cos(a) * r, y = py + std::sin(a) * r;
            // The top rises towards the centre; the rim and the two cut sides meet the base.
            double z = pz;
            if (!(i == U || j == 0 || j == T + 2))
                z = pz + std::sqrt(std::sqrt(std::sqrt(std::fabs(1.57 - double(u)))));
            P[size_t(i)][size_t(j)] = {float(x), float(y), float(z)};
            t += dt;
        }
        u += du;
    }
    constexpr float range = graphicPieScene::xmax_3D - graphicPieScene::xmin_3D;
    auto scale = [&](float c) {
        return ((graphicPieScene::rmax - graphicPieScene::rmin) * c -
                graphicPieScene::rmax * (graphicPieScene::xmax_3D + graphicPieScene::xmin_3D)) /
               range;
    };
    for (int i = 0; i <= U; ++i)
        for (int j = 0; j <= T + 2; ++j) {
            GLPoint& p = P[size_t(i)][size_t(j)];
            p = {scale(p.x), scale(p.y), scale(p.z)};
        }
    for (int i = 0; i < U; ++i)
        for (int j = 0; j <= T + 1; ++j) {
            const GLPoint& o = P[size_t(i)][size_t(j)];
            const GLPoint& pa = P[size_t(i)][size_t(j + 1)];
            const GLPoint& pb = P[size_t(i + 1)][size_t(j)];
            const GLPoint a{pa.x - o.x, pa.y - o.y, pa.z - o.z}, b{pb.x - o.x, pb.y - o.y, pb.z - o.z};
            GLPoint n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
            float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // At the centre two corners of a cell meet and its sides give no normal: the
            // cell's diagonals, taken in the same turn, give the one its neighbours have.
            if (length == 0) {
                const GLPoint& p11 = P[size_t(i + 1)][size_t(j + 1)];
                const GLPoint d1{p11.x - o.x, p11.y - o.y, p11.z - o.z};
                const GLPoint d2{pa.x - pb.x, pa.y - pb.y, pa.z - pb.z};
                n = {d2.y * d1.z - d2.z * d1.y, d2.z * d1.x - d2.x * d1.z, d2.x * d1.y - d2.y * d1.x};
                length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            }
            // Without a horizontal part (or without any length) the normal points up.
            if ((n.x == 0 && n.y == 0) || length == 0)
                N[size_t(i)][size_t(j)] = {0, 0, 1};
            else
                N[size_t(i)][size_t(j)] = {n.x / length, n.y / length, n.z / length};
        }
}

const GLMesh& graphicElementsCamemberts::point(int pie) const {
    return ValidPie(pie) ? fPies[pie - 1].points : kNoMesh;
}

const GLMesh& graphicElementsCamemberts::v_normal(int pie) const {
    return ValidPie(pie) ? fPies[pie - 1].normals : kNoMesh;
}

float graphicElementsCamemberts::tmin(int pie) const {
    return ValidPie(pie) ? fPies[pie - 1].tmin : 0;
}

float graphicElementsCamemberts::tmax(int pie) const {
    return ValidPie(pie) ? fPies[pie - 1].tmax : 0;
}

void graphicElementsCamemberts::purgeMemory() {
    for (Pie& p : fPies) {
        GLMesh().swap(p.points);
        GLMesh().swap(p.normals);
    }
}
