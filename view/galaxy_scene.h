// The galaxy view's scene: the stars, the highlight and one planetary system
// as read from the database, in the layout the drawing hands to OpenGL.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "view/scene_freshness.h"

struct sqlite3;
struct sqlite3_stmt;

// Fixed capacities: they bound the memory of the view whatever the user's
// database holds.
inline constexpr int kMaxStars = 32768;
inline constexpr int kMaxPlanets = 20;
inline constexpr int kMaxMoons = 20;

// 1/255 in single precision, the factor that turns a colour byte into a float.
inline constexpr float kByteToUnit = 0.003921569f;

// Colours of the star classes -3 to 10; class c takes entry c + 3.
inline constexpr int kStarClassCount = 14;
extern const unsigned char kStarClassColours[kStarClassCount][3];

// Colours of planets and moons; colour code c takes entry c / 2.
inline constexpr int kBodyPaletteCount = 10;
extern const unsigned char kBodyPalette[kBodyPaletteCount][3];

// One planet or moon.
struct OrbitEntry {
    float orbit;
    int colour;
};

// What one read of the database gives the view: the stars' arrays, the
// selected star and its planetary system.
struct SceneContent {
    // 4 floats per star (red, green, blue, alpha) and 3 per star (x, y, z),
    // packed for OpenGL client arrays.
    std::unique_ptr<float[]> m_starColours;
    std::unique_ptr<float[]> m_starVertices;
    int m_starCount = 0;
    int m_loadedStars = 0;
    int m_selectedStar = 0;
    int m_selectedClass = 0;
    int m_planetCount = 0;
    OrbitEntry m_planets[kMaxPlanets] = {};
    int m_moonCount[kMaxPlanets] = {};
    OrbitEntry m_moons[kMaxPlanets][kMaxMoons] = {};
};

// Everything the view draws, camera included. The canvas holds one, and only
// the canvas's thread writes it: a read on another thread fills a SceneRead
// of its own, which TakeSceneRead makes the scene once the read has ended.
struct GalaxyScene : SceneContent {
    float m_eyeX = 0.0f;
    float m_eyeY = 0.0f;
    // The arrays of the last load while an invalidation waits for the next
    // (null vertices: the next paint loads); a load that cannot be read in
    // its budget puts them back.
    std::unique_ptr<float[]> m_keptColours;
    std::unique_ptr<float[]> m_keptVertices;
    // The last load ran out of its budget and kept the scene before it.
    bool m_lastLoadIncomplete = false;
    // Counts the loads, so that what is built from the arrays (the canvas's
    // display list) knows when to build again.
    unsigned m_loadSerial = 0;
    // What the engine said of the connection as the content was read; not
    // known when the content is not what the file held (a load out of its
    // budget, a lock), so that the next run's end reads it again.
    EngineMark m_readMark;
};

// How a read ended.
enum class ReadEnd {
    kComplete,
    // Out of its budget of engine steps and time: not to be taken.
    kOverBudget,
    // Another program holds the file: to be read again at the next paint.
    kLocked,
};

struct SceneRead : SceneContent {
    ReadEnd end = ReadEnd::kComplete;
    // Taken before the first statement: a change that comes between it and
    // the rows is read again after the next run.
    EngineMark mark;
};

// The kStarClassColours entry of a class; classes outside -3..10 take the
// nearest end of the table.
int StarClassEntry(int starClass);

// The kBodyPalette entry of a colour code; codes whose entry falls outside the
// palette take entry 0.
int BodyPaletteEntry(int colourCode);

// Final colour of one star row: class colour scaled by intensity, plus the
// highlight (0 or 1), unclamped so that a highlighted star draws white.
void StarRowColour(int starClass, float intensity, int light, float rgba[4]);

// The row readers of the four statements, each handed the statement at its
// current row. They return false to stop the statement. Every value reads as
// the engine's text of it read with atoi or atof would (without atof's
// locale), which is what the view has always drawn.
bool ReadStarCount(SceneContent& scene, sqlite3_stmt* row);
bool ReadStarRow(SceneContent& scene, sqlite3_stmt* row);
bool ReadSelection(SceneContent& scene, sqlite3_stmt* row);
bool ReadSystemRow(SceneContent& scene, sqlite3_stmt* row);

// Source of the star arrays; returns null when there is no memory.
using FloatArrayAllocator = float* (*)(std::size_t count);
float* AllocateFloats(std::size_t count);

// The star rows a read has stored so far, published by the thread that runs
// it, for a frame on another thread that draws them as they come. Rows below
// `stars` are written and stay as they are until the read ends; `stars` goes
// back to 0 when the stars are read again from the start. The arrays live
// until the read is handed over, whatever its end.
struct StarsSoFar {
    std::atomic<const float*> vertices{nullptr};
    std::atomic<const float*> colours{nullptr};
    std::atomic<int> stars{0};
    // The read has ended: no row is written any more, and the arrays and
    // `stars` are final (set on every way out of the read, as its last act).
    std::atomic<bool> starsDone{false};
};

// Reads stars, highlight and the selected star's system from the main schema
// of `db` (which may be null: an empty scene, read complete), so that a TEMP
// table of the same name does not decide what is drawn. Touches nothing but
// the read it returns and `soFar`, so it may run on any thread that has the
// connection to itself. Errors of the statements are not reported; what
// could be read is kept, and when the highlights cannot be read the stars
// are read without them. The statements run within a budget of engine steps
// and time. The arrays are never null (if only of size 0, also when there is
// no memory for the stars).
SceneRead ReadScene(sqlite3* db, FloatArrayAllocator allocate = AllocateFloats,
                    StarsSoFar* soFar = nullptr);

// The one place where a read becomes the scene, on the scene's thread:
// 1. a complete read replaces the content, and its mark becomes the scene's;
// 2. a read out of its budget is not taken: the scene of the last load stays
//    (put back if an invalidation had set it aside), with its star count, and
//    m_lastLoadIncomplete says so; before any scene was read, that is an empty
//    one. Loaded either way, so that it is not read again every frame;
// 3. a read that met another program's lock leaves the scene unloaded and
//    empty, to be read again at the next paint.
void TakeSceneRead(GalaxyScene& scene, SceneRead read);

// ReadScene and TakeSceneRead on the calling thread.
void LoadScene(GalaxyScene& scene, sqlite3* db, FloatArrayAllocator allocate = AllocateFloats);

// Sets the star arrays aside (null) so that the next paint loads the scene
// again; keeps the star count of the last load.
void InvalidateScene(GalaxyScene& scene);
