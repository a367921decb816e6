// The interface in the desktop's language: run with LANG=de_DE.UTF-8 the
// window speaks German from the shipped catalogue; with a language that has
// none (fr_FR) it stays English, without a word about it. The result's
// lines and hints speak it too.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include <cstdlib>
#include <string>

#include "tests/guide/guru_driver.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace {

bool German() {
    const char* lang = std::getenv("LANG");
    return lang && std::string(lang).rfind("de", 0) == 0;
}

}  // namespace

TEST(Language, MenusButtonsAndTheResultsLinesSpeakTheDesktopsLanguage) {
    gui::ModalRecorder recorder;
    Orbitra& frame = *gui::MainWindow();
    const wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const bool german = German();
    EXPECT_EQ(bar->GetMenuLabel(0), german ? "&Datei" : "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), german ? "&Bearbeiten" : "&Edit");
    EXPECT_EQ(bar->FindItem(ID_RUN_QUERY_MENU)->GetItemLabel(),
              german ? wxString::FromUTF8("Abfrage &ausf\xC3\xBChren\tF5") : "&Run query\tF5");
    EXPECT_EQ(gui::Find<wxNotebook>(frame, ID_NOTEBOOK)->GetPageText(1),
              german ? "SQL-Abfrage" : "SQL Query");

    guru::ChooseTab(frame, 1);
    ASSERT_TRUE(gui::PumpUntil([&] { return frame.FindWindow(ID_RUN_BUTTON) != nullptr; }));
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_RUN_BUTTON)->GetLabelText(),
              german ? wxString::FromUTF8("Abfrage ausf\xC3\xBChren") : "Run Query");

    // A line of the result: the run of a selection.
    auto* editor = gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR);
    editor->SetValue("SELECT 1; SELECT 2");
    editor->SetSelection(0, 9);
    gui::SendMenu(ID_RUN_QUERY_MENU);
    const wxString result = gui::Find<wxHtmlWindow>(frame, ID_RESULT_PANE)->ToText();
    EXPECT_TRUE(result.StartsWith(german ? "Nur der markierte Text wurde ausgef\u00fchrt."
                                         : "Only the selected text was run."))
        << result;

    // A statement's line and a hint under an error come from the display-free
    // libraries, through the C library's lookup of the same catalogue.
    auto* pane = gui::Find<wxHtmlWindow>(frame, ID_RESULT_PANE);
    const wxString oneRow = german ? "1 Zeile" : "1 row";
    editor->SetValue("SELECT 1");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_TRUE(gui::PumpUntil([&] { return pane->ToText().Contains(oneRow); })) << pane->ToText();
    EXPECT_TRUE(pane->ToText().Contains(german ? "Ausgef\u00fchrt in " : "Ran in "))
        << pane->ToText();
    const wxString hint = german ? "Es gibt keine Tabelle oder Sicht namens nosuch."
                                 : "There is no table or view named nosuch.";
    editor->SetValue("SELECT * FROM nosuch");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_TRUE(gui::PumpUntil([&] { return pane->ToText().Contains(hint); })) << pane->ToText();
    // No catalogue, or one that cannot be read, says nothing.
    EXPECT_TRUE(recorder.m_seen.empty());
}
