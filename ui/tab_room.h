// Room for the notebook's row of tabs. GTK's own tabs are padded for a
// wide window; in the notebook beside the galaxy, four of them would hide
// behind scroll arrows, so they are padded less, and the width that the whole
// row needs is measured for the window to keep.
#pragma once

class wxNotebook;

// Narrower padding on each tab of `book`.
void TightenTabs(wxNotebook* book);

// The width `book` needs to show every tab whole, in pixels.
int TabRowWidth(wxNotebook* book);
