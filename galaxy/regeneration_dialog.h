// The small progress dialog shown while the galaxy is rebuilt.
#pragma once

#include <wx/dialog.h>

class wxGauge;

class RegenerationDialog : public wxDialog {
  public:
    RegenerationDialog();
    RegenerationDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls();

    // Sets the gauge and, when its value changes, lets the dialog paint it:
    // nothing else processes events while the generator runs.
    void ShowProgress(int percent);
    // Processes pending paint and layout events so the dialog shows at once.
    void PaintNow();

    wxGauge* m_gauge;

  private:
    wxDECLARE_DYNAMIC_CLASS(RegenerationDialog);
    wxDECLARE_EVENT_TABLE();
};
