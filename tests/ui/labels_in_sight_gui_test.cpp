// Every tab and every button label in sight at the window's first size:
// each tab's label and each button get at least the width and height they
// ask for, and every tab lies inside the notebook's row, none behind its
// scroll arrows. Run with the default font and with a large one.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/notebook.h>

#include <string>
#include <vector>

#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace {

wxNotebook* Book() { return gui::Find<wxNotebook>(ID_NOTEBOOK); }

void CollectButtons(wxWindow* window, std::vector<wxButton*>& buttons) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button && button->IsShownOnScreen())
            buttons.push_back(button);
        CollectButtons(child, buttons);
    }
}

}  // namespace

TEST(LabelsInSight, EveryTabFitsTheNotebooksRow) {
    wxNotebook* book = Book();
    GtkNotebook* notebook = GTK_NOTEBOOK(book->GetHandle());
    GtkAllocation row;
    gtk_widget_get_allocation(GTK_WIDGET(notebook), &row);
    for (size_t page = 0; page < book->GetPageCount(); ++page) {
        SCOPED_TRACE(book->GetPageText(page).utf8_string());
        GtkWidget* label = gtk_notebook_get_tab_label(
            notebook, gtk_notebook_get_nth_page(notebook, static_cast<int>(page)));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(gtk_widget_get_child_visible(label)) << "behind the scroll arrows";
        GtkAllocation at;
        gtk_widget_get_allocation(label, &at);
        int natural = 0;
        gtk_widget_get_preferred_width(label, nullptr, &natural);
        EXPECT_GE(at.width, natural) << "the label is cut";
        EXPECT_GE(at.x, row.x);
        EXPECT_LE(at.x + at.width, row.x + row.width) << "past the notebook's right edge";
    }
}

TEST(LabelsInSight, EveryButtonGetsItsBestSize) {
    wxNotebook* book = Book();
    for (size_t page = 0; page < book->GetPageCount(); ++page) {
        book->SetSelection(page);
        ASSERT_TRUE(gui::PumpUntil([&] { return book->GetCurrentPage()->IsShownOnScreen(); }));
        ASSERT_TRUE(gui::Repainted(book->GetCurrentPage()));
        std::vector<wxButton*> buttons;
        CollectButtons(book->GetCurrentPage(), buttons);
        for (wxButton* button : buttons) {
            SCOPED_TRACE(book->GetPageText(page).utf8_string() + ": " +
                         button->GetLabel().utf8_string());
            const wxSize best = button->GetBestSize();
            EXPECT_GE(button->GetSize().x, best.x);
            EXPECT_GE(button->GetSize().y, best.y);
            // Inside the page, not cut by its right edge.
            const wxRect inPage(book->GetCurrentPage()->ScreenToClient(
                                    button->GetParent()->ClientToScreen(button->GetPosition())),
                                button->GetSize());
            EXPECT_LE(inPage.GetRight(), book->GetCurrentPage()->GetClientSize().x);
        }
    }
    book->SetSelection(0);
}
