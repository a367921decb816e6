// The generator's random source, float rules and statement stream, without a
// database.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "galaxy/galaxy_generator.h"
#include "galaxy/galaxy_rules.h"
#include "galaxy/random_source.h"

namespace {

// What one run hands to its two callbacks, each list in call order, so tests can check a statement
// by its position.
struct Stream {
    std::vector<std::string> statements;
    std::vector<int> progress;
};

Stream Generate(int mode) {
    Stream run;
    const bool done = GenerateGalaxy(
        mode,
        [&run](const char* statement) {
            // Copied into a string, so the record does not depend on the pointer once the callback
            // returns. Returning true keeps the run going; false would end it early.
            run.statements.emplace_back(statement);
            return true;
        },
        [&run](int percent) { run.progress.push_back(percent); });
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a Stream.
    EXPECT_TRUE(done);
    return run;
}

int CountPrefix(const std::vector<std::string>& statements, const std::string& prefix) {
    int count = 0;
    // A statement shorter than the prefix compares unequal, so it simply isn't counted.
    for (const std::string& s : statements) count += s.compare(0, prefix.size(), prefix) == 0;
    return count;
}

struct Point {
    double x, y, z;
};

Point StarPoint(const std::string& statement) {
    Point p{};
    char name[16];
    // The name field takes at most seven characters, which is exactly the length of O-00000. A
    // result of 4 means the name and all three coordinates were read; x, y and z are only as fine
    // as the nine places printed.
    EXPECT_EQ(std::sscanf(statement.c_str(),
                          "insert into stars (name,x,y,z,class,intensity) values "
                          "('%7[^']',%lf,%lf,%lf,",
                          name, &p.x, &p.y, &p.z),
              4)
        << statement;
    return p;
}

}  // namespace

TEST(RandomSource, FollowsTheClassicSequenceFromSeedZero) {
    // The C runtime's rand() after srand(0), worked out apart from the code from
    // state = state * 214013 + 2531011.
    const int expected[] = {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612};
    RandomSource random(0);
    // The first draw by hand: state 0 becomes 2531011, and dropping its low 16 bits leaves 38.
    for (int value : expected) EXPECT_EQ(random.Draw(), value);
    random.Seed(0);
    EXPECT_EQ(random.Draw(), 38);
}

TEST(RandomSource, StaysWithinFifteenBits) {
    RandomSource random(0);
    // Each bound starts at the opposite end of the range, so the draws themselves have to bring it
    // to 0 and 32767.
    int lowest = RandomSource::kMaxDraw, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int d = random.Draw();
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}

TEST(GalaxyRules, IntegerPower) {
    struct Case {
        double base;
        int exponent;
        double expected;
    };
    // Exact comparison works here because every base and result is exact in binary. A negative
    // exponent gives the reciprocal, as in 2^-2 = 0.25, and an odd one keeps the sign of the base.
    const Case cases[] = {{3, 0, 1},   {3, 1, 3},     {0.5, 2, 0.25}, {2, 10, 1024},
                          {3, 5, 243}, {2, -2, 0.25}, {-2, 3, -8},    {0, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IntegerPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

TEST(GalaxyRules, UnitScalesUseSinglePrecisionConstants) {
    EXPECT_EQ(SignedUnit(0), -1.0);
    EXPECT_EQ(Unit(0), 0.0);
    // With a double 1/16383 the midpoint would be 0 and the top exactly 1 + 1/16383;
    // the single-precision constant leaves a trace in the eighth place.
    EXPECT_NE(SignedUnit(16383), 0.0);
    // Together with the check above, this brackets the error: it must be there, yet stay under
    // 1e-7.
    EXPECT_NEAR(SignedUnit(16383), 0.0, 1e-7);
    EXPECT_NE(Unit(32767), 1.0);
    EXPECT_NEAR(Unit(32767), 1.0, 1e-7);
}

TEST(GalaxyStream, HasSchemaTransactionAndIndexesInOrder) {
    const Stream run = Generate(kGalaxySphere);
    // Four tables, begin, 1000 stars, commit and two indexes make 1008. A sphere has no planets or
    // moons, so the stars fill positions 5 to 1004 and commit lands on 1005. The test stops here
    // on a wrong size, since the fixed positions below could otherwise run past the end.
    ASSERT_EQ(run.statements.size(), 4u + 1u + 1000u + 1u + 2u);
    // rfind from position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(run.statements[0].rfind("CREATE TABLE stars (", 0), 0u);
    EXPECT_EQ(run.statements[1].rfind("CREATE TABLE hilight (", 0), 0u);
    EXPECT_EQ(run.statements[2].rfind("CREATE TABLE planets (", 0), 0u);
    EXPECT_EQ(run.statements[3].rfind("CREATE TABLE moons (", 0), 0u);
    EXPECT_EQ(run.statements[4], "begin");
    EXPECT_EQ(run.statements[1005], "commit");
    EXPECT_EQ(run.statements[1006], "CREATE INDEX planets_starid \nON planets (starid)");
    EXPECT_EQ(run.statements[1007], "CREATE INDEX moons_planetid \nON moons (planetid)");
}

TEST(GalaxyStream, FirstStarOfEachModeIsExact) {
    // Intensity 66/450 in single precision is 0.146666676 (in double it would
    // end in ...667); the first star of a spiral has x = -0 and prints so.
    const std::string origin =
        "insert into stars (name,x,y,z,class,intensity) values "
        "('O-00000',-0.000000000,0.000000000,0.000000000,-2,0.146666676);";
    const auto firstStar = [](int mode) {
        std::string row;
        GenerateGalaxy(
            mode,
            [&row](const char* statement) {
                row = statement;
                // False on the first insert ends the run, so row keeps that star; the table
                // statements and begin before it are overwritten.
                return row.rfind("insert", 0) != 0;
            },
            nullptr);
        return row;
    };
    EXPECT_EQ(firstStar(kGalaxy25k), origin);
    EXPECT_EQ(firstStar(kGalaxy10k), origin);
    const std::string sphere = firstStar(kGalaxySphere);
    EXPECT_EQ(sphere.rfind("insert into stars (name,x,y,z,class,intensity) values ('O-00000',", 0),
              0u);
    // Only class and intensity are pinned for the sphere; its coordinates are left open.
    EXPECT_NE(sphere.find(",-2,0.146666676);"), std::string::npos) << sphere;
}

TEST(GalaxyStream, RowsProgressAndShapeOfEachMode) {
    struct Case {
        int mode;
        int stars;
        bool bodies;
    };
    for (const Case& c : {Case{kGalaxy25k, 25000, true}, Case{kGalaxy10k, 10000, false},
                          Case{kGalaxySphere, 1000, false}}) {
        const Stream run = Generate(c.mode);
        EXPECT_EQ(GalaxyStarCount(c.mode), c.stars);
        EXPECT_EQ(CountPrefix(run.statements, "insert into stars "), c.stars) << c.mode;
        EXPECT_EQ(CountPrefix(run.statements, "insert into planets ") > 0, c.bodies) << c.mode;
        EXPECT_EQ(CountPrefix(run.statements, "insert into moons ") > 0, c.bodies) << c.mode;

        // Once per star, after its bodies: 0 up to 99, never 100.
        ASSERT_EQ(static_cast<int>(run.progress.size()), c.stars);
        // Integer division rounds down: with 25000 stars, i = 249 still gives 0, 250 gives 1 and
        // 24999 gives 99.
        for (int i = 0; i < c.stars; ++i)
            ASSERT_EQ(run.progress[i], 100 * i / c.stars) << c.mode << " " << i;
        EXPECT_EQ(run.progress.front(), 0);
        EXPECT_EQ(run.progress.back(), 99);

        double reach = 0, thickness = 0, radiusError = 0;
        for (const std::string& s : run.statements) {
            // Planet, moon and schema statements must be skipped, as StarPoint reports a failure
            // on anything that isn't a star row.
            if (s.rfind("insert into stars ", 0) != 0) continue;
            const Point p = StarPoint(s);
            reach = std::max(reach, std::hypot(p.x, p.y));
            thickness = std::max(thickness, std::fabs(p.z));
            radiusError = std::max(radiusError, std::fabs(std::hypot(p.x, p.y, p.z) - 0.5));
        }
        if (c.mode == kGalaxySphere) {
            // The length is divided out in single precision, so the radius is
            // 0.5 to about seven places.
            EXPECT_LT(radiusError, 1e-7);
        } else {
            EXPECT_LE(reach, 1.25) << c.mode;
            // The lower bound matters as much as the upper: at least one star has to come close to
            // the rim, so a disc that shrank would fail.
            EXPECT_GT(reach, 1.24) << c.mode;
            EXPECT_LE(thickness, 0.15) << c.mode;
        }
    }
}

TEST(GalaxyStream, SinkCanStopTheRunAndUnknownModesEmitNothing) {
    int seen = 0;
    // The seventh statement is the second star, after four tables, begin and the first star. The
    // run thus passes a complete star with no progress callback, which has to be allowed.
    EXPECT_FALSE(GenerateGalaxy(
        kGalaxy10k, [&seen](const char*) { return ++seen < 7; }, nullptr));
    EXPECT_EQ(seen, 7);
    for (int mode : {0, 4, -1}) {
        seen = 0;
        // This sink never asks to stop, so a false result can come only from the mode.
        EXPECT_FALSE(GenerateGalaxy(
            mode, [&seen](const char*) { return ++seen > 0; }, nullptr));
        EXPECT_EQ(seen, 0);
        EXPECT_FALSE(IsGalaxyMode(mode));
    }
}

// The rows' numbers are written by hand instead of by printf; every kind of
// double must come out as printf's "%3.9f" writes it, ties and signs included.
TEST(GalaxyStream, NinePlacesAreWrittenAsPrintfWritesThem) {
    const auto expectSame = [](double value) {
        char expected[400], actual[400];
        // The width of 3 never pads: a finite number takes at least 11 characters, and inf and nan
        // already take 3.
        std::snprintf(expected, sizeof expected, "%3.9f", value);
        // FormatNinePlaces returns the length written, and the string is built from that count, so
        // no terminating zero is needed. The largest doubles have 309 digits before the point,
        // which 400 bytes hold with room to spare.
        const std::string written(actual, FormatNinePlaces(value, actual));
        EXPECT_EQ(written, expected) << std::hexfloat << value;
        return written == expected;
    };
    // Exact ties (a multiple of 2^-10 is half a unit of the ninth place),
    // neighbours of a rounding boundary, zeros, extremes.
    const double fixed[] = {0.0,
                            -0.0,
                            0.0009765625,
                            0.0029296875,
                            -0.0009765625,
                            1.0000000005,
                            0.0000000005,
                            -0.0000000004,
                            4.9e-324,
                            -1e-300,
                            1e300,
                            9.2e18,
                            -123456.987654321,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double value : fixed) expectSame(value);
    std::mt19937_64 random(1);
    int failures = 0;
    // Stops after about five mismatches, so that a broken formatter doesn't flood the log. The
    // fixed seed repeats the same values on each run.
    for (int i = 0; i < 300000 && failures < 5; ++i) {
        // Any sign and fraction, with binary exponents from 2^-40 to 2^70.
        const std::uint64_t bits = random();
        // The biased exponent runs from 983 to 1093, never 0 or 2047, so no subnormal, infinity or
        // NaN arises here; the fixed list covers those.
        const std::uint64_t exponent = 1023 - 40 + (bits % 111);
        // The mask keeps the sign bit and the 52 fraction bits and clears the exponent field for
        // the new one.
        const std::uint64_t pattern = (bits & 0x800fffffffffffffull) | (exponent << 52);
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        // For 1.2 this is the double just below 1.2000000005, where the ninth place changes from 0
        // to 1. The second nextafter in the list below steps back up to that boundary.
        const double near = std::nextafter(std::round(value * 1e9) / 1e9 + 5e-10, 0.0);
        // The last value is a multiple of 2^-11, which often gives exact ties: 2.7 becomes 2 /
        // 2048 = 0.0009765625, halfway between two ninth places.
        for (double v :
             {value, near, std::nextafter(near, 1e9), std::ldexp(std::floor(value), -11)})
            if (!expectSame(v)) ++failures;
    }
}
