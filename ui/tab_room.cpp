#include "ui/tab_room.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>

namespace {

// A quarter of the theme's usual 12 pixels either side of the label.
constexpr const char* kTabStyle = "tab { padding-left: 2px; padding-right: 2px; }";

}  // namespace

void TightenTabs(wxNotebook* book) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kTabStyle, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(book->GetHandle()),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

int TabRowWidth(wxNotebook* book) {
    // A notebook without scroll arrows asks for its whole row of tabs; its
    // pages ask for next to nothing, as the toolkit lays them out itself.
    GtkNotebook* notebook = GTK_NOTEBOOK(book->GetHandle());
    const gboolean scrollable = gtk_notebook_get_scrollable(notebook);
    gtk_notebook_set_scrollable(notebook, FALSE);
    int minimum = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(notebook), &minimum, nullptr);
    gtk_notebook_set_scrollable(notebook, scrollable);
    return minimum;
}
