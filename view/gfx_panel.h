// The galaxy view: an OpenGL canvas that repaints continuously, paced by a
// timer, and reloads its scene from the database after an invalidation.
#pragma once

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <utility>

#include "view/galaxy_scene.h"
#include "view/scene_drawing.h"
#include "view/scene_loading.h"

class GfxPanel : public wxGLCanvas {
  public:
    GfxPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~GfxPanel();

    // Where every scene load reads the connection; asked afresh at each load,
    // since a regeneration replaces it. Without one the scene loads empty.
    void SetConnectionSource(std::function<sqlite3*()> source);
    // Makes the next paint read the database again, and asks for that paint
    // now rather than at the next turn of the animation.
    void InvalidateScene();
    // Stars counted by the last load, at most kMaxStars; a load that ran out
    // of its budget keeps the count of the one before.
    int GetStarCount() const;
    // The last load could not be read in its budget: what is drawn and
    // counted is the scene before it.
    bool LastLoadIncomplete() const { return m_scene.m_lastLoadIncomplete; }
    // Told after every load whether it was incomplete, for a window that says
    // so where the learner looks.
    void SetLoadWatcher(std::function<void(bool incomplete)> watcher) {
        m_loadWatcher = std::move(watcher);
    }
    // Shows the scene that a run's thread reads after its statements (made
    // from this canvas's scene before the run): the loads are no longer held,
    // and with `paint` a frame drawn now, if the canvas can be seen, draws
    // its rows as they come; `joinRun` returns once the run's thread has
    // ended. When this returns the read is the scene's, drawn or not.
    void ShowReadOfRun(SceneReadAfterRun& read, const std::function<void()>& joinRun, bool paint);
    // While held, a paint never touches the connection (not even to load an
    // invalidated scene) and draws the scene it has; the first paint after
    // the release loads if the scene was invalidated meanwhile. For a run
    // that has the connection on another thread.
    void HoldSceneLoading(bool held);
    // Whether anybody can see the canvas: shown, and its window not minimised.
    // While not, the idle handler asks for no frame.
    bool CanBeSeen() const;
    // After a run on the connection: whether the scene may no longer be what
    // the file holds (view/scene_freshness.h), given the run's own verdict on
    // its statements. Always true while the scene waits for a load.
    bool SceneMayBeStale(bool runMayHaveChanged) const;
    // The scene drawn; written only on this thread, by the canvas's loads.
    // Tests and benchmarks set their scene up through the other.
    const GalaxyScene& Scene() const { return m_scene; }
    GalaxyScene& Scene() { return m_scene; }
    // Frames drawn to the screen so far.
    long FramesDrawn() const { return m_framesDrawn; }

    // One frame into the back buffer: loads the scene if stale, draws the
    // star field and the inset. The paint handler and the frame benchmark
    // share it.
    void RenderFrame();

  private:
    // The canvas's events; a frame is drawn from outside by RenderFrame.
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnFrameTimer(wxTimerEvent& event);
    void OnMouse(wxMouseEvent& event);

    void LoadScene();
    bool DrawWhileLoading(const FrameTarget& target);
    // The load of the frame: the run's read when one is to be shown, else a
    // read of the connection on a thread of its own.
    bool LoadWhileDrawing(const StarRowsDrawer& drawRows);

    // wx 3.2 wants an explicit context; created at the first paint, when the
    // window has its visual.
    std::unique_ptr<wxGLContext> m_context;
    GalaxyScene m_scene;
    std::function<sqlite3*()> m_connection;
    std::function<void(bool)> m_loadWatcher;
    long m_framesDrawn = 0;
    bool m_loadsHeld = false;
    // A run's read that the next load takes instead of reading, and what
    // waits for the run's thread; set only within ShowReadOfRun.
    SceneReadAfterRun* m_runRead = nullptr;
    const std::function<void()>* m_joinRun = nullptr;
    // Paces the continuous repaint: started by each paint, its end asks for
    // the next one.
    wxTimer m_frameTimer;
    // A repaint asked for by the animation that has not come yet.
    bool m_framePending = false;
    // The star field's points, as a display list of the context from the
    // second frame after each load.
    StarPoints m_starPoints;

    wxDECLARE_CLASS(GfxPanel);
    wxDECLARE_EVENT_TABLE();
};
