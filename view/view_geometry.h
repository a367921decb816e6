// The arithmetic of the galaxy view that needs no OpenGL: camera, spin,
// inset viewport and the planetary bodies at a given time.
#pragma once

#include <cstdint>

#include "view/galaxy_scene.h"

// Camera direction from the pointer position (x, y) of a drag on a canvas of
// w x h pixels: the centre gives (0, 0), the edges +-2. Returns false and
// leaves the camera as it is when the canvas has no area.
bool CameraFromPointer(int x, int y, int w, int h, float& eyeX, float& eyeY);

struct EyePoint {
    double x, y, z;
};
// Where the camera sits: distance 1.5 from the galaxy's centre, in the
// direction (eyeX, eyeY, -1).
EyePoint EyePosition(float eyeX, float eyeY);

// The galaxy's turn about its own axis in degrees at clock `ticks` (ms):
// 2.4 degrees per second.
float SpinDegrees(std::uint32_t ticks);

struct Viewport {
    int x, y, width, height;
};
// The planetary inset: two thirds of the canvas each way, centred across,
// its lower edge a tenth of the height below the canvas.
Viewport InsetViewport(int w, int h);

// Bodies of the selected star's system: the star, its planets, then the moons
// planet by planet.
inline constexpr int kMaxSystemBodies = 1 + kMaxPlanets + kMaxPlanets * kMaxMoons;
int SystemBodyCount(const GalaxyScene& scene);

// The orbit clock of the inset at `ticks` (ms).
float SystemTime(std::uint32_t ticks);

// Fills 3 floats per body (x, y, z = -1) and 4 per body (opaque colour) for
// time t; returns the number of bodies. A body whose orbit gives no finite
// angle (orbit 0) sits on the body it circles.
int PlaceSystemBodies(const GalaxyScene& scene, float t, float positions[], float colours[]);
