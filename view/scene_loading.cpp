#include "view/scene_loading.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Rows a frame drawing a read's stars as they come waits for before it draws
// them: few draws, each of many points.
constexpr int kStarsPerDraw = 2048;

}  // namespace

bool LoadSceneWhileDrawing(GalaxyScene& scene, sqlite3* db, const StarRowsDrawer& drawRows,
                           FloatArrayAllocator allocate) {
    StarsSoFar soFar;
    // The loader's alone until it is joined.
    SceneRead read;
    std::thread loader;
    try {
        loader = std::thread([&] { read = ReadScene(db, allocate, &soFar); });
    } catch (const std::system_error&) {
        // No thread to be had: the load, then the frame, as they always were.
        TakeSceneRead(scene, ReadScene(db, allocate));
        return false;
    }
    const float* vertices = nullptr;
    const float* colours = nullptr;
    int drawn = 0;
    bool readAgain = false;
    // The points in array order, as one draw of them all would give them.
    for (;;) {
        const bool done = soFar.starsDone.load(std::memory_order_acquire);
        const int stored = soFar.stars.load(std::memory_order_acquire);
        vertices = soFar.vertices.load(std::memory_order_acquire);
        colours = soFar.colours.load(std::memory_order_acquire);
        if (stored < drawn) readAgain = true;
        if (!readAgain && vertices && colours && stored > drawn &&
            (done || stored - drawn >= kStarsPerDraw)) {
            drawRows(vertices + drawn * 3, colours + drawn * 4, stored - drawn);
            drawn = stored;
        } else if (!done) {
            std::this_thread::yield();
        }
        if (done) break;
    }
    loader.join();
    const bool whole = !readAgain && read.end == ReadEnd::kComplete &&
                       read.m_starVertices.get() == vertices &&
                       read.m_starColours.get() == colours && read.m_loadedStars == drawn;
    TakeSceneRead(scene, std::move(read));
    return whole;
}
