// The application object: owns the one connection to the galaxy database.
#pragma once

#include <wx/app.h>

struct sqlite3;

class OrbitraApp : public wxApp {
  public:
    OrbitraApp();
    bool OnInit() override;
    int OnExit() override;

    // Regeneration replaces this handle; read it afresh at every use.
    sqlite3* m_db = nullptr;

  private:
    wxDECLARE_CLASS(OrbitraApp);
    wxDECLARE_EVENT_TABLE();
};

// The application's connection as it is now (may be null after a failed
// regeneration).
sqlite3* AppDatabase();
// Where a regeneration stores the new connection.
sqlite3*& AppDatabaseSlot();
