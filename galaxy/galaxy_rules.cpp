#include "galaxy/galaxy_rules.h"

#include <cmath>

namespace {

// Single-precision constants, widened from float rather than written as
// doubles: the galaxies are defined with these values, and a double 1/450
// would already change the ninth place of every intensity.
constexpr double kInv16383 = 1.0f / 16383.0f;
constexpr double kInv32767 = 1.0f / 32767.0f;
constexpr double kInv450 = 1.0f / 450.0f;
constexpr double kDenseStep = 0.4f;
constexpr double kArmTwist = 0.1f;
constexpr double kRimFalloff = 0.0001f;
constexpr double kBandStep = 0.05f;  // makes a planet band 5000.0000745 wide

constexpr const char kClassLetters[] = "OBAFGKM";

// A value the generator keeps in single precision as soon as it is computed.
float Single(double value) { return static_cast<float>(value); }

int ChanceOfSatellites(int draw) { return draw % 100; }

}  // namespace

double SignedUnit(int draw) { return draw * kInv16383 - 1.0; }

double Unit(int draw) { return draw * kInv32767; }

double IntegerPower(double base, int exponent) {
    const bool reciprocal = exponent < 0;
    unsigned bits =
        reciprocal ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    double result = 1.0;
    while (bits != 0) {
        if (bits & 1u) result *= base;
        base *= base;
        bits >>= 1;
    }
    return reciprocal ? 1.0 / result : result;
}

StarPosition SpiralPosition(RandomSource& random, int index, bool denseSpiral) {
    const float r = Single(denseSpiral ? kDenseStep * index : static_cast<double>(index));
    const double armAngle = 10.0 * std::pow(static_cast<double>(r), kArmTwist) + (index % 4) * 1.57;
    // Separate statements: the draws must happen in this order.
    const float sx = Single(0.6 * SignedUnit(random.Draw()) + std::sin(armAngle));
    const float sy = Single(0.6 * SignedUnit(random.Draw()) + std::cos(armAngle));
    const float len =
        Single(std::sqrt(static_cast<double>(sy) * sy + static_cast<double>(sx) * sx));
    StarPosition p;
    // Multiplied left to right; the thickness rises and falls with r and
    // thins to nothing at the rim.
    p.z = Single(SignedUnit(random.Draw()) * std::sin(0.001 * r) * ((10000.0 - r) * kRimFalloff) *
                 0.2 * 0.75);
    // x and y stay double; only their factors were rounded.
    const double step = denseSpiral ? 0.000125 * kDenseStep : 0.000125;
    p.x = (1.0 / len) * sx * index * step;
    p.y = (1.0 / len) * sy * index * step;
    return p;
}

StarPosition SpherePosition(RandomSource& random) {
    const float a = Single(SignedUnit(random.Draw()));
    const float b = Single(SignedUnit(random.Draw()));
    const float c = Single(SignedUnit(random.Draw()));
    const float len = Single(std::sqrt(static_cast<double>(c) * c + static_cast<double>(b) * b +
                                       static_cast<double>(a) * a));
    StarPosition p;
    p.x = (1.0 / len) * a * 0.5;
    p.y = (1.0 / len) * b * 0.5;
    p.z = (1.0 / len) * c * 0.5;
    return p;
}

StarKind DrawStarKind(RandomSource& random) {
    const int q = random.Draw() % 14;
    const int m = random.Draw() % 31;
    StarKind kind;
    kind.classCode = q - 3;
    kind.letter = kClassLetters[q / 2];
    kind.intensity = Single((2 * (m - q) + 28) * kInv450);
    return kind;
}

int DrawSatelliteCount(RandomSource& random) {
    if (ChanceOfSatellites(random.Draw()) >= 20) return 0;
    const float v = Single(Unit(random.Draw()));
    return static_cast<int>(20.0 * IntegerPower(v, 2));
}

OrbitingBody DrawPlanet(RandomSource& random, int ordinal) {
    OrbitingBody body;
    body.radius = Unit(random.Draw()) * 90 + 10;
    body.color = random.Draw() % 16;
    body.orbitDistance = Unit(random.Draw()) * 1000 + ordinal * kBandStep * 100000;
    return body;
}

OrbitingBody DrawMoon(RandomSource& random, int ordinal) {
    OrbitingBody body;
    body.radius = Unit(random.Draw()) * 9 + 1;
    body.color = random.Draw() % 16;
    body.orbitDistance = Unit(random.Draw()) * 100 + ordinal * kBandStep * 10000;
    return body;
}
