#include "view/gfx_panel.h"

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include <new>
#include <utility>

#include "view/scene_freshness.h"
#include "view/view_geometry.h"

wxIMPLEMENT_CLASS(GfxPanel, wxGLCanvas);

namespace {

// The pause between the end of one frame and the request of the next: about
// 30 frames a second, less when the frame itself is long.
constexpr int kFramePauseMilliseconds = 33;

// The drawing area in the pixels OpenGL draws into. GTK sizes windows in
// logical units, of which a screen's scale factor (GDK_SCALE=2) makes each
// several pixels; the viewports and the aspect ratio need the pixels.
wxSize PixelSize(const wxWindow& window) {
    const double scale = window.GetContentScaleFactor();
    const wxSize size = window.GetSize();
    return wxSize(wxRound(size.x * scale), wxRound(size.y * scale));
}

}  // namespace

wxBEGIN_EVENT_TABLE(GfxPanel, wxGLCanvas)
    EVT_PAINT(GfxPanel::OnPaint)
    EVT_ERASE_BACKGROUND(GfxPanel::OnEraseBackground)
    EVT_IDLE(GfxPanel::OnIdle)
    EVT_TIMER(wxID_ANY, GfxPanel::OnFrameTimer)
    EVT_MOUSE_EVENTS(GfxPanel::OnMouse)
wxEND_EVENT_TABLE()

// ---------------------------------------------------------------------------
// Construction and the operations other parts call
// ---------------------------------------------------------------------------

// Only the parent is used: the splitter sets the size, and the canvas takes
// the default pixel format with no border.
// The window's fixed id lets the program's tests find the canvas.
GfxPanel::GfxPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&, long)
    : wxGLCanvas(parent, id, nullptr, wxDefaultPosition, wxDefaultSize, 0, "GLCanvas"),
      m_frameTimer(this) {}

// The display list goes with the context that holds it.
GfxPanel::~GfxPanel() { m_frameTimer.Stop(); }

// The change shows at the next paint, not after the animation's pause: the
// learner waits for it.
void GfxPanel::InvalidateScene() {
    ::InvalidateScene(m_scene);
    if (m_loadsHeld || !CanBeSeen()) return;
    m_framePending = true;
    Refresh(false);
}

void GfxPanel::HoldSceneLoading(bool held) {
    m_loadsHeld = held;
    if (held || m_scene.m_starVertices || !CanBeSeen()) return;
    m_framePending = true;
    Refresh(false);
}

int GfxPanel::GetStarCount() const { return m_scene.m_starCount; }

bool GfxPanel::SceneMayBeStale(bool runMayHaveChanged) const {
    if (!m_scene.m_starVertices) return true;
    return ::SceneMayBeStale(m_scene.m_readMark, m_connection ? m_connection() : nullptr,
                             runMayHaveChanged);
}

void GfxPanel::SetConnectionSource(std::function<sqlite3*()> source) {
    m_connection = std::move(source);
}

void GfxPanel::ShowReadOfRun(SceneReadAfterRun& read, const std::function<void()>& joinRun,
                             bool paint) {
    ::InvalidateScene(m_scene);
    m_loadsHeld = false;
    m_runRead = &read;
    m_joinRun = &joinRun;
    if (paint && CanBeSeen()) {
        m_framePending = true;
        Refresh(false);
        Update();
    }
    // No frame took it (the canvas hidden, without area or context).
    if (m_runRead) LoadScene();
    m_joinRun = nullptr;
}

void GfxPanel::LoadScene() {
    if (m_runRead) {
        SceneReadAfterRun* read = std::exchange(m_runRead, nullptr);
        read->DrawAndTake(m_scene, nullptr, *m_joinRun);
    } else {
        ::LoadScene(m_scene, m_connection ? m_connection() : nullptr);
    }
    if (m_loadWatcher) m_loadWatcher(m_scene.m_lastLoadIncomplete);
}

bool GfxPanel::LoadWhileDrawing(const StarRowsDrawer& drawRows) {
    if (m_runRead) {
        SceneReadAfterRun* read = std::exchange(m_runRead, nullptr);
        return read->DrawAndTake(m_scene, &drawRows, *m_joinRun);
    }
    return LoadSceneWhileDrawing(m_scene, m_connection ? m_connection() : nullptr, drawRows);
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

bool GfxPanel::CanBeSeen() const {
    const auto* top =
        dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<GfxPanel*>(this)));
    // A desktop that keeps minimised windows mapped (for their thumbnails)
    // would still have them painted; the window's state says what it is.
    if (top && top->IsIconized()) return false;
    return IsShownOnScreen();
}

void GfxPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    RenderFrame();
    glFlush();
    SwapBuffers();
#ifndef NDEBUG
    // A debug build stops at the frame whose GL calls went wrong.
    const GLenum error = glGetError();
    wxASSERT_MSG(error == GL_NO_ERROR, wxString::Format("GL error 0x%04x in a frame", error));
#endif
    ++m_framesDrawn;
    m_framePending = false;
    // The next frame after the pause, counted from the end of this one, as
    // the sleep in the idle handler once did: the same frames, and the same
    // CPU, without holding the thread.
    if (!m_frameTimer.IsRunning()) m_frameTimer.StartOnce(kFramePauseMilliseconds);
}

// Never erased: the paint covers the whole window.
void GfxPanel::OnEraseBackground(wxEraseEvent&) {}

// The continuous repaint that animates the view, at most about 30 frames a
// second: each paint starts the timer, whose end asks for the next paint.
// While the canvas cannot be seen it asks for no frame and the program sleeps
// in the event loop; the window's coming back raises the events that start
// it again here. The spin and the orbits follow the clock, so the first frame
// back shows them where they are by then.
void GfxPanel::OnIdle(wxIdleEvent&) {
    if (!CanBeSeen()) {
        // A hidden canvas gets no paint: whatever was asked for is void.
        m_framePending = false;
        return;
    }
    if (m_frameTimer.IsRunning() || m_framePending) return;
    m_framePending = true;
    Refresh(false);
}

void GfxPanel::OnFrameTimer(wxTimerEvent&) {
    if (!CanBeSeen()) return;
    m_framePending = true;
    Refresh(false);
}

// The camera follows the pointer's absolute position while any button drags.
void GfxPanel::OnMouse(wxMouseEvent& event) {
    if (!event.Dragging()) return;
    const wxSize size = GetSize();
    CameraFromPointer(event.GetX(), event.GetY(), size.x, size.y, m_scene.m_eyeX, m_scene.m_eyeY);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void GfxPanel::RenderFrame() {
    if (!m_context) m_context.reset(new (std::nothrow) wxGLContext(this));
    if (!m_context || !m_context->IsOK() || !SetCurrent(*m_context)) return;
    const bool load = !m_scene.m_starVertices && !m_loadsHeld;

    const wxSize size = PixelSize(*this);
    // A window without area has no aspect ratio; there is nothing to show.
    if (size.x <= 0 || size.y <= 0) {
        if (load) LoadScene();
        return;
    }
    // Point sizes are in pixels: a screen that makes each logical unit
    // several pixels makes the stars as many times larger.
    const FrameTarget target{size.x, size.y, static_cast<float>(GetContentScaleFactor())};
    if (load && DrawWhileLoading(target)) return;
    DrawGalaxyFrame(m_scene, m_starPoints, target);
}

// The load runs on a thread of its own (after a run, the run's own thread,
// which began reading as its statements ended) while this one draws the
// stars it has read so far: the reading and the drawing each take about half
// of the frame that the learner waits for after a change. Nothing else uses
// the connection meanwhile, since the paint holds the GUI thread until the
// load has ended. False when the frame is still to be drawn (the load is
// done).
bool GfxPanel::DrawWhileLoading(const FrameTarget& target) {
    const bool drawn = DrawGalaxyFrameWhileLoading(
        m_scene, m_starPoints, target,
        [&](const StarRowsDrawer& drawRows) { return LoadWhileDrawing(drawRows); });
    if (m_loadWatcher) m_loadWatcher(m_scene.m_lastLoadIncomplete);
    return drawn;
}
