// The three regenerate commands and the operation they share: a thin wiring of
// the progress dialog and the application's connection around the generator.
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "galaxy/galaxy_build.h"
#include "galaxy/regeneration_dialog.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace {

// While the galaxy is rebuilt only the progress dialog paints: the main window
// would otherwise redraw, and the view reload its stars, from a half-built
// database. The main window is refreshed once the run is over.
class DialogPaintsAlone : public wxEventFilter {
  public:
    explicit DialogPaintsAlone(wxWindow* dialog) : m_dialog(dialog) {
        wxEvtHandler::AddFilter(this);
    }
    ~DialogPaintsAlone() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_PAINT && type != wxEVT_ERASE_BACKGROUND) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        return window && wxGetTopLevelParent(window) == m_dialog ? Event_Skip : Event_Processed;
    }

  private:
    wxWindow* m_dialog;
};

}  // namespace

void Orbitra::OnRegenerate25k(wxCommandEvent& event) {
    RegenerateDatabase(1);
    event.Skip();
}

void Orbitra::OnRegenerate10k(wxCommandEvent& event) {
    RegenerateDatabase(2);
    event.Skip();
}

void Orbitra::OnRegenerateSphere(wxCommandEvent& event) {
    RegenerateDatabase(3);
    event.Skip();
}

void Orbitra::RegenerateDatabase(int mode) {
    auto* dialog =
        new RegenerationDialog(this, ID_REGENERATION_DIALOG, wxGetTranslation("Regenerating"),
                               wxDefaultPosition, wxSize(400, 300), wxCAPTION);
    GalaxyBuildOutcome outcome;
    {
        // The main window takes no input until the run ends.
        wxWindowDisabler disabler(dialog);
        DialogPaintsAlone painting(dialog);
        dialog->m_gauge->SetValue(0);
        dialog->Show(true);
        dialog->PaintNow();
        // The old connection is closed before its file is deleted; the
        // rebuild then finds nothing to close and hands back the new one.
        m_database.replace(nullptr);
        sqlite3* db = nullptr;
        outcome = RebuildGalaxyFile(db, "orbitra.db", mode,
                                    [dialog](int percent) { dialog->ShowProgress(percent); });
        m_database.replace(db);
        // Even a failed run has changed the database the view shows.
        m_gfxPanel->InvalidateScene();
        dialog->Show(false);
    }
    dialog->Destroy();
    Refresh();
    if (!outcome.succeeded)
        wxMessageBox(
            "The galaxy could not be regenerated.\n\n" + wxString::FromUTF8(outcome.message),
            "Error", wxOK | wxICON_ERROR, this);
}
