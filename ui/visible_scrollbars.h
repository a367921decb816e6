// GTK 3 draws a scrolled window's bars as thin overlays that show only while
// the pointer moves over them: a learner looking at a result cannot tell that
// there are rows or columns past the pane's edge.
#pragma once

class wxWindow;

// Gives `window` (a scrolled toolkit window) bars that stay on screen while
// its content is larger than it; a window that has none is left alone.
void KeepScrollbarsVisible(wxWindow* window);
// Whether `window`'s bars are overlays that hide themselves.
bool HasOverlayScrollbars(const wxWindow* window);
