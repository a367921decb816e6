// The HTML panes on the desktop's theme: they show their pages in the
// colours of workbench/page_colours.h.
#pragma once

class wxHtmlWindow;

// The desktop's theme is dark (wxSystemSettings' appearance).
bool DesktopIsDark();

// Every page `pane` shows from now on, set or loaded, in the theme's
// colours; `resultPane` also mends the result pane's red on a light theme.
void ShowPagesInThemeColours(wxHtmlWindow* pane, bool resultPane);
