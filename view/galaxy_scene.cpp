#include "view/galaxy_scene.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "query/run_watch.h"

const unsigned char kStarClassColours[kStarClassCount][3] = {
    {255, 209, 209}, {255, 244, 219}, {255, 251, 234}, {255, 255, 255}, {229, 255, 255},
    {219, 255, 255}, {209, 255, 255}, {219, 241, 255}, {207, 232, 251}, {214, 230, 255},
    {208, 216, 250}, {214, 214, 255}, {207, 206, 252}, {209, 209, 255},
};

const unsigned char kBodyPalette[kBodyPaletteCount][3] = {
    {127, 255, 127}, {63, 63, 63},   {255, 127, 255}, {127, 127, 127}, {255, 63, 63},
    {63, 63, 255},   {255, 127, 63}, {63, 127, 255},  {255, 63, 127},  {127, 63, 255},
};

namespace {

constexpr const char* kCountQuery = "select count() from stars";
// Each star once, however many times hilight names it: the learner's own
// hilight need not be unique, and a star repeated would push the last stars
// out of the arrays, sized by the count.
constexpr const char* kStarQuery =
    "select x,y,z,class,intensity,hilight.starid*0+1 as light from stars LEFT JOIN "
    "(select distinct starid from hilight) as hilight ON stars.starid=hilight.starid";
// The stars without their highlight, for when hilight cannot be read (the
// learner dropped or renamed it): the stars are still there.
constexpr const char* kUnlitStarQuery = "select x,y,z,class,intensity,NULL as light from stars";
constexpr const char* kSelectionQuery =
    "select stars.starid, class from stars,hilight where stars.starid=hilight.starid";
// Ordered by planet so that the rows of one planet always come together.
constexpr const char* kSystemQuery =
    "select planets.orbitdistance, planets.color, moons.orbitdistance, moons.color from planets "
    "LEFT JOIN moons ON moons.planetid=planets.planetid where planets.starid=%d "
    "order by planets.planetid";

// A well-formed load of the largest galaxy takes under a million engine
// steps; a runaway one (a recursive view named stars) ends after twenty
// million, about half a second, or after five seconds of slow steps.
constexpr long long kLoadSteps = 20'000'000;
constexpr int kLoadMilliseconds = 5000;

constexpr int kGoOn = 0;
constexpr int kStop = 1;

// A NULL where the schema promises a value (the user may have changed it)
// reads as 0 instead of crashing atoi/atof.
int IntOf(const char* text) { return text ? std::atoi(text) : 0; }

// atof's reading of the engine's number texts, without its locale (a decimal
// comma would misread every coordinate) and at a third of its cost, which
// matters for 25,000 rows of five numbers per load. Text that is no number
// reads as 0, as with atof.
float FloatOf(const char* text) {
    if (!text) return 0.0f;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    if (*text == '+') ++text;
    double value = 0.0;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, value).ec != std::errc()) return 0.0f;
    return static_cast<float>(value);
}

GalaxyScene& SceneOf(void* context) { return *static_cast<GalaxyScene*>(context); }

void AllocateStarArrays(GalaxyScene& scene, FloatArrayAllocator allocate) {
    scene.m_starVertices.reset();
    scene.m_starColours.reset();
    const std::size_t stars = static_cast<std::size_t>(scene.m_starCount);
    scene.m_starVertices.reset(allocate(stars * 3));
    scene.m_starColours.reset(allocate(stars * 4));
    if (scene.m_starVertices && scene.m_starColours) return;
    // No memory for the stars: draw none, report none, and keep the scene
    // loaded with empty arrays rather than retrying on every frame.
    scene.m_starCount = 0;
    scene.m_starVertices.reset(new (std::nothrow) float[0]);
    scene.m_starColours.reset(new (std::nothrow) float[0]);
}

}  // namespace

int StarClassEntry(int starClass) { return std::clamp(starClass + 3, 0, kStarClassCount - 1); }

int BodyPaletteEntry(int colourCode) {
    const int entry = colourCode / 2;
    return entry < 0 || entry >= kBodyPaletteCount ? 0 : entry;
}

void StarRowColour(int starClass, float intensity, int light, float rgba[4]) {
    const unsigned char* entry = kStarClassColours[StarClassEntry(starClass)];
    for (int i = 0; i < 3; ++i) {
        rgba[i] =
            static_cast<float>(entry[i]) * kByteToUnit * intensity + static_cast<float>(light);
    }
    rgba[3] = 1.0f;
}

int ReadStarCount(void* context, int, char** values, char**) {
    if (!values) return kGoOn;  // an empty result, reported as such by a pragma
    SceneOf(context).m_starCount = std::clamp(IntOf(values[0]), 0, kMaxStars);
    return kGoOn;
}

int ReadStarRow(void* context, int, char** values, char**) {
    if (!values) return kGoOn;  // an empty result, reported as such by a pragma
    GalaxyScene& scene = SceneOf(context);
    if (scene.m_loadedStars >= scene.m_starCount) return kStop;
    float* vertex = &scene.m_starVertices[scene.m_loadedStars * 3];
    for (int i = 0; i < 3; ++i) vertex[i] = FloatOf(values[i]);
    const int light = values[5] ? std::atoi(values[5]) : 0;
    StarRowColour(IntOf(values[3]), FloatOf(values[4]), light,
                  &scene.m_starColours[scene.m_loadedStars * 4]);
    ++scene.m_loadedStars;
    return kGoOn;
}

int ReadSelection(void* context, int, char** values, char**) {
    if (!values) return kGoOn;  // an empty result, reported as such by a pragma
    GalaxyScene& scene = SceneOf(context);
    scene.m_selectedStar = IntOf(values[0]);
    scene.m_selectedClass = IntOf(values[1]);
    if (scene.m_selectedStar > kMaxStars) scene.m_selectedStar = 0;
    return kStop;  // the first highlighted star is the selection
}

int ReadSystemRow(void* context, int, char** values, char**) {
    if (!values) return kGoOn;  // an empty result, reported as such by a pragma
    GalaxyScene& scene = SceneOf(context);
    const float orbit = FloatOf(values[0]);
    // Successive planets on the same orbit are taken as one planet.
    const bool newPlanet =
        scene.m_planetCount == 0 || orbit != scene.m_planets[scene.m_planetCount - 1].orbit;
    if (newPlanet) {
        if (scene.m_planetCount == kMaxPlanets) return kStop;
        scene.m_planets[scene.m_planetCount++] = {orbit, IntOf(values[1])};
    }
    if (!values[2]) return kGoOn;
    const int planet = scene.m_planetCount - 1;
    int& moons = scene.m_moonCount[planet];
    if (moons == kMaxMoons) return kStop;
    scene.m_moons[planet][moons++] = {FloatOf(values[2]), IntOf(values[3])};
    return kGoOn;
}

float* AllocateFloats(std::size_t count) { return new (std::nothrow) float[count]; }

namespace {

// One statement with its reader; the engine's result (a null connection
// reads as an empty one).
int ReadRows(GalaxyScene& scene, sqlite3* db, const char* sql, sqlite3_callback reader) {
    return db ? sqlite3_exec(db, sql, reader, &scene, nullptr) : SQLITE_OK;
}

// The four statements in order. Stops early once a statement went over the
// budget (it fails as interrupted, as does every later one), or met a lock
// that another program holds on the file; false then, for the scene could
// not be read at all for now.
bool ReadScene(GalaxyScene& scene, sqlite3* db, FloatArrayAllocator allocate) {
    bool locked = false;
    const auto run = [&](const char* sql, sqlite3_callback reader) {
        const int rc = ReadRows(scene, db, sql, reader);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) return rc;
        locked = true;
        return SQLITE_INTERRUPT;
    };
    scene.m_starCount = 0;
    if (run(kCountQuery, ReadStarCount) == SQLITE_INTERRUPT) return !locked;
    AllocateStarArrays(scene, allocate);

    scene.m_loadedStars = 0;
    int rc = run(kStarQuery, ReadStarRow);
    if (rc != SQLITE_OK && rc != SQLITE_ABORT && rc != SQLITE_INTERRUPT) {
        scene.m_loadedStars = 0;
        rc = run(kUnlitStarQuery, ReadStarRow);
    }
    if (rc == SQLITE_INTERRUPT) return !locked;

    scene.m_selectedStar = 0;
    if (run(kSelectionQuery, ReadSelection) == SQLITE_INTERRUPT) return !locked;
    if (scene.m_selectedStar == 0) return true;

    scene.m_planetCount = 0;
    std::fill(std::begin(scene.m_moonCount), std::end(scene.m_moonCount), 0);
    char query[320];
    std::snprintf(query, sizeof query, kSystemQuery, scene.m_selectedStar);
    run(query, ReadSystemRow);
    return !locked;
}

}  // namespace

void LoadScene(GalaxyScene& scene, sqlite3* db, FloatArrayAllocator allocate) {
    // The learner can make any of these statements endless (a recursive view
    // named stars); bounded, the paint that runs them always ends.
    RunWatch watch(db, RunLimits{kLoadSteps, kLoadMilliseconds, nullptr});
    if (!ReadScene(scene, db, allocate)) {
        // A lock is another program's write, over in a moment: the scene is
        // left unloaded, so that the next paint reads it again.
        InvalidateScene(scene);
        scene.m_starCount = 0;
        scene.m_loadedStars = 0;
        scene.m_selectedStar = 0;
        return;
    }
    if (!watch.OverBudget()) return;
    // A scene that could not be read in its budget is an empty sky, kept
    // until the next invalidation rather than read again every frame.
    scene.m_starCount = 0;
    scene.m_loadedStars = 0;
    scene.m_selectedStar = 0;
    AllocateStarArrays(scene, allocate);
}

void InvalidateScene(GalaxyScene& scene) {
    scene.m_starVertices.reset();
    scene.m_starColours.reset();
}
