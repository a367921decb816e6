#include "view/scene_loading.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

#include "view/scene_freshness.h"

namespace {

// Rows a frame drawing a read's stars as they come waits for before it draws
// them: few draws, each of many points.
constexpr int kStarsPerDraw = 2048;

// What a frame drew of a read's rows as they came.
struct RowsDrawn {
    const float* vertices = nullptr;
    const float* colours = nullptr;
    int rows = 0;
    // The read went back to its first row: what was drawn is not its stars.
    bool readAgain = false;
};

// Hands `drawRows` (when given) the rows `soFar` publishes, in array order as
// one draw of them all would give them, until the read has ended.
RowsDrawn DrawRowsAsTheyCome(const StarsSoFar& soFar, const StarRowsDrawer* drawRows) {
    RowsDrawn drawn;
    for (;;) {
        const bool done = soFar.starsDone.load(std::memory_order_acquire);
        const int stored = soFar.stars.load(std::memory_order_acquire);
        drawn.vertices = soFar.vertices.load(std::memory_order_acquire);
        drawn.colours = soFar.colours.load(std::memory_order_acquire);
        if (stored < drawn.rows) drawn.readAgain = true;
        if (drawRows && !drawn.readAgain && drawn.vertices && drawn.colours &&
            stored > drawn.rows && (done || stored - drawn.rows >= kStarsPerDraw)) {
            (*drawRows)(drawn.vertices + drawn.rows * 3, drawn.colours + drawn.rows * 4,
                        stored - drawn.rows);
            drawn.rows = stored;
        } else if (!done) {
            std::this_thread::yield();
        }
        if (done) return drawn;
    }
}

// Whether the rows drawn are exactly the stars of `read`, which has ended.
bool DrewTheRead(const RowsDrawn& drawn, const SceneRead& read) {
    return !drawn.readAgain && read.end == ReadEnd::kComplete &&
           read.m_starVertices.get() == drawn.vertices &&
           read.m_starColours.get() == drawn.colours && read.m_loadedStars == drawn.rows;
}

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
    const RowsDrawn drawn = DrawRowsAsTheyCome(soFar, &drawRows);
    loader.join();
    const bool whole = DrewTheRead(drawn, read);
    TakeSceneRead(scene, std::move(read));
    return whole;
}

BackgroundRun::FollowUp SceneReadAfterRun::FollowUpOf(std::shared_ptr<SceneReadAfterRun> read) {
    BackgroundRun::FollowUp followUp;
    followUp.decide = [read](sqlite3* db, const QueryOutcome& outcome) {
        return read->Decide(db, outcome);
    };
    followUp.work = [read](sqlite3* db) { read->Read(db); };
    return followUp;
}

bool SceneReadAfterRun::Decide(sqlite3* db, const QueryOutcome& outcome) {
    if (!outcome.succeeded || outcome.stopped) return false;
    const bool stale =
        !m_loadedAtStart || SceneMayBeStale(m_markAtStart, db, outcome.mayHaveChanged);
    m_foundFresh = !stale;
    return stale;
}

void SceneReadAfterRun::Read(sqlite3* db) noexcept {
    try {
        m_read = ReadScene(db, m_allocate, &m_soFar);
    } catch (...) {
        // Not the file's content: the scene keeps the last one, and the next
        // run's end reads again.
        m_read = SceneRead{};
        m_read.end = ReadEnd::kOverBudget;
    }
    // A frame waiting for the rows stops waiting, however the read ended.
    m_soFar.starsDone.store(true, std::memory_order_release);
}

bool SceneReadAfterRun::DrawAndTake(GalaxyScene& scene, const StarRowsDrawer* drawRows,
                                    const std::function<void()>& joinRun) {
    const RowsDrawn drawn = DrawRowsAsTheyCome(m_soFar, drawRows);
    joinRun();
    const bool whole = drawRows && DrewTheRead(drawn, m_read);
    TakeSceneRead(scene, std::move(m_read));
    return whole;
}
