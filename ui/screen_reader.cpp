#include "ui/screen_reader.h"

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <wx/html/htmlwin.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

// After the window's header: it brings the base class this one lacks.
#include <wx/html/htmlproc.h>

#include <algorithm>
#include <memory>

#include "ui/pane_focus.h"

namespace {

// Far outside the pane, where nothing of it is drawn.
const wxPoint kOutOfSight(-30000, -30000);

// The focus never goes there: not by Tab, and not from the pane, which as a
// panel would hand its focus on to its first child that takes it.
class MirrorText : public wxTextCtrl {
  public:
    MirrorText(wxWindow* owner)
        : wxTextCtrl(owner, wxID_ANY, wxString(), kOutOfSight, wxSize(400, 300),
                     wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE) {
        if (GtkWidget* view = gtk_bin_get_child(GTK_BIN(GetHandle())))
            gtk_widget_set_can_focus(view, FALSE);
    }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

wxTextCtrl* MakeMirror(wxWindow* owner, const wxString& name) {
    auto* mirror = new MirrorText(owner);
    KeepFocusOnPane(owner);
    NameForScreenReaders(mirror, name);
    return mirror;
}

wxString Bounded(const wxString& text) {
    return text.length() > kMirroredCharacters ? text.Left(kMirroredCharacters) : text;
}

// Counts the pages the pane is given, set or loaded.
class PageCounter : public wxHtmlProcessor {
  public:
    explicit PageCounter(std::shared_ptr<int> pages) : m_pages(std::move(pages)) {}
    wxString Process(const wxString& text) const override {
        ++*m_pages;
        return text;
    }
    // After the theme's colours: only counts.
    int GetPriority() const override { return wxHTML_PRIORITY_DONTCARE - 1; }

  private:
    std::shared_ptr<int> m_pages;
};

}  // namespace

void NameForScreenReaders(wxWindow* window, const wxString& name) {
    if (!window || !window->GetHandle()) return;
    AtkObject* accessible = gtk_widget_get_accessible(window->GetHandle());
    if (accessible) atk_object_set_name(accessible, name.utf8_str());
    // A scrolled control's text is in the view inside it.
    if (GTK_IS_SCROLLED_WINDOW(window->GetHandle())) {
        GtkWidget* inner = gtk_bin_get_child(GTK_BIN(window->GetHandle()));
        AtkObject* innerAccessible = inner ? gtk_widget_get_accessible(inner) : nullptr;
        if (innerAccessible) atk_object_set_name(innerAccessible, name.utf8_str());
    }
}

void MirrorForScreenReaders(wxHtmlWindow* pane, const wxString& name) {
    wxTextCtrl* mirror = MakeMirror(pane, name);
    auto pages = std::make_shared<int>(0);
    pane->AddProcessor(new PageCounter(pages));
    pane->Bind(wxEVT_IDLE, [pane, mirror, pages, shown = 0](wxIdleEvent& event) mutable {
        event.Skip();
        if (shown == *pages) return;
        shown = *pages;
        mirror->ChangeValue(Bounded(pane->ToText()));
    });
}

void MirrorForScreenReaders(wxStyledTextCtrl* editor, const wxString& name) {
    wxTextCtrl* mirror = MakeMirror(editor, name);
    auto changed = std::make_shared<bool>(true);
    editor->Bind(wxEVT_STC_MODIFIED, [changed](wxStyledTextEvent& event) {
        *changed = true;
        event.Skip();
    });
    editor->Bind(wxEVT_IDLE, [editor, mirror, changed](wxIdleEvent& event) {
        event.Skip();
        if (!*changed) return;
        *changed = false;
        const int length = editor->GetLength();
        mirror->ChangeValue(Bounded(
            editor->GetTextRange(0, std::min(length, static_cast<int>(kMirroredCharacters) * 4))));
    });
}
