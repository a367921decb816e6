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
#include <string>

#include "app/allocator_setup.h"
#include "app/platform.h"
#include "app/translations.h"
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

OrbitraApp::OrbitraApp(const wxString& queryFile) : m_queryFile(queryFile) {
    SetUpAllocator();
    SetUpEngine();
    // What a regeneration killed midway (by this program or orbitra-gen) left.
    RemoveGalaxyLeftovers(kGalaxyFile);
    sqlite3* db = nullptr;
    const int rc = OpenGalaxyFile(kGalaxyFile, &db);
    m_galaxy.Replace(db);
    if (rc != SQLITE_OK) {
        const std::string text = "Can't open orbitra.db!\n" + OpenFailureReason(db, rc);
        ShowStartupError("Error", text.c_str());
        m_galaxy.Replace(nullptr);
        std::exit(-1);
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
    UseDesktopLanguage();
    LearnerFiles files = FindLearnerFiles();
    const wxString problem = wxString::FromUTF8(files.problem);
    Orbitra* frame =
        new Orbitra(nullptr, 10000, wxGetTranslation("Orbitra " ORBITRA_VERSION), wxDefaultPosition,
                    wxSize(800, 600), kMainWindowStyle, WindowAccess(), std::move(files));
    frame->Show(true);
    frame->AfterFirstFrame(AddToolkitWords);
    if (!problem.empty()) {
        std::fprintf(stderr, "Orbitra: %s\n", problem.utf8_str().data());
        frame->CallAfter(
            [frame, problem] { wxMessageBox(problem, "Orbitra", wxOK | wxICON_WARNING, frame); });
    }
    if (!m_queryFile.empty()) frame->StartWithQueryFile(m_queryFile);
    return true;
}

int OrbitraApp::OnExit() {
    if (m_galaxy.RunLeftBehind()) EndLeavingRun();
    m_galaxy.Replace(nullptr);
    return wxApp::OnExit();
}

// The place and the history are on disk; the run's statement is cut off as a
// crash would cut it, which the galaxy file was found to survive
// (file_at_rest.h).
void OrbitraApp::EndLeavingRun() {
    std::fflush(nullptr);
    std::_Exit(0);
}

sqlite3* OrbitraApp::Connection() const { return m_galaxy.Handle(); }

// A handle with unfinished statements is closed once they are finalised.
void OrbitraApp::ReplaceConnection(sqlite3* fresh) { m_galaxy.Replace(fresh); }

DatabaseConnection OrbitraApp::TakeConnection() { return m_galaxy.Take(); }

// The window borrows from it at every use, so it always sees the handle a
// regeneration left.
ConnectionOwner& OrbitraApp::WindowAccess() { return m_galaxy; }
