#include "app/orbitra_app.h"

#include <sqlite3.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/image.h>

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

wxIMPLEMENT_CLASS(OrbitraApp, wxApp);

wxBEGIN_EVENT_TABLE(OrbitraApp, wxApp)
wxEND_EVENT_TABLE()

OrbitraApp::OrbitraApp() {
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
    // The base OnInit is not called: command-line arguments are ignored.
    // The toolkit took the desktop's locale; numbers that the engine prints
    // are read back with atof, so the decimal separator stays a point.
    std::setlocale(LC_NUMERIC, "C");
    // Once for the process, before any window: the guide's pages and faces
    // are read from a zip archive, and its pictures in every format.
    wxFileSystem::AddHandler(new wxZipFSHandler);
    wxInitAllImageHandlers();
    UseDesktopLanguage();
    Orbitra* frame =
        new Orbitra(nullptr, 10000, wxGetTranslation("Orbitra " ORBITRA_VERSION), wxDefaultPosition,
                    wxSize(800, 600), kMainWindowStyle, WindowAccess());
    frame->Show(true);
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
