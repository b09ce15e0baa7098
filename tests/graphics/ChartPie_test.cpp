#include "graphics/camembert.h"
#include "tests/graphics/GoldenCheck.h"
#include "tests/support/ChartSamples.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float kHalfPi = 1.5707963f;

TEST(PieGeometry, OnePortionMesh) {
    graphicElementsCamemberts e;
    e.createOnePortionOfCamembertWithName("Loyer", 12, {1, 0, 0, 1}, 0, kHalfPi, 0, 0, 0);
    const GLMesh& P = e.point(1);
    ASSERT_EQ(P.size(), 28u);
    ASSERT_EQ(P[0].size(), 43u);
    struct Case {
        const char* name;
        int ring, column;
        GLPoint at;
    } cases[] = {
        {"rim at the start", 25, 1, {0.5847f, 0, 0}},
        {"rim at the end", 25, 41, {0, 0.5847f, 0}},
        {"centre", 0, 20, {0, 0, 0.2388f}},
        {"centre, side column", 0, 0, {0, 0, 0}},
        {"centre, other side", 0, 42, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GLPoint& p = P[size_t(c.ring)][size_t(c.column)];
        EXPECT_NEAR(p.x, c.at.x, 1e-4);
        EXPECT_NEAR(p.y, c.at.y, 1e-4);
        EXPECT_NEAR(p.z, c.at.z, 1e-4);
    }
    EXPECT_NEAR(P[24][20].z, 0.1597f, 1e-4);
    for (int i = 0; i <= 25; ++i) {
        EXPECT_EQ(P[size_t(i)][0].z, 0);
        EXPECT_EQ(P[size_t(i)][42].z, 0);
    }
    // Normals follow the mesh's order (along the angle, then outwards): the top's points
    // down, towards the light the scene sets for it.
    const GLPoint top = e.v_normal(1)[5][20];
    EXPECT_LT(top.z, -0.9f);
    // At the centre, where two corners of each cell meet, the top still faces that way.
    const GLPoint centre = e.v_normal(1)[0][20];
    EXPECT_LT(centre.z, -0.9f);
    const GLPoint rim = e.v_normal(1)[24][20];
    EXPECT_NEAR(std::hypot(rim.x, rim.y, rim.z), 1, 1e-5);
    EXPECT_TRUE(e.point(2).empty());
}

TEST(PieGeometry, PlacesAndRadiiOfSeveralPies) {
    graphicElementsCamemberts two, three;
    two.createTwoPortionOfCamembertWithName("a", "b", 1, 2, 0, 1, 0, 1, {0, 0, 1, 1});
    three.createThreePortionOfCamembertWithName("a", "b", "c", 1, 2, 3, 0, 1, 0, 1, 0, 1, {0, 0, 1, 1});
    EXPECT_NEAR(two.point(1)[0][5].x, -0.79f, 1e-4);
    EXPECT_NEAR(two.point(2)[0][5].x, 0.79f, 1e-4);
    EXPECT_NEAR(two.point(2)[25][1].x - 0.79f, 0.5316f, 1e-4);
    EXPECT_NEAR(three.point(1)[0][5].x, -1.1286f, 1e-4);
    EXPECT_NEAR(three.point(2)[0][5].x, 0, 1e-6);
    EXPECT_NEAR(three.point(3)[0][5].x, 1.1286f, 1e-4);
    EXPECT_NEAR(three.point(3)[25][1].x - 1.1286f, 0.4252f, 1e-4);
    three.purgeMemory();
    three.purgeMemory();
    EXPECT_TRUE(three.point(3).empty());
}

TEST(PieGeometry, ZeroWidthPortionHasUpwardNormals) {
    graphicElementsCamemberts e;
    e.createOnePortionOfCamembertWithName("rien", 0, {0, 1, 0, 1}, 1, 1, 0, 0, 0);
    const GLMesh& N = e.v_normal(1);
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j <= 41; ++j) {
            const GLPoint n = N[size_t(i)][size_t(j)];
            ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        }
    EXPECT_EQ(N[3][10].z, 1);
    EXPECT_EQ(N[3][10].x, 0);
}

// Portions of one pie as the chart view cuts them: each value's share of the circle.
void FillPie(camembert& view, const std::vector<float>& values) {
    view.resetGraph();
    view.setTitle("Dépenses 2023");
    view.setColor(ChartSampleColor(1));
    double total = 0;
    for (float v : values)
        total += std::fabs(v);
    double t = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double span = total > 0 ? 2 * M_PI * std::fabs(values[i]) / total : 0;
        auto e = std::make_shared<graphicElementsCamemberts>();
        const PlatformRGBA colors[4] = {{0.2f, 0.4f, 0.8f, 1}, {0.85f, 0.35f, 0.2f, 1}, {0.3f, 0.65f, 0.3f, 1},
                                        {0.9f, 0.75f, 0.2f, 1}};
        const std::string name = i < 12 ? ChartSampleName(1, int(i) + 1) : "poste " + std::to_string(i + 1);
        e->createOnePortionOfCamembertWithName(name, values[i], colors[i % 4], float(t),
                                               float(t + span), 0, 0, 0);
        e->setPourcentage(1, float(total > 0 ? 100 * std::fabs(values[i]) / total : 0));
        e->setPrecision(0);
        view.addElement(e);
        t += span;
    }
}

struct ChartPie : HeadlessFixture {
    PlatformImage Render(PlatformView& view) {
        PlatformWindow window(PlatformWindowKind::Document, {{40, 40}, view.Frame().size}, "Graphique");
        PlatformView content(PlatformFRect{{0, 0}, view.Frame().size});
        window.SetContentView(&content);
        content.AddSubview(&view);
        window.Display();
        PlatformImage image = window.Backing();
        view.RemoveFromSuperview();
        return image;
    }
    static PlatformEvent ClickAt(const PlatformView& view, PlatformFPoint p) {
        PlatformEvent e;
        e.kind = PlatformEventKind::MouseDown;
        e.where = {p.x, view.Frame().size.height - p.y};
        e.clicks = 1;
        return e;
    }
};

TEST_F(ChartPie, LabelsShowValueThenName) {
    camembert view({{0, 0}, {400, 300}});
    FillPie(view, {1250.4f, 0, 600, -300});
    const auto& e = view.elements();
    EXPECT_EQ(view.portionLabel(*e[0], 1), "1250 : janvier");
    EXPECT_EQ(view.portionLabel(*e[1], 1), "");
    // A negative value has its portion and its label, with its sign.
    EXPECT_EQ(view.portionLabel(*e[3], 1), "-300 : avril");
    e[0]->setPourcentage(1, 12.6f);
    view.setPourcentages(true);
    EXPECT_EQ(view.portionLabel(*e[0], 1), "13 % : janvier");
    EXPECT_EQ(view.portionLabel(*e[3], 1), "14 % : avril");
}

TEST_F(ChartPie, ClickPicksThePortionUnderThePointer) {
    // Taller than wide: the centred pick image is offset sideways.
    camembert view({{0, 0}, {300, 400}});
    FillPie(view, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    std::vector<std::string> heard;
    view.setMatchHandler([&](const std::string& name) { heard.push_back(name); });
    const PlatformImage before = Render(view);
    // Up a line right of the pie's centre, the clicks cross portion 14 (just under angle
    // 0, seen from above at a tilt) and then portion 1: each is reported as itself, with
    // a pick colour of its own, where both share one colour on screen.
    std::vector<std::string> names;
    for (float y = 194; y <= 230; y += 6) {
        const size_t before = heard.size();
        view.MouseDown(ClickAt(view, {150 + 40, y}));
        if (heard.size() == before)
            continue;
        const std::string name = heard.back();
        if (names.empty() || names.back() != name)
            names.push_back(name);
        const auto& elements = view.elements();
        ASSERT_NE(view.selectedElement(), nullptr);
        EXPECT_EQ(view.selectedElement()->name(1), name);
        for (const auto& e : elements)
            EXPECT_EQ(e->select(1), e.get() == view.selectedElement() ? 1 : 0);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"poste 14", ChartSampleName(1, 1), ChartSampleName(1, 2)}));
    const size_t clicks = heard.size();
    // The background matches nothing: the highlight goes and nobody hears of it.
    view.MouseDown(ClickAt(view, {5, 395}));
    EXPECT_EQ(heard.size(), clicks);
    for (const auto& e : view.elements())
        EXPECT_EQ(e->select(1), 0);
    // The picks rendered where the scene renders: the next drawing is the scene again,
    // as it was before the clicks.
    const auto result = PlatformCompareImages(Render(view), before, {0, 0, 0, {}});
    EXPECT_TRUE(result.matches) << result.Describe();
}

TEST_F(ChartPie, GoldenWithAPortionPulledOut) {
    camembert view({{0, 0}, {600, 400}});
    FillPie(view, {1200, 800, 450, 300});
    view.selectElement(view.elements()[1].get(), 1);
    const PlatformImage image = Render(view);
    EXPECT_TRUE(MatchesGolden(image, "chart-pie"));
    // Below the title box the lit pie has no saturated white band along its rims.
    int white = 0;
    for (int y = 100; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if ((image.Pixel(x, y) & 0xF0F0F0) == 0xF0F0F0) ++white;
    EXPECT_EQ(white, 0);
}

TEST_F(ChartPie, AllZerosDrawsTheEmptyDisc) {
    camembert view({{0, 0}, {300, 200}});
    FillPie(view, {0, 0, 0});
    const PlatformImage image = Render(view);
    EXPECT_FALSE(view.getImage().IsNull());
    EXPECT_EQ(image.Width(), 300);
    // The disc stands where the pie would, in grey over the background of the corner.
    const uint32_t background = image.Pixel(5, 5), centre = image.Pixel(150, 100);
    EXPECT_NE(centre, background);
    const int r = int(centre >> 16 & 255), g = int(centre >> 8 & 255), b = int(centre & 255);
    EXPECT_LT(std::abs(r - g) + std::abs(g - b), 30) << std::hex << centre;
}

}  // namespace
