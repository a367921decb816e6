/*
 * Turns off GTK's overlay scrolling on the scrolled widget behind a toolkit window, and reports
 * whether it is on.
 */
#include "ui/visible_scrollbars.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

// A null window, a missing widget or another widget type gives null.
GtkScrolledWindow* ScrolledWidget(const wxWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    return widget && GTK_IS_SCROLLED_WINDOW(widget) ? GTK_SCROLLED_WINDOW(widget) : nullptr;
}

}  // namespace

void KeepScrollbarsVisible(wxWindow* window) {
    if (GtkScrolledWindow* scrolled = ScrolledWidget(window))
        gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
}

bool HasOverlayScrollbars(const wxWindow* window) {
    GtkScrolledWindow* scrolled = ScrolledWidget(window);
    return scrolled && gtk_scrolled_window_get_overlay_scrolling(scrolled);
}
