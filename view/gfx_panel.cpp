#include "view/gfx_panel.h"

wxIMPLEMENT_CLASS(GfxPanel, wxGLCanvas);

GfxPanel::GfxPanel(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&, long)
    : wxGLCanvas(parent, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize, 0, "GLCanvas") {}

void GfxPanel::InvalidateScene() {}

int GfxPanel::GetStarCount() const { return m_starCount; }
