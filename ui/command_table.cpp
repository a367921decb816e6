// The main window's static command table and its small commands.
#include <wx/msgdlg.h>

#include "ui/canned_statements.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "workbench/transaction_end.h"

wxBEGIN_EVENT_TABLE(Orbitra, wxFrame)
    EVT_MENU(ID_REGENERATE_25K, Orbitra::OnRegenerate25k)
    EVT_MENU(ID_REGENERATE_10K, Orbitra::OnRegenerate10k)
    EVT_MENU(ID_REGENERATE_SPHERE, Orbitra::OnRegenerateSphere)
    EVT_MENU(ID_SAVE_QUERY_MENU, Orbitra::OnSaveQuery)
    EVT_MENU(ID_LOAD_QUERY_MENU, Orbitra::OnLoadQuery)
    EVT_MENU_RANGE(ID_RECENT_QUERY_FIRST, ID_RECENT_QUERY_LAST, Orbitra::OnRecentQuery)
    EVT_MENU(ID_QUIT, Orbitra::OnQuit)
    EVT_MENU(ID_ABOUT_SQL, Orbitra::OnAboutSql)
    EVT_MENU(ID_TABLE_INFO, Orbitra::OnCannedStatement)
    EVT_MENU(ID_COUNT_STARS, Orbitra::OnCannedStatement)
    EVT_MENU(ID_PLANETS_PER_STAR, Orbitra::OnCannedStatement)
    EVT_MENU(ID_MOST_PLANETS, Orbitra::OnCannedStatement)
    EVT_MENU(ID_RESET_HILIGHTS, Orbitra::OnCannedStatement)
    EVT_MENU(ID_HILIGHT_MOONS, Orbitra::OnCannedStatement)
    EVT_MENU(ID_SHRINK_GALAXY, Orbitra::OnCannedStatement)
    EVT_MENU(ID_TURN_GALAXY, Orbitra::OnCannedStatement)
    EVT_MENU(ID_RUN_QUERY_MENU, Orbitra::OnRunQueryMenu)
    EVT_MENU(ID_QUERY_HISTORY_MENU, Orbitra::OnQueryHistory)
    EVT_MENU(ID_ABOUT, Orbitra::OnAbout)
    EVT_CHOICE(ID_CHAPTER_LIST, Orbitra::OnChapterChosen)
    EVT_BUTTON(ID_CHECK_BUTTON, Orbitra::OnDoneButton)
    EVT_BUTTON(ID_TASK_CHECK, Orbitra::OnDoneButton)
    EVT_BUTTON(ID_LOAD_BUTTON, Orbitra::OnLoadQuery)
    EVT_BUTTON(ID_SAVE_BUTTON, Orbitra::OnSaveQuery)
    EVT_BUTTON(ID_RUN_BUTTON, Orbitra::OnRunQuery)
    EVT_CLOSE(Orbitra::OnClose)
wxEND_EVENT_TABLE()

void Orbitra::OnQuit(wxCommandEvent& event) {
    // False leaves the close open to a veto, so quitting from the menu passes through OnClose and
    // its question just like the close box.
    Close(false);
    event.Skip();
}

namespace {

// What the learner chose for an open transaction at quit.
enum class OpenTransaction { Commit, RollBack, Stay };

OpenTransaction AskAboutTransaction(wxWindow* parent) {
    wxMessageDialog question(
        parent,
        wxGetTranslation(
            "A transaction is still open: the changes you made since BEGIN are not kept yet.\n\n"
            "Commit them before quitting, roll them back, or stay in Orbitra?"),
        wxGetTranslation("Quit Orbitra"), wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
    question.SetYesNoCancelLabels(wxGetTranslation("Commit"), wxGetTranslation("Roll back"),
                                  wxGetTranslation("Cancel"));
    switch (question.ShowModal()) {
        case wxID_YES:
            return OpenTransaction::Commit;
        case wxID_NO:
            return OpenTransaction::RollBack;
        default:
            return OpenTransaction::Stay;
    }
}

}  // namespace

// Closing the window, by "&Quit" or the close box: an open transaction would
// be rolled back by closing the connection, so the learner decides first.
void Orbitra::OnClose(wxCloseEvent& event) {
    // A run still going was stopped and waited for (query_commands.cpp), or
    // left to the process's end, in which case nothing is lent and nothing
    // is asked.
    const ConnectionOwner::Loan galaxy = m_galaxy.Borrow();
    sqlite3* db = galaxy.get();
    if (event.CanVeto() && TransactionOpen(db)) {
        const OpenTransaction choice = AskAboutTransaction(this);
        if (choice == OpenTransaction::Stay) {
            event.Veto();
            return;
        }
        const std::string failed = EndTransaction(db, choice == OpenTransaction::Commit);
        if (!failed.empty()) {
            // The changes are still there, uncommitted: stay, so nothing the
            // learner chose to keep is lost without a word.
            wxMessageBox(wxString::Format(wxGetTranslation("The transaction could not be ended: "
                                                           "%s\n\nOrbitra stays open; the "
                                                           "transaction is still open."),
                                          wxString::FromUTF8(failed)),
                         wxGetTranslation("Quit Orbitra"), wxOK | wxICON_ERROR, this);
            event.Veto();
            return;
        }
    }
    KeepPlace();
    Destroy();
}

void Orbitra::OnAboutSql(wxCommandEvent& event) {
    wxMessageBox(
        wxGetTranslation("Orbitra lets you modify the fictional galaxy using SQL statements.\n\n"
                         "The commands in this menu change the SQL query field.\n\n"
                         "(Note that if you manage to destroy the galaxy, you can always\n"
                         "regenerate it under the 'file' menu)"),
        wxGetTranslation("About SQL"), wxOK | wxICON_INFORMATION, this);
    event.Skip();
}

void Orbitra::OnCannedStatement(wxCommandEvent& event) {
    // An id without a statement gives null and leaves the editor's text alone. The statement is
    // only placed in the editor; nothing here runs it.
    if (const char* sql = FindCannedStatement(event.GetId())) {
        m_queryEditor->SetValue(wxString::FromUTF8(sql));
    }
    event.Skip();
}
