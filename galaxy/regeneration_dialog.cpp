#include "galaxy/regeneration_dialog.h"

#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(RegenerationDialog, wxDialog);

wxBEGIN_EVENT_TABLE(RegenerationDialog, wxDialog)
wxEND_EVENT_TABLE()

namespace {
constexpr int kGaugeId = 10000;
}

RegenerationDialog::RegenerationDialog() : m_gauge(nullptr) {}

RegenerationDialog::RegenerationDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
    : m_gauge(nullptr) {
    Create(parent, id, caption, pos, size, style);
}

bool RegenerationDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                const wxPoint& pos, const wxSize& size, long style) {
    m_gauge = nullptr;
    // Command events of the dialog must not reach the main window mid-run.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    if (GetSizer()) {
        GetSizer()->Fit(this);
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    return true;
}

void RegenerationDialog::CreateControls() {
    auto* sizer = new wxGridSizer(1, 1, 0, 0);
    SetSizer(sizer);
    m_gauge = new wxGauge(this, kGaugeId, 100, wxDefaultPosition, wxSize(200, -1),
                          wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_gauge->SetValue(1);
    sizer->Add(m_gauge, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void RegenerationDialog::ShowProgress(int percent) {
    if (!m_gauge || m_gauge->GetValue() == percent) return;
    m_gauge->SetValue(percent);
    PaintNow();
}

void RegenerationDialog::PaintNow() {
    // Only paint and layout events: no idle handlers, timers or queued
    // commands run, and input (the main window is disabled meanwhile) is
    // dropped rather than replayed after the run.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
}
