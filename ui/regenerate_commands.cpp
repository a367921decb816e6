// The three regenerate commands and the operation they share: a thin wiring of
// the progress dialog and the application's connection around the generator.
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "galaxy/galaxy_build.h"
#include "galaxy/galaxy_damage.h"
#include "galaxy/galaxy_file.h"
#include "galaxy/galaxy_generator.h"
#include "galaxy/regeneration_dialog.h"
#include "guide/archive_pages.h"
#include "guide/chapters.h"
#include "query/result_page.h"
#include "query/result_table.h"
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

// One click must not throw away the learner's galaxy: each command asks
// first, and only Yes goes on.
bool LearnerAgrees(wxWindow* parent) {
    return wxMessageBox(
               wxGetTranslation(
                   "This replaces the galaxy in orbitra.db, and every change you made to it "
                   "(an open transaction included), with a new one.\n\nRegenerate it?"),
               wxGetTranslation("Regenerate the galaxy"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING,
               parent) == wxYES;
}

}  // namespace

void Orbitra::OnRegenerate25k(wxCommandEvent& event) {
    if (LearnerAgrees(this)) RegenerateDatabase(1);
    event.Skip();
}

void Orbitra::OnRegenerate10k(wxCommandEvent& event) {
    if (LearnerAgrees(this)) RegenerateDatabase(2);
    event.Skip();
}

void Orbitra::OnRegenerateSphere(wxCommandEvent& event) {
    if (LearnerAgrees(this)) RegenerateDatabase(3);
    event.Skip();
}

void Orbitra::NoteGalaxyDamage() {
    const std::string damage = GalaxyDamage(m_galaxy.Borrow().get());
    m_galaxyDamageLine = damage.empty() ? "" : DamagedGalaxyLine(kGalaxyFile, damage);
}

std::string Orbitra::GalaxyDamageNote() const {
    if (m_galaxyDamageLine.empty()) return "";
    return "<p><font color=\"#b23a2a\"><b>" + EscapeHtml(m_galaxyDamageLine.c_str()) +
           "</b></font></p>";
}

void Orbitra::RegenerateDatabase(int mode) {
    auto* dialog =
        new RegenerationDialog(this, ID_REGENERATION_DIALOG, wxGetTranslation("Regenerating"),
                               wxDefaultPosition, wxSize(400, 300), wxCAPTION);
    GalaxyBuildOutcome outcome;
    std::string keptAside;
    {
        // The main window takes no input until the run ends.
        wxWindowDisabler disabler(dialog);
        DialogPaintsAlone painting(dialog);
        dialog->m_gauge->SetValue(0);
        dialog->Show(true);
        dialog->PaintNow();
        // The new galaxy is built beside the old one, which stays open until
        // the new one is complete; the replacement takes the old connection
        // over and hands back the one to keep: the old handle, the old file
        // reopened after a late failure, or the new one.
        GalaxyReplacement replaced =
            ReplaceGalaxyFile(m_galaxy.Take(), kGalaxyFile, mode,
                              [dialog](int percent) { dialog->ShowProgress(percent); });
        outcome = replaced.outcome;
        keptAside = replaced.keptAside;
        m_galaxy.Replace(replaced.db.release());
        // The connection may be another one, even after a failure.
        m_gfxPanel->InvalidateScene();
        dialog->Show(false);
    }
    dialog->Destroy();
    const bool wasDamaged = !m_galaxyDamageLine.empty();
    NoteGalaxyDamage();
    // The Guru's page that said the galaxy was damaged says it no more.
    if (wasDamaged && m_galaxyDamageLine.empty())
        ShowArchivePage(m_guruPane, ChapterPage(m_chapterList->GetSelection()), {},
                        m_files.archive);
    Refresh();
    if (outcome.succeeded) {
        std::string page = RegeneratedPage(GalaxyStarCount(mode));
        if (!keptAside.empty())
            page = WithLineAbove(page, "The damaged galaxy file is kept as " + keptAside + ".");
        m_resultPane->SetPage(wxString::FromUTF8(page));
    } else {
        wxString message = wxGetTranslation("The galaxy could not be regenerated.") + "\n\n" +
                           wxString::FromUTF8(outcome.message);
        if (m_galaxy.Borrow())
            message += "\n\n" + wxGetTranslation("The old galaxy is still in orbitra.db.");
        wxMessageBox(message, wxGetTranslation("Error"), wxOK | wxICON_ERROR, this);
    }
}
