#include "app/orbitra_app.h"

#include <sqlite3.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/image.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/platform.h"
#include "galaxy/engine_setup.h"
#include "galaxy/galaxy_build.h"
#include "galaxy/galaxy_file.h"
#include "orbitra_version.h"
#include "ui/main_window.h"

wxIMPLEMENT_CLASS(OrbitraApp, wxApp);

wxBEGIN_EVENT_TABLE(OrbitraApp, wxApp)
wxEND_EVENT_TABLE()

namespace {

// For bench/app/start_to_galaxy.py only: with ORBITRA_FIRST_FRAME_EXIT set,
// the moment the first galaxy frame has been swapped is printed to stderr on
// CLOCK_MONOTONIC and the process ends there, without tearing anything down.
void ReportFirstGalaxyFrame() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first-galaxy-frame %ld.%09ld\n", static_cast<long>(now.tv_sec),
                 now.tv_nsec);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

OrbitraApp::OrbitraApp(const wxString& queryFile)
    : m_reportFirstFrame(std::getenv("ORBITRA_FIRST_FRAME_EXIT") != nullptr), m_queryFile(queryFile) {
    SetUpEngineForOneThread();
    // What a regeneration killed midway (by this program or orbitra-gen) left.
    RemoveGalaxyLeftovers(kGalaxyFile);
    sqlite3* db = nullptr;
    const int rc = OpenGalaxyFile(kGalaxyFile, &db);
    m_db.reset(db);
    if (rc != SQLITE_OK) {
        ShowStartupError("Error", "Can't open orbitra.db!");
        m_db.reset();
        std::exit(-1);
    }
}

// Every handler runs through here; the galaxy's paint handler has swapped the
// frame when it returns.
void OrbitraApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                                  wxEvent& event) const {
    wxApp::CallEventHandler(handler, functor, event);
    if (m_reportFirstFrame && event.GetEventType() == wxEVT_PAINT) {
        // The galaxy's canvas is the one window of that name.
        const auto* window = dynamic_cast<const wxWindow*>(handler);
        if (window && window->GetName() == "GLCanvas" && window->GetClientSize().x > 0 &&
            window->GetClientSize().y > 0) {
            ReportFirstGalaxyFrame();
        }
    }
}

bool OrbitraApp::OnInit() {
    // The base OnInit is not called: main() has read the command line.
    // The toolkit took the desktop's locale; numbers that the engine prints
    // are read back with atof, so the decimal separator stays a point.
    std::setlocale(LC_NUMERIC, "C");
    // Once for the process, before any window: the guide's pages and faces
    // are read from a zip archive, and its pictures in every format.
    wxFileSystem::AddHandler(new wxZipFSHandler);
    wxInitAllImageHandlers();
    Orbitra* frame =
        new Orbitra(nullptr, 10000, wxGetTranslation("Orbitra " ORBITRA_VERSION), wxDefaultPosition,
                    wxSize(800, 600), kMainWindowStyle, WindowAccess());
    frame->Show(true);
    if (!m_queryFile.empty()) frame->StartWithQueryFile(m_queryFile);
    return true;
}

int OrbitraApp::OnExit() {
    m_db.reset();
    return wxApp::OnExit();
}

sqlite3* OrbitraApp::Connection() const { return m_db.get(); }

// A handle with unfinished statements is closed once they are finalised.
void OrbitraApp::ReplaceConnection(sqlite3* fresh) { m_db.reset(fresh); }

DatabaseConnection OrbitraApp::TakeConnection() { return std::move(m_db); }

// The window asks the application each time, so it always sees the handle a
// regeneration left.
DatabaseAccess OrbitraApp::WindowAccess() {
    return DatabaseAccess{[] { return wxGetApp().Connection(); },
                          [](sqlite3* fresh) { wxGetApp().ReplaceConnection(fresh); },
                          [] { return wxGetApp().TakeConnection(); }};
}
