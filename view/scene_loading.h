// The scene's load beside the frame that waits for it: the read on a thread
// of its own, the star rows handed to the frame as they come, and the read
// handed to the scene in one place, once it has ended. Free of OpenGL, so
// that its hand-over is tested without a display.
#pragma once

#include <functional>
#include <memory>

#include "query/background_run.h"
#include "view/galaxy_scene.h"

// Draws `rows` star rows from these arrays (3 and 4 floats a row).
using StarRowsDrawer = std::function<void(const float* vertices, const float* colours, int rows)>;

// Loads `scene` from `db`, which nothing else uses meanwhile:
// 1. ReadScene runs on a new thread; this one hands `drawRows` the star rows
//    as the read stores them, in order, a few thousand at a time, and the
//    last of them once the read has ended;
// 2. every row handed over lies in the read's own arrays, which live until
//    drawRows has returned for the last time: the scene is written only
//    after that, here, by TakeSceneRead;
// 3. true when the rows handed over are exactly the scene's stars as it now
//    holds them, so that what was drawn from them is the scene's frame; false
//    when not (the read ran out of its budget or met a lock, or read the
//    stars again from the start), and the frame is to be drawn again from
//    the scene. Without a thread to be had, the read runs on this thread
//    and hands over no row (false).
bool LoadSceneWhileDrawing(GalaxyScene& scene, sqlite3* db, const StarRowsDrawer& drawRows,
                           FloatArrayAllocator allocate = AllocateFloats);

// The scene read by a run's own thread as soon as its statements have ended,
// while the window shows their page, and drawn by a frame on the canvas's
// thread as its rows come:
// 1. made on the canvas's thread before the run starts, from the scene as it
//    is then (loaded or not, and the mark of its read);
// 2. on the run's thread, with the connection still the run's (FollowUpOf
//    gives the run's follow-up): Decide() says whether the run succeeded and
//    may have changed what the scene read gives (the rule of
//    SceneMayBeStale); a failed run is left to the window, which reads the
//    engine's message first. Read() reads the scene, and ends with the
//    read's last act whatever happens;
// 3. on the canvas's thread, once the run's outcome is handed over and only
//    when Decide() said so: DrawAndTake() hands `drawRows` (when given) the
//    star rows as they come, then calls `joinRun`, which returns once the
//    run's thread has ended, and hands the read to the scene. True when what
//    was drawn is exactly the scene as it now holds its stars.
class SceneReadAfterRun {
  public:
    explicit SceneReadAfterRun(const GalaxyScene& scene,
                               FloatArrayAllocator allocate = AllocateFloats)
        : m_loadedAtStart(scene.m_starVertices != nullptr),
          m_markAtStart(scene.m_readMark),
          m_allocate(allocate) {}
    SceneReadAfterRun(const SceneReadAfterRun&) = delete;
    SceneReadAfterRun& operator=(const SceneReadAfterRun&) = delete;

    // The run's follow-up; the run's thread shares `read` with its maker.
    static BackgroundRun::FollowUp FollowUpOf(std::shared_ptr<SceneReadAfterRun> read);

    bool Decide(sqlite3* db, const QueryOutcome& outcome);
    // Once the outcome is handed over: Decide() found the scene loaded at the
    // start still what a read gives (a run that succeeded and changed
    // nothing it reads), so no rule need be asked again.
    bool FoundFresh() const { return m_foundFresh; }
    void Read(sqlite3* db) noexcept;
    bool DrawAndTake(GalaxyScene& scene, const StarRowsDrawer* drawRows,
                     const std::function<void()>& joinRun);

  private:
    const bool m_loadedAtStart;
    const EngineMark m_markAtStart;
    const FloatArrayAllocator m_allocate;
    bool m_foundFresh = false;
    StarsSoFar m_soFar;
    // The run's thread's until `joinRun` has returned.
    SceneRead m_read;
};
