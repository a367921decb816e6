#include "view/view_geometry.h"

#include <cmath>

namespace {

// 1/150000 in single precision: generated orbits then stay inside the panel.
constexpr float kOrbitScale = 6.6666667e-06f;

// The camera's distance from the galaxy's centre.
constexpr double kEyeDistance = 1.5;
// The spin: kSpinDegrees for every unit of the clock (ms) times
// kSpinClockScale, taken in single precision: 2.4 degrees a second, one turn
// in 150 s.
constexpr double kSpinClockScale = 0.00002;
constexpr float kSpinDegrees = 120.0f;
// The inset's orbit clock: bodies move 0.0002 units per millisecond.
constexpr double kSystemClockScale = 0.0002;

void SetColour(const unsigned char rgb[3], float rgba[4]) {
    for (int i = 0; i < 3; ++i) rgba[i] = static_cast<float>(rgb[i]) * kByteToUnit;
    rgba[3] = 1.0f;
}

// Position on an orbit of distance `orbit` around (cx, cy) at time t.
void PlaceOnOrbit(float orbit, float t, float cx, float cy, float xyz[3]) {
    const float r = orbit * kOrbitScale;
    // Dividing by the radius gives all orbits the same linear speed, so inner ones circle sooner:
    // orbit 15000 gives r = 0.1, and t = 1 turns it 10 radians.
    const float angle = t / r;
    xyz[0] = cx;
    xyz[1] = cy;
    xyz[2] = -1.0f;
    if (r == 0.0f || !std::isfinite(r) || !std::isfinite(angle)) return;
    xyz[0] += r * std::sin(angle);
    xyz[1] += r * std::cos(angle);
}

}  // namespace

bool CameraFromPointer(int x, int y, int w, int h, float& eyeX, float& eyeY) {
    if (w <= 0 || h <= 0) return false;
    // The axes cross over: horizontal movement sets eyeY, negated, and vertical movement sets
    // eyeX. With w = 800, x = 800 gives -2.
    eyeY = static_cast<float>(-(x - w * 0.5) / (w * 0.25));
    eyeX = static_cast<float>((y - h * 0.5) / (h * 0.25));
    return true;
}

EyePoint EyePosition(float eyeX, float eyeY) {
    const double k = kEyeDistance / std::sqrt(double(eyeX) * eyeX + double(eyeY) * eyeY + 1.0);
    return {k * eyeX, k * eyeY, -k};
}

float SpinDegrees(std::uint32_t ticks) {
    const float turns = static_cast<float>(ticks * kSpinClockScale);
    return kSpinDegrees * turns;
}

Viewport InsetViewport(int w, int h) {
    // The single-precision two thirds, widened to double, puts a 600-pixel
    // canvas's inset at x 99 rather than 100.
    const double twoThirdsF = static_cast<double>(0.6666667f);
    const double twoThirds = 0.6666666666666666;
    return {static_cast<int>((w - w * twoThirdsF) * 0.5), h / -10, static_cast<int>(w * twoThirds),
            static_cast<int>(h * twoThirds)};
}

int SystemBodyCount(const GalaxyScene& scene) {
    int count = 1 + scene.m_planetCount;
    for (int i = 0; i < scene.m_planetCount; ++i) count += scene.m_moonCount[i];
    return count;
}

float SystemTime(std::uint32_t ticks) { return static_cast<float>(ticks * kSystemClockScale); }

int PlaceSystemBodies(const GalaxyScene& scene, float t, float positions[], float colours[]) {
    positions[0] = 0.0f;
    positions[1] = 0.0f;
    positions[2] = -1.0f;
    SetColour(kStarClassColours[StarClassEntry(scene.m_selectedClass)], colours);
    // Moons follow all planets: two planets with 1 and 2 moons take slots 1-2 and 3-5, returning
    // 6.
    int moon = 1 + scene.m_planetCount;
    for (int i = 0; i < scene.m_planetCount; ++i) {
        float* planet = &positions[(1 + i) * 3];
        // Must precede the moon loop, which reads this position as its centre.
        PlaceOnOrbit(scene.m_planets[i].orbit, t, 0.0f, 0.0f, planet);
        SetColour(kBodyPalette[BodyPaletteEntry(scene.m_planets[i].colour)], &colours[(1 + i) * 4]);
        for (int j = 0; j < scene.m_moonCount[i]; ++j, ++moon) {
            const OrbitEntry& entry = scene.m_moons[i][j];
            PlaceOnOrbit(entry.orbit, t, planet[0], planet[1], &positions[moon * 3]);
            SetColour(kBodyPalette[BodyPaletteEntry(entry.colour)], &colours[moon * 4]);
        }
    }
    return moon;
}
