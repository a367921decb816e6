// "Load.." and "Save..": the file dialogs wired to the query file functions.
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "ui/main_window.h"
#include "workbench/query_file.h"

namespace {

constexpr const char* kWildcard = "txt files (*.txt)|*.txt";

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

void Orbitra::OnLoadQuery(wxCommandEvent& event) {
    wxFileDialog dialog(this, wxGetTranslation("Load query"), "", "query.txt", kWildcard,
                        wxFD_OPEN);
    if (dialog.ShowModal() == wxID_OK) {
        // The full path: a path typed into the name field names another
        // folder than the one the dialog shows.
        const wxString path = dialog.GetPath();
        std::string text;
        std::string error;
        if (ReadQueryFile(path.fn_str(), text, error)) {
            m_queryEditor->SetValue(DecodeQueryText(text));
        } else {
            ReportFileError(this, "Can't read the query file", path, error);
        }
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
    // The editor takes the text once it has room, as it takes the kept one.
    const bool waiting = !m_textToRestore.empty();
    m_textToRestore = DecodeQueryText(text);
    if (!waiting) Bind(wxEVT_IDLE, &Orbitra::OnIdleRestoreText, this);
}

void Orbitra::OnSaveQuery(wxCommandEvent& event) {
    wxFileDialog dialog(this, wxGetTranslation("Save query"), "", "query.txt", kWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK) {
        const wxString path = dialog.GetPath();
        std::string error, notice;
        if (!WriteQueryFile(path.fn_str(), m_queryEditor->GetValue().utf8_string(), error,
                            &notice)) {
            ReportFileError(this, "Can't write the query file", path, error);
        } else if (!notice.empty()) {
            wxMessageBox("Saved \"" + path + "\".\n" + wxString::FromUTF8(notice.c_str()),
                         wxGetTranslation("Saved in place"), wxOK | wxICON_WARNING, this);
        }
    }
    event.Skip();
}
