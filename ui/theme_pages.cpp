#include "ui/theme_pages.h"

#include <wx/html/htmlwin.h>
#include <wx/settings.h>

// After the window's header: it brings the base class this one lacks.
#include <wx/html/htmlproc.h>

#include <string>

#include "workbench/page_colours.h"

namespace {

// Asked at every page, so that a theme switched meanwhile is followed from
// the next page on.
class ThemeColours : public wxHtmlProcessor {
  public:
    explicit ThemeColours(bool resultPane) : m_resultPane(resultPane) {}
    wxString Process(const wxString& text) const override {
        const bool dark = DesktopIsDark();
        if (!dark && !m_resultPane) return text;
        const std::string page = text.utf8_string();
        const std::string themed = m_resultPane ? ResultPageForTheme(page, dark) : DarkPage(page);
        return wxString::FromUTF8(themed.data(), themed.size());
    }

  private:
    const bool m_resultPane;
};

}  // namespace

bool DesktopIsDark() { return wxSystemSettings::GetAppearance().IsDark(); }

void ShowPagesInThemeColours(wxHtmlWindow* pane, bool resultPane) {
    pane->AddProcessor(new ThemeColours(resultPane));
}
