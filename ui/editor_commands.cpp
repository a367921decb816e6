// The query editor's commands that the menu reaches.
#include "ui/main_window.h"

void Orbitra::OnQueryHistory(wxCommandEvent& event) {
    m_queryEditor->ChooseFromHistory();
    event.Skip();
}
