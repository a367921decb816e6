// What a screen reader hears, through the toolkit's accessibility bridge
// (AT-SPI): names for the controls whose look says what they are, and the
// text of the panes that the toolkit draws itself. wx 3.2 offers no
// wxAccessible on GTK, and its HTML panes and its editor expose no text; each
// of them gets a native read-only text view of its own, out of sight inside
// it, holding its text for assistive technologies.
#pragma once

#include <wx/string.h>

class wxHtmlWindow;
class wxStyledTextCtrl;
class wxWindow;

// The name assistive technologies give `window` ("Fold the task").
void NameForScreenReaders(wxWindow* window, const wxString& name);

// The text of every page `pane` shows, in a view named `name`, from the
// first idle moment after the page is on the screen.
void MirrorForScreenReaders(wxHtmlWindow* pane, const wxString& name);
// The editor's text, likewise, after each change.
void MirrorForScreenReaders(wxStyledTextCtrl* editor, const wxString& name);

// A mirror holds at most this many characters of its pane's text: a screen
// reader reads a page from its top, and a text view of megabytes would hold
// the window up at every page.
inline constexpr size_t kMirroredCharacters = 32 * 1024;
