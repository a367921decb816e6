#include "view/galaxy_scene.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <utility>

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

// The galaxy is what the file holds: a TEMP table that shadows one of these
// names is not read.
constexpr const char* kCountQuery = "select count() from main.stars";
// Each star once, in the order of stars, however many times hilight names it
// and whatever its shape: the IN list is built once into an index of the
// engine's own, so an unindexed, untyped or repeating hilight costs one
// look-up per star instead of a scan of hilight per star. A star repeated
// would push the last stars out of the arrays, sized by the count.
constexpr const char* kStarQuery =
    "select x,y,z,class,intensity,stars.starid in (select hilight.starid from main.hilight) "
    "as light from main.stars";
// The stars without their highlight, for when hilight cannot be read (the
// learner dropped or renamed it): the stars are still there.
constexpr const char* kUnlitStarQuery =
    "select x,y,z,class,intensity,NULL as light from main.stars";
constexpr const char* kSelectionQuery =
    "select stars.starid, class from main.stars,main.hilight where stars.starid=hilight.starid";
// Ordered by planet so that the rows of one planet always come together.
constexpr const char* kSystemQuery =
    "select planets.orbitdistance, planets.color, moons.orbitdistance, moons.color from "
    "main.planets LEFT JOIN main.moons ON moons.planetid=planets.planetid where "
    "planets.starid=?1 order by planets.planetid";

// A well-formed load of the largest galaxy takes under a million engine
// steps; a runaway one (a recursive view named stars) ends after twenty
// million, about half a second, or after five seconds of slow steps.
constexpr long long kLoadSteps = 20'000'000;
constexpr int kLoadMilliseconds = 5000;

constexpr bool kGoOn = true;
constexpr bool kStop = false;

// A NULL where the schema promises a value (the user may have changed it)
// reads as 0 instead of crashing atoi/atof.
int IntOf(const char* text) { return text ? std::atoi(text) : 0; }

// atof's reading of the engine's number texts, without its locale (a decimal
// comma would misread every coordinate) and at a third of its cost. Text
// that is no number reads as 0, as with atof.
float FloatOf(const char* text) {
    if (!text) return 0.0f;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    if (*text == '+') ++text;
    double value = 0.0;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, value).ec != std::errc()) return 0.0f;
    return static_cast<float>(value);
}

// Each value is taken from the statement once, as the engine's value of it:
// every sqlite3_column_ call looks the column up and checks its value again,
// which cost a load as much as its reading. The view reads only while no other thread uses the
// connection (a run holds the view's loads), and only while the row is
// current, which is all an unprotected value asks for.
const char* TextOf(sqlite3_value* value) {
    return reinterpret_cast<const char*>(sqlite3_value_text(value));
}

// atoi of the column's text. An integer's text is its exact value, which
// atoi (strtol, narrowed) reads as the narrowing below does.
int IntAt(sqlite3_stmt* row, int column) {
    sqlite3_value* value = sqlite3_column_value(row, column);
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return static_cast<int>(sqlite3_value_int64(value));
        default:
            return IntOf(TextOf(value));
    }
}

// Whether narrowing `value` to float gives what narrowing the double read
// back from its 15-digit text gives. That text lies within 5.1e-15 of the
// value (relative); only a value that close to a halfway point between two
// floats can round the other way, and then the text is read instead.
bool NarrowsAsItsText(double value) {
    const double magnitude = std::fabs(value);
    // Outside the normal floats (where the halfway points thin out into the
    // subnormals, or the largest round to infinity) the text decides.
    if (magnitude < std::numeric_limits<float>::min() ||
        magnitude >= std::numeric_limits<float>::max())
        return false;
    // The halfway points between the floats of the value's binade are the
    // doubles whose 29 bits below a float's precision are a one and zeros.
    // 1e-14 of the value is at most 91 units of the double's last place:
    // within 128 of a halfway point the text decides.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr int kBelowFloat = 52 - 23;
    const std::uint64_t low = bits & ((std::uint64_t{1} << kBelowFloat) - 1);
    constexpr std::uint64_t kHalfway = std::uint64_t{1} << (kBelowFloat - 1);
    const std::uint64_t distance = low > kHalfway ? low - kHalfway : kHalfway - low;
    return distance > 128;
}

// FloatOf of the column's text, without making the text where the number
// gives the same float: the engine's formatting of every REAL is most of
// what a load costs.
float FloatAt(sqlite3_stmt* row, int column) {
    sqlite3_value* value = sqlite3_column_value(row, column);
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            return 0.0f;
        case SQLITE_INTEGER:
            // The text is the exact integer; from_chars rounds it as the
            // conversion does.
            return static_cast<float>(static_cast<double>(sqlite3_value_int64(value)));
        case SQLITE_FLOAT: {
            const double number = sqlite3_value_double(value);
            if (NarrowsAsItsText(number)) return static_cast<float>(number);
            return FloatOf(TextOf(value));
        }
        default:
            return FloatOf(TextOf(value));
    }
}

void AllocateStarArrays(SceneContent& scene, FloatArrayAllocator allocate) {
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

bool ReadStarCount(SceneContent& scene, sqlite3_stmt* row) {
    scene.m_starCount = std::clamp(IntAt(row, 0), 0, kMaxStars);
    return kGoOn;
}

bool ReadStarRow(SceneContent& scene, sqlite3_stmt* row) {
    if (scene.m_loadedStars >= scene.m_starCount) return kStop;
    float* vertex = &scene.m_starVertices[scene.m_loadedStars * 3];
    for (int i = 0; i < 3; ++i) vertex[i] = FloatAt(row, i);
    StarRowColour(IntAt(row, 3), FloatAt(row, 4), IntAt(row, 5),
                  &scene.m_starColours[scene.m_loadedStars * 4]);
    ++scene.m_loadedStars;
    return kGoOn;
}

bool ReadSelection(SceneContent& scene, sqlite3_stmt* row) {
    scene.m_selectedStar = IntAt(row, 0);
    scene.m_selectedClass = IntAt(row, 1);
    if (scene.m_selectedStar > kMaxStars) scene.m_selectedStar = 0;
    return kStop;  // the first highlighted star is the selection
}

bool ReadSystemRow(SceneContent& scene, sqlite3_stmt* row) {
    const float orbit = FloatAt(row, 0);
    // Successive planets on the same orbit are taken as one planet.
    const bool newPlanet =
        scene.m_planetCount == 0 || orbit != scene.m_planets[scene.m_planetCount - 1].orbit;
    if (newPlanet) {
        if (scene.m_planetCount == kMaxPlanets) return kStop;
        scene.m_planets[scene.m_planetCount++] = {orbit, IntAt(row, 1)};
    }
    if (sqlite3_column_type(row, 2) == SQLITE_NULL) return kGoOn;
    const int planet = scene.m_planetCount - 1;
    int& moons = scene.m_moonCount[planet];
    if (moons == kMaxMoons) return kStop;
    scene.m_moons[planet][moons++] = {FloatAt(row, 2), IntAt(row, 3)};
    return kGoOn;
}

float* AllocateFloats(std::size_t count) { return new (std::nothrow) float[count]; }

namespace {

using RowReader = bool (*)(SceneContent&, sqlite3_stmt*);

// One statement with its reader, the selected star bound to ?1 where the
// statement has it; the engine's result, SQLITE_ABORT when the reader stopped
// it (a null connection reads as an empty one).
int ReadRows(SceneContent& scene, sqlite3* db, const char* sql, RowReader reader,
             StarsSoFar* soFar) {
    if (!db) return SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return rc;
    }
    if (sqlite3_bind_parameter_count(statement) > 0)
        sqlite3_bind_int(statement, 1, scene.m_selectedStar);
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!reader(scene, statement)) {
            rc = SQLITE_ABORT;
            break;
        }
        if (soFar) soFar->stars.store(scene.m_loadedStars, std::memory_order_release);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The four statements in order. Stops early once a statement went over the
// budget (it fails as interrupted, as does every later one), or met a lock
// that another program holds on the file; false then, for the scene could
// not be read at all for now.
bool ReadStatements(SceneContent& scene, sqlite3* db, FloatArrayAllocator allocate,
                    StarsSoFar* soFar) {
    bool locked = false;
    const auto run = [&](const char* sql, RowReader reader, StarsSoFar* published = nullptr) {
        const int rc = ReadRows(scene, db, sql, reader, published);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) return rc;
        locked = true;
        return SQLITE_INTERRUPT;
    };
    scene.m_starCount = 0;
    if (run(kCountQuery, ReadStarCount) == SQLITE_INTERRUPT) return !locked;
    AllocateStarArrays(scene, allocate);
    if (soFar) {
        soFar->vertices.store(scene.m_starVertices.get(), std::memory_order_release);
        soFar->colours.store(scene.m_starColours.get(), std::memory_order_release);
    }

    scene.m_loadedStars = 0;
    int rc = run(kStarQuery, ReadStarRow, soFar);
    if (rc != SQLITE_OK && rc != SQLITE_ABORT && rc != SQLITE_INTERRUPT) {
        scene.m_loadedStars = 0;
        if (soFar) soFar->stars.store(0, std::memory_order_release);
        rc = run(kUnlitStarQuery, ReadStarRow, soFar);
    }
    if (rc == SQLITE_INTERRUPT) return !locked;

    scene.m_selectedStar = 0;
    if (run(kSelectionQuery, ReadSelection) == SQLITE_INTERRUPT) return !locked;
    if (scene.m_selectedStar == 0) return true;

    run(kSystemQuery, ReadSystemRow);
    return !locked;
}

// An empty sky, loaded: drawn as no stars rather than read again every frame.
void MakeEmpty(SceneContent& scene) {
    scene.m_starCount = 0;
    scene.m_loadedStars = 0;
    scene.m_selectedStar = 0;
    scene.m_starVertices.reset(new (std::nothrow) float[0]);
    scene.m_starColours.reset(new (std::nothrow) float[0]);
}

}  // namespace

SceneRead ReadScene(sqlite3* db, FloatArrayAllocator allocate, StarsSoFar* soFar) {
    SceneRead read;
    {
        // The learner can make any of these statements endless (a recursive
        // view named stars); bounded, the paint that runs them always ends.
        RunWatch watch(db, RunLimits{kLoadSteps, kLoadMilliseconds, nullptr});
        read.mark = MarkEngine(db);
        if (!ReadStatements(read, db, allocate, soFar))
            read.end = ReadEnd::kLocked;
        else if (watch.OverBudget())
            read.end = ReadEnd::kOverBudget;
    }
    // A read that stopped before its arrays has empty ones, never none.
    if (!read.m_starVertices || !read.m_starColours) AllocateStarArrays(read, allocate);
    // The last act: a frame drawing the rows as they come may take the
    // arrays and the count as final from here on.
    if (soFar) soFar->starsDone.store(true, std::memory_order_release);
    return read;
}

void TakeSceneRead(GalaxyScene& scene, SceneRead read) {
    ++scene.m_loadSerial;
    switch (read.end) {
        case ReadEnd::kComplete:
            static_cast<SceneContent&>(scene) = std::move(read);
            scene.m_readMark = read.mark;
            scene.m_lastLoadIncomplete = false;
            break;
        case ReadEnd::kLocked:
            // A lock is another program's write, over in a moment: unloaded,
            // so that the next paint reads the file again.
            scene.m_starVertices.reset();
            scene.m_starColours.reset();
            scene.m_starCount = 0;
            scene.m_loadedStars = 0;
            scene.m_selectedStar = 0;
            scene.m_readMark = EngineMark{};
            scene.m_lastLoadIncomplete = false;
            break;
        case ReadEnd::kOverBudget:
            // Not an empty sky: the last one stays, kept until the next
            // invalidation rather than read again every frame, though not as
            // the file's content (the next run's end reads again).
            if (!scene.m_starVertices && scene.m_keptVertices && scene.m_keptColours) {
                scene.m_starVertices = std::move(scene.m_keptVertices);
                scene.m_starColours = std::move(scene.m_keptColours);
            } else if (!scene.m_starVertices || !scene.m_starColours) {
                MakeEmpty(scene);
            }
            scene.m_readMark = EngineMark{};
            scene.m_lastLoadIncomplete = true;
            break;
    }
    scene.m_keptVertices.reset();
    scene.m_keptColours.reset();
}

void LoadScene(GalaxyScene& scene, sqlite3* db, FloatArrayAllocator allocate) {
    TakeSceneRead(scene, ReadScene(db, allocate));
}

void InvalidateScene(GalaxyScene& scene) {
    // Set aside only when loaded: a second invalidation keeps the scene of
    // the last load rather than dropping it.
    if (!scene.m_starVertices) return;
    scene.m_keptVertices = std::move(scene.m_starVertices);
    scene.m_keptColours = std::move(scene.m_starColours);
}
