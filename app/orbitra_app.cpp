#include "app/orbitra_app.h"

#include <sqlite3.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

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
#include "workbench/learner_files.h"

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

// An installed program reads its guide and icon where they are installed and
// keeps the learner's place and history in the XDG folders; a build's keeps
// everything in its working directory.
LearnerFiles FindLearnerFiles() {
    const std::string share =
        InstalledShareDir(wxStandardPaths::Get().GetExecutablePath().utf8_string());
    if (!share.empty()) {
        // The guide's pages are named "file:orbitra.dat#zip:..." wherever it is.
        wxLocalFSHandler::Chroot(wxString::FromUTF8(share + "/"));
    }
    return PlaceLearnerFiles([](const char* name) { return std::getenv(name); },
                             wxGetCwd().utf8_string(), share);
}

}  // namespace

OrbitraApp::OrbitraApp(const wxString& queryFile)
    : m_reportFirstFrame(std::getenv("ORBITRA_FIRST_FRAME_EXIT") != nullptr),
      m_queryFile(queryFile) {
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
    LearnerFiles files = FindLearnerFiles();
    const wxString problem = wxString::FromUTF8(files.problem);
    Orbitra* frame =
        new Orbitra(nullptr, 10000, wxGetTranslation("Orbitra " ORBITRA_VERSION), wxDefaultPosition,
                    wxSize(800, 600), kMainWindowStyle, WindowAccess(), std::move(files));
    frame->Show(true);
    if (!problem.empty()) {
        std::fprintf(stderr, "Orbitra: %s\n", problem.utf8_str().data());
        frame->CallAfter(
            [frame, problem] { wxMessageBox(problem, "Orbitra", wxOK | wxICON_WARNING, frame); });
    }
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
