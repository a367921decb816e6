// The view's arithmetic: camera, spin, inset viewport, colours and bodies.
#include "view/view_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/galaxy_scene.h"

namespace {

// The axes cross: the pointer's height sets eyeX, from -2 at the top to 2 at the bottom, and its x
// sets eyeY, from 2 at the left to -2 at the right. At x = 450 of 600, eyeY is 2 - 4 * 0.75 = -1.
TEST(Camera, FollowsThePointerOfADrag) {
    struct Case {
        int x, y;
        float eyeX, eyeY;
    };
    const Case cases[] = {
        {0, 0, -2.0f, 2.0f},                              // top-left
        {600, 0, -2.0f, -2.0f},                           // top-right
        {0, 450, 2.0f, 2.0f},                             // bottom-left
        {600, 450, 2.0f, -2.0f}, {300, 225, 0.0f, 0.0f},  // centre
        {450, 225, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        // 9 lies outside the -2 to 2 range, so a call that returned true without writing an output
        // would fail the comparisons below.
        float eyeX = 9, eyeY = 9;
        ASSERT_TRUE(CameraFromPointer(c.x, c.y, 600, 450, eyeX, eyeY));
        EXPECT_FLOAT_EQ(eyeX, c.eyeX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(eyeY, c.eyeY) << c.x << "," << c.y;
    }
}

// A zero width or a zero height must give false and leave both outputs untouched, hence the exact
// comparison with the starting values.
TEST(Camera, CanvasWithoutAreaLeavesCameraAlone) {
    float eyeX = 0.5f, eyeY = -0.25f;
    EXPECT_FALSE(CameraFromPointer(10, 10, 0, 300, eyeX, eyeY));
    EXPECT_FALSE(CameraFromPointer(10, 10, 300, 0, eyeX, eyeY));
    EXPECT_EQ(eyeX, 0.5f);
    EXPECT_EQ(eyeY, -0.25f);
}

// The eye lies along (x, y, -1) at length 1.5, so zero input still has a direction: (0, 0, -1)
// becomes (0, 0, -1.5).
TEST(Camera, EyeStaysAtDistanceOneAndAHalf) {
    const EyePoint rest = EyePosition(0, 0);
    EXPECT_DOUBLE_EQ(rest.x, 0);
    EXPECT_DOUBLE_EQ(rest.y, 0);
    EXPECT_DOUBLE_EQ(rest.z, -1.5);
    const EyePoint corner = EyePosition(-2, 2);
    EXPECT_DOUBLE_EQ(std::sqrt(corner.x * corner.x + corner.y * corner.y + corner.z * corner.z),
                     1.5);
    EXPECT_DOUBLE_EQ(corner.x, -1.0);  // direction (-2, 2, -1) scaled by 1.5 / 3
    EXPECT_DOUBLE_EQ(corner.y, 1.0);
}

TEST(Spin, OneTurnIn150Seconds) {
    // The argument counts milliseconds. The difference has to be a full 360, so the angle may not
    // wrap back to 0 after a turn.
    EXPECT_NEAR(SpinDegrees(150000) - SpinDegrees(0), 360.0f, 1e-3);
    // One second is 360 / 150 = 2.4 degrees. The tolerance is wider here because floats near 2400
    // degrees are spaced more coarsely.
    EXPECT_NEAR(SpinDegrees(1001000) - SpinDegrees(1000000), 2.4f, 1e-2);
}

TEST(Inset, ViewportArithmetic) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    // Width and height are two thirds of the canvas and y is minus a tenth of its height, with
    // fractions dropped toward zero: a height of 9 gives 6, and a y of 0 rather than -1.
    const Case cases[] = {
        {600, 450, {99, -45, 400, 300}},  // single-precision two thirds: 99, not 100
        {500, 600, {83, -60, 333, 400}},
        {1, 9, {0, 0, 0, 6}},
    };
    for (const Case& c : cases) {
        const Viewport v = InsetViewport(c.w, c.h);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(Colours, PaletteEntries) {
    struct Case {
        int code, entry;
    };
    // Codes 0 to 19 share entries in pairs, code / 2, so 15 gives 7. Codes outside that range take
    // entry 0: 20 gives 0, not 10.
    const Case cases[] = {{-3, 0}, {-1, 0}, {0, 0},  {1, 0},  {2, 1},
                          {15, 7}, {19, 9}, {20, 0}, {-20, 0}};
    for (const Case& c : cases) EXPECT_EQ(BodyPaletteEntry(c.code), c.entry) << c.code;
}

TEST(Colours, StarClassClampsToTable) {
    struct Case {
        int starClass, entry;
    };
    // The entry is the class plus 3, held within 0 to 13: class 5 gives 8, while -4 and 11 stop at
    // the ends.
    const Case cases[] = {{-3, 0},  {5, 8},           {10, 13},        {-4, 0},
                          {11, 13}, {-2000000000, 0}, {2000000000, 13}};
    for (const Case& c : cases) EXPECT_EQ(StarClassEntry(c.starClass), c.entry) << c.starClass;
}

TEST(Colours, HighlightedStarIsWhiteWhateverItsClass) {
    // The range runs past both ends of the table's classes, -3 to 10, so clamped classes are
    // covered too.
    for (int starClass = -5; starClass <= 12; ++starClass) {
        for (float intensity : {0.0f, 1 / 225.0f, 44 / 225.0f}) {
            float lit[4], plain[4];
            StarRowColour(starClass, intensity, 1, lit);
            StarRowColour(starClass, intensity, 0, plain);
            const unsigned char* entry = kStarClassColours[StarClassEntry(starClass)];
            for (int i = 0; i < 3; ++i) {
                // A highlighted channel may exceed 1 but must reach it even at intensity 0, where
                // the plain colour is black.
                EXPECT_GE(lit[i], 1.0f) << starClass;
                EXPECT_FLOAT_EQ(plain[i], entry[i] * kByteToUnit * intensity);
            }
            // Intensity darkens the colour only; alpha stays 1 in both cases.
            EXPECT_EQ(lit[3], 1.0f);
            EXPECT_EQ(plain[3], 1.0f);
        }
    }
}

// Seven bodies: the star is body 0, the planets 1 to 3, then the moons 4 to 6 grouped by planet.
// Each pair holds an orbit and a colour code. The zero orbits, one planet and one moon, exercise
// the case where t / r would divide by zero.
GalaxyScene SystemScene() {
    GalaxyScene scene;
    scene.m_selectedStar = 1;
    scene.m_selectedClass = 5;
    scene.m_planetCount = 3;
    scene.m_planets[0] = {15000, 8};
    scene.m_planets[1] = {0, 20};  // no defined orbit
    scene.m_planets[2] = {30000, 19};
    scene.m_moonCount[0] = 2;
    scene.m_moons[0][0] = {1500, 0};
    scene.m_moons[0][1] = {0, 2};
    scene.m_moonCount[2] = 1;
    scene.m_moons[2][0] = {3000, 5};
    return scene;
}

TEST(System, BodiesCircleTheirCentres) {
    const GalaxyScene scene = SystemScene();
    ASSERT_EQ(SystemBodyCount(scene), 7);
    float positions[kMaxSystemBodies * 3], colours[kMaxSystemBodies * 4];
    const float t = SystemTime(123456);
    ASSERT_EQ(PlaceSystemBodies(scene, t, positions, colours), 7);
    // Bodies 2 and 5 have radius 0; an unguarded t / r would show up here as a NaN.
    for (int i = 0; i < 7 * 3; ++i) EXPECT_TRUE(std::isfinite(positions[i])) << i;
    for (int b = 0; b < 7; ++b) EXPECT_EQ(positions[b * 3 + 2], -1.0f);

    auto at = [&](int body) { return &positions[body * 3]; };
    auto distance = [](const float* a, const float* b) {
        return std::hypot(a[0] - b[0], a[1] - b[1]);
    };
    EXPECT_EQ(at(0)[0], 0.0f);
    EXPECT_EQ(at(0)[1], 0.0f);
    EXPECT_NEAR(distance(at(1), at(0)), 0.1, 1e-6);  // 15000 / 150000
    EXPECT_NEAR(distance(at(3), at(0)), 0.2, 1e-6);
    // Moons follow their planets: bodies 4 and 5 belong to planet 1, 6 to 3.
    EXPECT_NEAR(distance(at(4), at(1)), 0.01, 1e-6);
    EXPECT_NEAR(distance(at(6), at(3)), 0.02, 1e-6);
    // Orbit 0 has no angle: the planet sits on its star, the moon on its planet.
    EXPECT_EQ(distance(at(2), at(0)), 0.0f);
    EXPECT_EQ(distance(at(5), at(1)), 0.0f);
    // Angle t / r: planet 1 at r = 0.1.
    const float r = 15000 * 6.6666667e-06f;
    // Sine goes with x and cosine with y, so at time 0 a body stands straight above its centre.
    // Dividing by r gives a body on half the radius twice the angle in the same time.
    EXPECT_NEAR(at(1)[0], r * std::sin(t / r), 1e-6);
    EXPECT_NEAR(at(1)[1], r * std::cos(t / r), 1e-6);
}

TEST(System, ColoursComeFromTablesNotIntensity) {
    const GalaxyScene scene = SystemScene();
    float positions[kMaxSystemBodies * 3], colours[kMaxSystemBodies * 4];
    PlaceSystemBodies(scene, 0.0f, positions, colours);
    auto expectColour = [&](int body, const unsigned char rgb[3]) {
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(colours[body * 4 + i], rgb[i] * kByteToUnit);
        EXPECT_EQ(colours[body * 4 + 3], 1.0f);
    };
    // Body colours are the plain table bytes scaled to 0..1. The selected star takes its class
    // entry, 5 + 3 = 8, without the white highlight.
    expectColour(0, kStarClassColours[8]);  // class 5, not white
    expectColour(1, kBodyPalette[4]);       // code 8
    expectColour(2, kBodyPalette[0]);       // code 20 falls outside
    expectColour(3, kBodyPalette[9]);       // code 19
    expectColour(5, kBodyPalette[1]);       // moon code 2
}

TEST(System, StarAloneWithoutPlanets) {
    GalaxyScene scene;
    scene.m_selectedStar = 4;
    scene.m_selectedClass = 42;  // outside the table: clamped
    float positions[kMaxSystemBodies * 3], colours[kMaxSystemBodies * 4];
    // With no planets set, the count covers just the star, and class 42 ends at entry 13.
    ASSERT_EQ(PlaceSystemBodies(scene, 5.0f, positions, colours), 1);
    EXPECT_EQ(positions[2], -1.0f);
    EXPECT_FLOAT_EQ(colours[0], kStarClassColours[13][0] * kByteToUnit);
}

}  // namespace
