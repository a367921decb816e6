/*
 * Lets the user pick an earlier query from a list that narrows as text is typed. Fill runs the
 * search and puts the matching history indices in m_shown, in the same order as the list's rows;
 * Chosen uses that to turn the selected row back into a history index. Enter in the search field
 * and a double click both accept through OnChosen.
 */
#include "ui/history_dialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "ui/ids.h"

namespace {

// The list shows each text's first line, cut at this many characters.
constexpr size_t kListLineLength = 100;

// Leading blank lines are trimmed first, so "\n  SELECT 1\nFROM t" is listed as "SELECT 1" and an
// ellipsis.
wxString ListLine(const std::string& entry) {
    wxString line = wxString::FromUTF8(entry.data(), entry.size()).Trim(false);
    const size_t lineEnd = line.find_first_of("\r\n");
    // Decided before the line is shortened. A single line of 100 characters is shown whole; one of
    // 101 is cut.
    const bool cut = lineEnd != wxString::npos || line.length() > kListLineLength;
    line = line.Left(std::min(lineEnd, kListLineLength));
    return cut ? line + wxString::FromUTF8(" \xE2\x80\xA6") : line;
}

}  // namespace

HistoryDialog::HistoryDialog(wxWindow* parent, const QueryHistory& history, const wxString& message)
    : wxDialog(parent, wxID_ANY, wxGetTranslation("Query history"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_history(history) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_STATIC, message), 0, wxALL, 8);
    // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and Enter would not
    // reach OnChosen.
    m_search = new wxTextCtrl(this, ID_HISTORY_SEARCH, wxEmptyString, wxDefaultPosition,
                              wxDefaultSize, wxTE_PROCESS_ENTER);
    m_search->SetHint(wxGetTranslation("Search the history"));
    column->Add(m_search, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_list = new wxListBox(this, ID_HISTORY_LIST, wxDefaultPosition, wxSize(520, 260));
    column->Add(m_list, 1, wxEXPAND | wxALL, 8);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    Bind(wxEVT_TEXT, &HistoryDialog::OnSearch, this, ID_HISTORY_SEARCH);
    Bind(wxEVT_TEXT_ENTER, &HistoryDialog::OnChosen, this, ID_HISTORY_SEARCH);
    Bind(wxEVT_LISTBOX_DCLICK, &HistoryDialog::OnChosen, this, ID_HISTORY_LIST);
    // Called by hand for the first list, and only now because it uses both m_search and m_list.
    Fill();
    m_search->SetFocus();
}

// With m_shown holding 7 and 3, row 1 gives 3. Without a selected row the result is -1.
int HistoryDialog::Chosen() const {
    const int row = m_list->GetSelection();
    if (row < 0 || static_cast<size_t>(row) >= m_shown.size()) return -1;
    return static_cast<int>(m_shown[static_cast<size_t>(row)]);
}

void HistoryDialog::Fill() {
    m_shown = m_history.Search(m_search->GetValue().utf8_string());
    wxArrayString lines;
    lines.reserve(m_shown.size());
    for (size_t index : m_shown) lines.Add(ListLine(m_history.Entries()[index]));
    m_list->Set(lines);
    // The top match is selected, so Enter in the search field can take it at once.
    if (!m_shown.empty()) m_list->SetSelection(0);
}

void HistoryDialog::OnSearch(wxCommandEvent&) { Fill(); }

// With no match, Enter leaves the dialog open. The OK button doesn't pass through here, so whoever
// reads Chosen must still allow for -1.
void HistoryDialog::OnChosen(wxCommandEvent&) {
    if (Chosen() >= 0) EndModal(wxID_OK);
}
