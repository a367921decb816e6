// "Load.." and "Save..", File > "Recent queries" and a file dropped on the
// editor: the file dialogs and the file history wired to the query file
// functions.
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "ui/main_window.h"
#include "ui/query_file_dialog.h"
#include "workbench/query_file.h"

namespace {

void ReportFileError(wxWindow* parent, const wxString& what, const wxString& path,
                     const std::string& reason) {
    wxMessageBox(what + " \"" + path + "\":\n" + wxString::FromUTF8(reason.c_str()),
                 wxGetTranslation("Error"), wxOK | wxICON_ERROR, parent);
}

// Query files are meant to be UTF-8; any other bytes are taken as Latin-1
// so that a file never loads as an empty editor.
wxString DecodeQueryText(const std::string& bytes) {
    const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!utf8.empty() || bytes.empty()) return utf8;
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

}  // namespace

wxString Orbitra::QueryDialogFolder() const {
    const std::string documents = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
    return wxString::FromUTF8(
        DialogFolder(m_queryFolder.utf8_string(), documents, m_files.installed));
}

void Orbitra::RememberQueryFile(const wxString& path) {
    wxFileName name(path);
    name.MakeAbsolute();
    m_queryFolder = name.GetPath();
    m_recentQueries.AddFileToHistory(name.GetFullPath());
}

bool Orbitra::LoadQueryFrom(const wxString& path) {
    std::string text;
    std::string error;
    if (!ReadQueryFile(path.fn_str(), text, error)) {
        ReportFileError(this, "Can't read the query file", path, error);
        return false;
    }
    m_queryEditor->SetValue(DecodeQueryText(text));
    RememberQueryFile(path);
    return true;
}

void Orbitra::OnLoadQuery(wxCommandEvent& event) {
    QueryFileDialog dialog(this, wxGetTranslation("Load query"), QueryDialogFolder(), wxFD_OPEN);
    // The full path: a path typed into the name field names another folder
    // than the one the dialog shows.
    if (dialog.ShowModal() == wxID_OK) LoadQueryFrom(dialog.GetPath());
    event.Skip();
}

void Orbitra::OnRecentQuery(wxCommandEvent& event) {
    const size_t index = static_cast<size_t>(event.GetId() - ID_RECENT_QUERY_FIRST);
    if (index < m_recentQueries.GetCount()) {
        const wxString path = m_recentQueries.GetHistoryFile(index);
        // A file that is gone stays off the list once it said so.
        if (!LoadQueryFrom(path)) m_recentQueries.RemoveFileFromHistory(index);
    }
    event.Skip();
}

void Orbitra::StartWithQueryFile(const wxString& path) {
    std::string text;
    std::string error;
    if (!ReadQueryFile(path.fn_str(), text, error)) {
        // Once the window is up, as Load's box comes over it.
        CallAfter([this, path, error] {
            ReportFileError(this, "Can't read the query file", path, error);
        });
        return;
    }
    // The editor takes the text once it has room, in place of the kept one,
    // which is then not read (the start bound the handler for it).
    m_textPending = false;
    m_textToRestore = DecodeQueryText(text);
    RememberQueryFile(path);
}

void Orbitra::OnSaveQuery(wxCommandEvent& event) {
    QueryFileDialog dialog(this, wxGetTranslation("Save query"), QueryDialogFolder(),
                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK) {
        const wxString path = dialog.GetPath();
        std::string error, notice;
        if (!WriteQueryFile(path.fn_str(), m_queryEditor->GetValue().utf8_string(), error,
                            &notice)) {
            ReportFileError(this, "Can't write the query file", path, error);
        } else {
            RememberQueryFile(path);
            if (!notice.empty()) {
                wxMessageBox("Saved \"" + path + "\".\n" + wxString::FromUTF8(notice.c_str()),
                             wxGetTranslation("Saved in place"), wxOK | wxICON_WARNING, this);
            }
        }
    }
    event.Skip();
}
