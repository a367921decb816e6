// The galaxy view: an OpenGL canvas that repaints continuously from its idle
// handler and reloads its scene from the database after an invalidation.
#pragma once

#include <wx/glcanvas.h>

#include <functional>
#include <memory>

#include "view/galaxy_scene.h"

class GfxPanel : public wxGLCanvas, public GalaxyScene {
  public:
    GfxPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~GfxPanel();

    // Where every scene load reads the connection; asked afresh at each load,
    // since a regeneration replaces it. Without one the scene loads empty.
    void SetConnectionSource(std::function<sqlite3*()> source);
    // Makes the next paint read the database again; requests no redraw.
    void InvalidateScene();
    // While held, a paint never reads the connection (a run on another thread
    // has it); it draws the scene it has. The first paint after the release
    // loads a scene invalidated meanwhile.
    void HoldSceneLoading(bool held) { m_loadingHeld = held; }
    // Stars counted by the last load, at most kMaxStars.
    int GetStarCount() const;
    // Whether anybody can see the canvas: shown, and its window not minimised.
    // While not, the idle handler asks for no frame.
    bool CanBeSeen() const;
    // Frames drawn to the screen so far.
    long FramesDrawn() const { return m_framesDrawn; }

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnMouse(wxMouseEvent& event);

    void LoadScene();
    // One frame into the back buffer: loads the scene if stale, draws the
    // star field and the inset. The paint handler and the frame benchmark
    // share it.
    void RenderFrame();
    void DrawStarField(const float* vertices, const float* colours, int count);
    void DrawSystem();

  private:
    // wx 3.2 wants an explicit context; created at the first paint, when the
    // window has its visual.
    std::unique_ptr<wxGLContext> m_context;
    std::function<sqlite3*()> m_connection;
    long m_framesDrawn = 0;
    bool m_loadingHeld = false;

    wxDECLARE_CLASS(GfxPanel);
    wxDECLARE_EVENT_TABLE();
};
