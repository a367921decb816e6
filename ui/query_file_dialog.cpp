#include "ui/query_file_dialog.h"

#include <fnmatch.h>
#include <gtk/gtk.h>

#include <string>

#include "workbench/query_file.h"

namespace {

// The patterns of kQueryFileWildcard, in its order.
const char* const kPatterns[] = {"*.sql", "*.txt", "*"};

gboolean MatchesQueryFile(const GtkFileFilterInfo* info, gpointer pattern) {
    if (!info->display_name) return FALSE;
    const std::string name = info->display_name;
    return !IsProgramFile(name) &&
           fnmatch(static_cast<const char*>(pattern), name.c_str(), FNM_CASEFOLD) == 0;
}

}  // namespace

// A glob cannot leave a name out, so each of the toolkit's filters is put
// back, in its place and under its name, as one that asks IsProgramFile; the
// toolkit finds a filter by its place, so the dialog's filter index and its
// extension for a saved name still work.
QueryFileDialog::QueryFileDialog(wxWindow* parent, const wxString& title, const wxString& folder,
                                 long style)
    : wxFileDialog(parent, title, folder, kQueryFileOffered, kQueryFileWildcard, style) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(GetHandle());
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    int index = 0;
    GtkFileFilter* first = nullptr;
    for (GSList* item = filters; item && index < 3; item = item->next, ++index) {
        GtkFileFilter* old = GTK_FILE_FILTER(item->data);
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, gtk_file_filter_get_name(old));
        gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, MatchesQueryFile,
                                   const_cast<char*>(kPatterns[index]), nullptr);
        gtk_file_chooser_remove_filter(chooser, old);
        gtk_file_chooser_add_filter(chooser, filter);
        if (!first) first = filter;
    }
    g_slist_free(filters);
    if (first) gtk_file_chooser_set_filter(chooser, first);
}
