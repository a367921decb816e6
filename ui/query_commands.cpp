// The main window's query command: a thin call into the query runner.
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <new>
#include <optional>

#include "galaxy/galaxy_file.h"
#include "query/query_runner.h"
#include "query/result_page.h"
#include "ui/main_window.h"
#include "ui/queued_input.h"
#include "view/gfx_panel.h"

void Orbitra::OnRunQuery(wxCommandEvent& event) {
    m_loadButton->Enable(false);
    m_saveButton->Enable(false);
    m_runButton->Enable(false);
    try {
        // Another program may have put a new file at orbitra.db (orbitra-gen
        // renames its file over the old one): the learner's SQL then goes to
        // the galaxy now in it, and the view reloads from it below.
        const FollowedGalaxy followed = FollowGalaxyFile(m_database.current(), kGalaxyFile);
        if (followed.db != m_database.current()) m_database.replace(followed.db);
        QueryOutcome outcome;
        {
            // The engine asks every few milliseconds; the key's state is read
            // from the display, so no event needs to be handled meanwhile.
            // Only a run that lasts until the first question shows the busy
            // cursor: setting it costs a quick query a third of its time on
            // the screen.
            std::optional<wxBusyCursor> busy;
            outcome = RunQuery(m_database.current(), m_queryEditor->GetValue().utf8_string(),
                               m_queryResult, [&busy] {
                                   if (!busy) busy.emplace();
                                   return wxGetKeyState(WXK_ESCAPE);
                               });
        }
        m_lastRun =
            RecordRun(m_database.current(), m_queryEditor->GetValue().utf8_string(), outcome);
        if (!followed.line.empty()) outcome.page = WithLineAbove(outcome.page, followed.line);
        m_resultPane->SetPage(wxString::FromUTF8(outcome.page.data(), outcome.page.size()));
    } catch (const std::bad_alloc&) {
        try {
            m_resultPane->SetPage(BuildErrorPage("out of memory"));
        } catch (const std::bad_alloc&) {
            // Not even the short page fits; the pane keeps what it showed.
        }
    }
    // A new page starts at its top left: the pane keeps the offset that the
    // previous page was scrolled to, which would hide the header and the
    // first columns. It goes on the screen before the view reloads, which
    // takes longer.
    m_resultPane->Scroll(0, 0);
    m_resultPane->Update();
    DropQueuedInput();
    // Statements before a failing one keep their effect: the view reloads
    // after every run.
    m_gfxPanel->InvalidateScene();
    m_loadButton->Enable(true);
    m_saveButton->Enable(true);
    m_runButton->Enable(true);
    event.Skip();
}

void Orbitra::OnRunQueryMenu(wxCommandEvent& event) {
    OnRunQuery(event);
    event.Skip();
}
