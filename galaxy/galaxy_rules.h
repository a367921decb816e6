// The numeric rules of galaxy generation: how draws of the random source turn
// into positions, classes and bodies. Every single-precision rounding of the
// generator lives in galaxy_rules.cpp and nowhere else; change none of them
// without expecting every galaxy to change.
#pragma once

#include "galaxy/random_source.h"

struct StarPosition {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct StarKind {
    int classCode = 0;    // -3 to 10
    char letter = 'O';    // one of "OBAFGKM", two codes to a letter
    float intensity = 0;  // n/225 for n from 1 to 44
};

// A planet or a moon, before its name is known.
struct OrbitingBody {
    double radius = 0;
    int color = 0;  // 0 to 15
    double orbitDistance = 0;
};

// -1 to just over +1, and 0 to 1.
double SignedUnit(int draw);
double Unit(int draw);

// base^exponent by repeated squaring; a negative exponent gives the reciprocal.
double IntegerPower(double base, int exponent);

// Draws 1 to 3 of star `index`. The dense spiral (25k) packs its stars 2.5
// times as close as the other (10k); both reach out to 1.25.
StarPosition SpiralPosition(RandomSource& random, int index, bool denseSpiral);
StarPosition SpherePosition(RandomSource& random);

// Draws 4 and 5 of a star.
StarKind DrawStarKind(RandomSource& random);

// How many planets a star has, or moons a planet has: 0 to 20. One draw when
// there are none, two otherwise.
int DrawSatelliteCount(RandomSource& random);

// The j-th planet of a star (j from 1) and the k-th moon of a planet.
OrbitingBody DrawPlanet(RandomSource& random, int ordinal);
OrbitingBody DrawMoon(RandomSource& random, int ordinal);
