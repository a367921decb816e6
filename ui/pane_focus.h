// A panel that is given a child takes it for one that takes the focus while
// the child's constructor has not ended (the child is not yet of its final
// class), and from then on hands the focus on to it instead of taking it.
// The HTML panes' hidden children (the screen reader's mirror, the pinned
// header) are never to have it: the pane takes the focus itself again.
#pragma once

#include <wx/window.h>

inline void KeepFocusOnPane(wxWindow* pane) { pane->SetCanFocus(true); }
