// The three regenerate commands and the operation they share: a thin wiring of
// the progress dialog and the application's connection around the generator.
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/orbitra_app.h"
#include "galaxy/galaxy_build.h"
#include "galaxy/regeneration_dialog.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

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
        dialog->m_gauge->SetValue(0);
        dialog->Show(true);
        dialog->PaintNow();
        outcome = RebuildGalaxyFile(AppDatabaseSlot(), "orbitra.db", mode,
                                    [dialog](int percent) { dialog->ShowProgress(percent); });
        // Even a failed run has changed the database the view shows.
        m_gfxPanel->InvalidateScene();
        dialog->Show(false);
    }
    dialog->Destroy();
    if (!outcome.succeeded)
        wxMessageBox(
            "The galaxy could not be regenerated.\n\n" + wxString::FromUTF8(outcome.message),
            "Error", wxOK | wxICON_ERROR, this);
}
