// The galaxy view (placeholder canvas until the scene drawing lands).
#pragma once

#include <wx/glcanvas.h>

class GfxPanel : public wxGLCanvas {
public:
    GfxPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    void InvalidateScene();
    int GetStarCount() const;

private:
    int m_starCount = 0;

    wxDECLARE_CLASS(GfxPanel);
};
