// The application object: owns the one connection to the galaxy database.
#pragma once

#include <wx/app.h>

#include "galaxy/database_connection.h"
#include "ui/database_access.h"

struct sqlite3;

class OrbitraApp : public wxApp {
  public:
    // `queryFile`, when not empty, goes into the editor as Load would put it.
    explicit OrbitraApp(const wxString& queryFile = wxString());
    bool OnInit() override;
    int OnExit() override;

    // The connection as it is now (may be null after a failed regeneration).
    sqlite3* Connection() const;
    // Keeps `fresh` (possibly null) as the connection and closes the previous
    // one unless it is `fresh`.
    void ReplaceConnection(sqlite3* fresh);
    // Hands the connection over, leaving none until the next replacement.
    DatabaseConnection TakeConnection();
    // The main window's way to the connection, through this application.
    DatabaseAccess WindowAccess();
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                          wxEvent& event) const override;

  private:
    // Regeneration replaces it; read it afresh at every use.
    DatabaseConnection m_db;
    // ORBITRA_FIRST_FRAME_EXIT: the start benchmark's report (see the .cpp).
    const bool m_reportFirstFrame;
    const wxString m_queryFile;

    wxDECLARE_CLASS(OrbitraApp);
    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(OrbitraApp);
