// Load's and Save's file dialog: SQL files, then txt files, then all files,
// none of them the program's own (workbench/query_file.h, IsProgramFile).
#pragma once

#include <wx/filedlg.h>

inline constexpr const char* kQueryFileWildcard =
    "SQL files (*.sql)|*.sql|txt files (*.txt)|*.txt|All files|*";
inline constexpr const char* kQueryFileOffered = "query.sql";

class QueryFileDialog : public wxFileDialog {
  public:
    QueryFileDialog(wxWindow* parent, const wxString& title, const wxString& folder, long style);
};
