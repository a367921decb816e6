// The floor of the program's start: a bare window of the same build (a frame
// with a splitter, a GL canvas drawing the 25k stars read with one prepared
// statement, a notebook whose page is an HTML window), started and timed the
// same way by start_to_galaxy.py. Run in a folder holding orbitra.db.
#include <GL/gl.h>
#include <sqlite3.h>
#include <wx/glcanvas.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "first_frame_report.h"

namespace {

// Reads the stars once, at the first paint, and draws every later frame from the two arrays kept
// in memory.
class StarCanvas : public wxGLCanvas {
  public:
    explicit StarCanvas(wxWindow* parent) : wxGLCanvas(parent, wxID_ANY, nullptr) {
        Bind(wxEVT_PAINT, &StarCanvas::OnPaint, this);
        // Swallows the erase event, so the background is not painted before the GL frame covers
        // it.
        Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    }

  private:
    // Each row appends three floats to both arrays, keeping them in step as the draw call
    // requires. If the file can't be opened or the statement prepared, they stay empty and the
    // canvas is plain black.
    void LoadStars() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2("orbitra.db", &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "select x,y,z,class,intensity from main.stars", -1, &st,
                                   nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    for (int c = 0; c < 3; ++c)
                        m_points.push_back(static_cast<float>(sqlite3_column_double(st, c)));
                    const float light = static_cast<float>(sqlite3_column_double(st, 4));
                    const int kind = sqlite3_column_int(st, 3);
                    // Red is the intensity itself; green and blue scale it by the class. Intensity
                    // 0.8 and class 4 give green 0.8 * 1 / 2 = 0.4 and blue 0.8 * 4 / 4 = 0.8.
                    m_colours.push_back(light);
                    m_colours.push_back(light * (kind % 3) / 2.0f);
                    m_colours.push_back(light * (kind % 5) / 4.0f);
                }
            }
            sqlite3_finalize(st);
        }
        // Comes after the finalize, as sqlite3_close refuses a connection with live statements. A
        // failed open can leave a handle too, so this runs on either path.
        sqlite3_close(db);
        // Set after a failure as well, so later paints don't try the file again.
        m_loaded = true;
    }

    void OnPaint(wxPaintEvent&) {
        // A paint handler must create this even though GL does the drawing.
        wxPaintDC dc(this);
        if (!m_context) m_context = new wxGLContext(this);
        SetCurrent(*m_context);
        if (!m_loaded) LoadStars();
        // The viewport is in physical pixels: a 500 by 600 client area at scale 2 needs 1000 by
        // 1200.
        const wxSize size = GetClientSize() * GetContentScaleFactor();
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-100, 100, -100, 100, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_POINT_SMOOTH);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_points.data());
        glColorPointer(3, GL_FLOAT, 0, m_colours.data());
        // Three floats make one vertex, so 75,000 floats draw 25,000 points.
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(m_points.size() / 3));
        glFlush();
        SwapBuffers();
        // Placed after the swap so that the swap is timed too. The variable's presence alone
        // counts; without it the window stays open.
        if (std::getenv("ORBITRA_FIRST_FRAME_EXIT")) ReportFirstGalaxyFrame();
    }

    wxGLContext* m_context = nullptr;
    std::vector<float> m_points;
    std::vector<float> m_colours;
    bool m_loaded = false;
};

// Only builds the window: the database is read in the canvas's first paint, which keeps that
// reading inside the measured start.
class AnchorApp : public wxApp {
  public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "anchor", wxDefaultPosition, wxSize(800, 600));
        auto* splitter = new wxSplitterWindow(frame, wxID_ANY);
        auto* canvas = new StarCanvas(splitter);
        auto* notebook = new wxNotebook(splitter, wxID_ANY);
        auto* html = new wxHtmlWindow(notebook, wxID_ANY);
        html->SetPage(
            "<html><body><h3>Welcome</h3><p>A galaxy of stars, planets and moons, read "
            "from one table of the database.</p></body></html>");
        notebook->AddPage(html, "Guru");
        splitter->SplitVertically(canvas, notebook, 500);
        frame->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(AnchorApp);
