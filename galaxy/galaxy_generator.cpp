#include "galaxy/galaxy_generator.h"

#include <cstdio>

#include "galaxy/galaxy_rules.h"
#include "galaxy/galaxy_schema.h"
#include "galaxy/random_source.h"

namespace {

constexpr const char kStarRow[] =
    "insert into stars (name,x,y,z,class,intensity) values "
    "('%c-%05d',%3.9f,%3.9f,%3.9f,%d,%3.9f);";
constexpr const char kPlanetRow[] =
    "insert into planets (starid, orbitdistance, name, color, radius ) values "
    "(%d,%3.9f,'%c-%05d/%c',%d,%3.9f);";
constexpr const char kMoonRow[] =
    "insert into moons (planetid, orbitdistance, name, color, radius ) values "
    "(%d,%3.9f,'%c-%05d/%c-%d',%d,%3.9f);";
constexpr const char kOrdinalLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// One run's state: the random source, the planet count and the row buffer.
class GalaxyRun {
  public:
    GalaxyRun(int mode, const StatementSink& sink) : m_mode(mode), m_sink(sink) {}

    bool Star(int index) {
        const StarPosition p = m_mode == kGalaxySphere
                                   ? SpherePosition(m_random)
                                   : SpiralPosition(m_random, index, m_mode == kGalaxy25k);
        const StarKind kind = DrawStarKind(m_random);
        std::snprintf(m_row, sizeof m_row, kStarRow, kind.letter, index, p.x, p.y, p.z,
                      kind.classCode, kind.intensity);
        if (!m_sink(m_row)) return false;
        return m_mode != kGalaxy25k || Planets(index, kind.letter);
    }

  private:
    bool Planets(int index, char letter) {
        const int count = DrawSatelliteCount(m_random);
        for (int j = 1; j <= count; ++j) {
            const OrbitingBody planet = DrawPlanet(m_random, j);
            const char planetLetter = kOrdinalLetters[j - 1];
            // A planet's name carries its star's starid, one more than the index.
            std::snprintf(m_row, sizeof m_row, kPlanetRow, index + 1, planet.orbitDistance, letter,
                          index + 1, planetLetter, planet.color, planet.radius);
            if (!m_sink(m_row)) return false;
            ++m_planetCount;
            if (!Moons(index, letter, planetLetter)) return false;
        }
        return true;
    }

    bool Moons(int index, char letter, char planetLetter) {
        const int count = DrawSatelliteCount(m_random);
        for (int k = 1; k <= count; ++k) {
            const OrbitingBody moon = DrawMoon(m_random, k);
            // The running planet count is the rowid the engine gave the planet.
            std::snprintf(m_row, sizeof m_row, kMoonRow, m_planetCount, moon.orbitDistance, letter,
                          index, planetLetter, k, moon.color, moon.radius);
            if (!m_sink(m_row)) return false;
        }
        return true;
    }

    const int m_mode;
    const StatementSink& m_sink;
    RandomSource m_random{0};
    int m_planetCount = 0;
    char m_row[kStatementCapacity];
};

}  // namespace

bool IsGalaxyMode(int mode) { return GalaxyStarCount(mode) != 0; }

int GalaxyStarCount(int mode) {
    switch (mode) {
        case kGalaxy25k:
            return 25000;
        case kGalaxy10k:
            return 10000;
        case kGalaxySphere:
            return 1000;
        default:
            return 0;
    }
}

bool GenerateGalaxy(int mode, const StatementSink& sink, const GalaxyProgress& progress) {
    const int stars = GalaxyStarCount(mode);
    if (stars == 0) return false;
    for (const char* statement : kSchemaStatements)
        if (!sink(statement)) return false;
    if (!sink(kBeginStatement)) return false;
    GalaxyRun run(mode, sink);
    for (int i = 0; i < stars; ++i) {
        if (!run.Star(i)) return false;
        if (progress) progress((100 * i) / stars);
    }
    if (!sink(kCommitStatement)) return false;
    for (const char* statement : kIndexStatements)
        if (!sink(statement)) return false;
    return true;
}
