#include "view/gfx_panel.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include <new>
#include <utility>

#include "view/tick_count.h"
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
    ::InvalidateScene(*this);
    if (m_loadsHeld || !CanBeSeen()) return;
    m_framePending = true;
    Refresh(false);
}

void GfxPanel::HoldSceneLoading(bool held) {
    m_loadsHeld = held;
    if (held || m_starVertices || !CanBeSeen()) return;
    m_framePending = true;
    Refresh(false);
}

int GfxPanel::GetStarCount() const { return m_starCount; }

void GfxPanel::SetConnectionSource(std::function<sqlite3*()> source) {
    m_connection = std::move(source);
}

void GfxPanel::LoadScene() {
    ::LoadScene(*this, m_connection ? m_connection() : nullptr);
    if (m_loadWatcher) m_loadWatcher(m_lastLoadIncomplete);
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
    CameraFromPointer(event.GetX(), event.GetY(), size.x, size.y, m_eyeX, m_eyeY);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void GfxPanel::RenderFrame() {
    if (!m_context) m_context.reset(new (std::nothrow) wxGLContext(this));
    if (!m_context || !m_context->IsOK() || !SetCurrent(*m_context)) return;
    if (!m_starVertices && !m_loadsHeld) LoadScene();

    const wxSize size = PixelSize(*this);
    const int w = size.x;
    const int h = size.y;
    // A window without area has no aspect ratio; there is nothing to show.
    if (w <= 0 || h <= 0) return;

    glShadeModel(GL_SMOOTH);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A quarter of the inset's panel colour.
    glClearColor(0.03529412f, 0.05686275f, 0.07156863f, 0.0f);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(70, static_cast<double>(w) / h, 0.01, 1024);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawStarField();

    if (m_selectedStar != 0) DrawSystem();
}

namespace {

void DrawStarArrays(const float* vertices, const float* colours, int count) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_FLOAT, 0, colours);
    glDrawArrays(GL_POINTS, 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

bool GfxPanel::BuildStarList() {
    if (!m_starList) m_starList = glGenLists(1);
    if (!m_starList) return false;
    glNewList(m_starList, GL_COMPILE);
    DrawStarArrays(m_starVertices.get(), m_starColours.get(), m_loadedStars);
    glEndList();
    m_starListSerial = m_loadSerial;
    m_starListBuilt = true;
    return true;
}

// The points of the last load. Compiling the list costs about half a frame,
// so the first frame after a load, the one the learner waits for, draws the
// arrays themselves and the second builds the list. While the scene waits
// for its next load (its arrays set aside), the list or the arrays set
// aside are the scene it has.
void GfxPanel::DrawStars() {
    const bool loaded = m_starVertices != nullptr;
    bool current = m_starListBuilt && m_starListSerial == m_loadSerial;
    if (!current && loaded && m_arraysDrawnSerial == m_loadSerial) current = BuildStarList();
    if (current) {
        glCallList(m_starList);
        return;
    }
    m_arraysDrawnSerial = m_loadSerial;
    const float* vertices = loaded ? m_starVertices.get() : m_keptVertices.get();
    const float* colours = loaded ? m_starColours.get() : m_keptColours.get();
    if (vertices && colours) DrawStarArrays(vertices, colours, m_loadedStars);
}

void GfxPanel::DrawStarField() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const EyePoint eye = EyePosition(m_eyeX, m_eyeY);
    gluLookAt(eye.x, eye.y, eye.z, 0, 0, 0, 1, 0, 0);
    // Applied last to first: the galaxy turns about its own axis, then is
    // tilted towards the camera.
    glRotatef(-60, 0, 1, 0);
    glRotatef(-20, 1, 0, 0);
    glRotatef(SpinDegrees(GetTickCount()), 0, 0, 1);

    // Additive blending: crowded regions glow and no sorting is needed.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Point sizes are in pixels: a screen that makes each logical unit
    // several pixels makes the stars as many times larger.
    const float scale = static_cast<float>(GetContentScaleFactor());
    glPointSize(2.5f * scale);
    DrawStars();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void GfxPanel::DrawSystem() {
    // At most 421 bodies: the frame's arrays fit on the stack and cannot fail.
    float positions[kMaxSystemBodies * 3];
    float colours[kMaxSystemBodies * 4];
    const int bodies = PlaceSystemBodies(*this, SystemTime(GetTickCount()), positions, colours);
    const int planets = m_planetCount;
    const int moons = bodies - planets - 1;

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();

    glColor4f(0.1411765f, 0.2274510f, 0.2862745f, 0.5f);
    const wxSize size = PixelSize(*this);
    const Viewport inset = InsetViewport(size.x, size.y);
    glViewport(inset.x, inset.y, inset.width, inset.height);
    // On top of the frame's perspective: a fixed oblique view of z = -1.
    gluLookAt(-1.5, 0, -2, 0, 0, -1, 1, 0, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glBegin(GL_QUADS);
    glVertex3f(-0.7f, 0.7f, -1.1f);
    glVertex3f(0.7f, 0.7f, -1.1f);
    glVertex3f(0.7f, -0.7f, -1.1f);
    glVertex3f(-0.7f, -0.7f, -1.1f);
    glEnd();

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    const float scale = static_cast<float>(GetContentScaleFactor());
    // Shadows in the plane z = -1, then the bodies 0.04 nearer the eye.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            glColor4f(0, 0, 0, 0.5f);
        } else {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, colours);
            for (int i = 0; i < bodies; ++i) positions[i * 3 + 2] = -1.04f;
        }
        glPointSize(7 * scale);
        glDrawArrays(GL_POINTS, 0, 1);
        glPointSize(5 * scale);
        glDrawArrays(GL_POINTS, 1, planets);
        glPointSize(2 * scale);
        glDrawArrays(GL_POINTS, planets + 1, moons);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
