// The main window's query command: a thin call into the query runner.
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>

#include "query/query_runner.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

void Orbitra::OnRunQuery(wxCommandEvent& event) {
    m_loadButton->Enable(false);
    m_saveButton->Enable(false);
    m_runButton->Enable(false);
    const QueryOutcome outcome =
        RunQuery(m_database.current(), m_queryEditor->GetValue().utf8_string(), m_queryResult);
    m_resultPane->SetPage(wxString::FromUTF8(outcome.page.data(), outcome.page.size()));
    if (outcome.succeeded) m_gfxPanel->InvalidateScene();
    m_loadButton->Enable(true);
    m_saveButton->Enable(true);
    m_runButton->Enable(true);
    event.Skip();
}

void Orbitra::OnRunQueryMenu(wxCommandEvent& event) {
    OnRunQuery(event);
    event.Skip();
}
