// The application object: owns the one connection to the galaxy database.
#pragma once

#include <wx/app.h>

#include "galaxy/connection_owner.h"

struct sqlite3;

class OrbitraApp : public wxApp {
  public:
    // `queryFile`, when not empty, goes into the editor as Load would put it.
    explicit OrbitraApp(const wxString& queryFile = wxString());
    bool OnInit() override;
    int OnExit() override;

    // The connection as it is now (may be null after a failed regeneration),
    // whoever holds it: for tests that look at the engine from outside. The
    // program's own code borrows it from WindowAccess().
    sqlite3* Connection() const;
    // Keeps `fresh` (possibly null) as the connection and closes the previous
    // one unless it is `fresh`.
    void ReplaceConnection(sqlite3* fresh);
    // Hands the connection over, leaving none until the next replacement.
    DatabaseConnection TakeConnection();
    // The owner that lends the main window the connection.
    ConnectionOwner& WindowAccess();

  protected:
    // The window closed on a run that no stop ended: the process ends now,
    // without tearing down what that run's thread may still be using.
    virtual void EndLeavingRun();

  private:
    // Regeneration replaces the connection; borrowed afresh at every use.
    ConnectionOwner m_galaxy;
    const wxString m_queryFile;

    wxDECLARE_CLASS(OrbitraApp);
    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(OrbitraApp);
