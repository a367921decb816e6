// The main window under a real display: its size, layout, menu bar and the
// commands reached through the menu bar's own items.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/accel.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "ui/query_editor.h"
#include "view/gfx_panel.h"

namespace {

// One line per entry of the menu bar: the path of labels as the toolkit holds
// them (mnemonics and accelerators included), the id, the kind, and the
// accelerator and help text when there are any.
void DescribeMenu(const wxMenu* menu, const std::string& path, std::vector<std::string>& lines) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        // Separators get a fixed marker, since they have no label, accelerator or submenu to
        // describe.
        if (item->IsSeparator()) {
            lines.push_back(path + " | (separator)");
            continue;
        }
        // GetItemLabel keeps the ampersand and the text after the tab, which is why the expected
        // line for Run query has both "\tF5" and an accel part.
        const std::string label = item->GetItemLabel().utf8_string();
        std::string line = path + " | " + label + " | " + std::to_string(item->GetId());
        if (item->IsSubMenu()) {
            line += " | submenu";
        } else {
            line += item->GetKind() == wxITEM_NORMAL ? " | item" : " | other kind";
        }
        // GetAccel returns a new object that the caller must delete, or null when the item has no
        // accelerator.
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel) line += " | accel " + accel->ToString().utf8_string();
        if (!item->GetHelp().empty()) line += " | help " + item->GetHelp().utf8_string();
        lines.push_back(line);
        // The submenu's own line is already in the list, so its entries follow it in display
        // order, with the path one label longer at each level.
        if (item->IsSubMenu()) DescribeMenu(item->GetSubMenu(), path + " / " + label, lines);
    }
}

// Flattens the whole bar into one list, so that a single comparison notices a changed label, id,
// kind, order or number of entries.
std::vector<std::string> DescribeMenuBar(const wxMenuBar* bar) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const std::string title = bar->GetMenuLabel(i).utf8_string();
        lines.push_back("menu " + title);
        DescribeMenu(bar->GetMenu(i), title, lines);
    }
    return lines;
}

// The item reached by a path of labels (without mnemonics) from a menu title.
wxMenuItem* FindItem(const std::vector<wxString>& path) {
    const wxMenuBar* bar = gui::MainWindow()->GetMenuBar();
    // The titles are compared without mnemonics, so a path says "File" for "&File".
    const int index = bar->FindMenu(path.front());
    if (index == wxNOT_FOUND) return nullptr;
    const wxMenu* menu = bar->GetMenu(index);
    wxMenuItem* found = nullptr;
    // Each round searches one level: a submenu entry supplies the menu for the next label, and a
    // plain item supplies null, which ends the loop. A path that holds only a menu title gives
    // null, because no item was looked for.
    for (size_t step = 1; step < path.size() && menu; ++step) {
        found = nullptr;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (!item->IsSeparator() && item->GetItemLabelText() == path[step]) found = item;
        }
        if (!found) return nullptr;
        menu = found->GetSubMenu();
    }
    return found;
}

// Chooses the item as its activation in the menu does: the menu sends the
// item's own id to the window it belongs to.
bool Choose(const std::vector<wxString>& path) {
    // True means only that the item exists, not that anything handled its event, so callers check
    // the effect themselves. The event is processed before SendEvent returns, and they can do so
    // at once.
    wxMenuItem* item = FindItem(path);
    if (!item) return false;
    item->GetMenu()->SendEvent(item->GetId());
    return true;
}

// Makes a path readable in a failure trace, as in "SQL / Information / Count stars".
std::string Join(const std::vector<wxString>& path) {
    std::string text;
    for (const wxString& step : path) text += (text.empty() ? "" : " / ") + step.utf8_string();
    return text;
}

// Looked up anew on every call; the result is null when the window with this id is missing or is
// not a notebook.
wxNotebook* Notebook() { return wxDynamicCast(gui::MainWindow()->FindWindow(10004), wxNotebook); }

void ShowPage(int page) {
    Notebook()->SetSelection(page);
    EXPECT_TRUE(gui::PumpUntil([&] { return Notebook()->GetCurrentPage()->IsShownOnScreen(); }))
        << "page " << page << " did not show";
    EXPECT_TRUE(gui::Repainted(Notebook()->GetCurrentPage())) << "page " << page << " not painted";
}

// The page's static text showing `label`.
// The caption `label` anywhere on `page` (the editor's sits with it in the
// lower pane of the page's divider).
wxStaticText* Caption(wxWindow* page, const wxString& label) {
    for (wxWindow* child : page->GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (text && text->GetLabel() == label) return text;
        if (wxStaticText* inside = Caption(child, label)) return inside;
    }
    return nullptr;
}

}  // namespace

TEST(MainWindow, HasTitleSizeAndPanes) {
    Orbitra* frame = gui::MainWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Orbitra 0.9.09");
    EXPECT_EQ(frame->GetId(), 10000);
    // As created; no window manager runs under the test display, so the
    // frame's outer size is the size it was created with.
    EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
    // Tested flag by flag, so that other bits in the style do not matter and a failure prints the
    // missing flag in hex.
    const long style = frame->GetWindowStyleFlag();
    for (long flag :
         {wxCAPTION, wxRESIZE_BORDER, wxSYSTEM_MENU, wxMINIMIZE_BOX, wxMAXIMIZE_BOX, wxCLOSE_BOX}) {
        EXPECT_TRUE(style & flag) << std::hex << flag;
    }
    EXPECT_FALSE(style & wxCLIP_CHILDREN);
    auto* splitter = wxDynamicCast(frame->FindWindow(10002), wxSplitterWindow);
    ASSERT_NE(splitter, nullptr);
    // With a window 800 wide and a sash of 5, this leaves 800 - 500 - 5 = 295 pixels for the
    // notebook, just above the 280 it must keep.
    EXPECT_EQ(splitter->GetSashPosition(), 500);
    wxNotebook* notebook = Notebook();
    ASSERT_NE(notebook, nullptr);
    // The three pages in their order, then the schema's.
    ASSERT_EQ(notebook->GetPageCount(), 4u);
    EXPECT_EQ(notebook->GetPageText(0), "Guru");
    EXPECT_EQ(notebook->GetPageText(1), "SQL Query");
    EXPECT_EQ(notebook->GetPageText(2), "Reference");
    EXPECT_EQ(notebook->GetPageText(3), "Schema");
    EXPECT_EQ(notebook->GetSelection(), 0);
}

TEST(MainWindow, MenuBarHoldsTheMenusAsListed) {
    const wxMenuBar* bar = gui::MainWindow()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The desktop's Edit and View menus after File; the items added to the
    // other menus come after the ones they had, or beside the query files.
    const std::vector<std::string> expected = {
        "menu &File",
        "&File | Radical operations | 10009 | submenu",
        "&File / Radical operations | Regenerate database (25k) | 10010 | item",
        "&File / Radical operations | Regenerate database (10k) | 10016 | item",
        "&File / Radical operations | Regenerate database (1k sphere) | 10017 | item",
        "&File | (separator)",
        "&File | &Save query..\tCtrl+S | 10035 | item | accel Ctrl+S",
        "&File | &Load query..\tCtrl+O | 10036 | item | accel Ctrl+O",
        "&File | &Export result as CSV\xE2\x80\xA6 | 10113 | item",
        "&File | Recent queries | 10060 | submenu",
        "&File | (separator)",
        "&File | &Quit\tCtrl+Q | 10001 | item | accel Ctrl+Q",
        "menu &Edit",
        "&Edit | &Undo\tCtrl+Z | 10100 | item | accel Ctrl+Z",
        "&Edit | &Redo\tCtrl+Shift+Z | 10101 | item | accel Ctrl+Shift+Z",
        "&Edit | (separator)",
        "&Edit | Cu&t\tCtrl+X | 10102 | item | accel Ctrl+X",
        "&Edit | &Copy\tCtrl+C | 10103 | item | accel Ctrl+C",
        "&Edit | &Paste\tCtrl+V | 10104 | item | accel Ctrl+V",
        "&Edit | (separator)",
        "&Edit | Select &All\tCtrl+A | 10105 | item | accel Ctrl+A",
        "&Edit | (separator)",
        "&Edit | &Find\xE2\x80\xA6\tCtrl+F | 10106 | item | accel Ctrl+F",
        "&Edit | Find &Next\tF3 | 10107 | item | accel F3",
        "&Edit | R&eplace\xE2\x80\xA6\tCtrl+H | 10108 | item | accel Ctrl+H",
        "menu &View",
        "&View | Zoom &In\tCtrl++ | 10109 | item | accel Ctrl++",
        "&View | Zoom &Out\tCtrl+- | 10110 | item | accel Ctrl+-",
        "&View | &Normal Size\tCtrl+0 | 10111 | item | accel Ctrl+0",
        "menu &SQL",
        "&SQL | About SQL.. | 10012 | item",
        "&SQL | (separator)",
        "&SQL | Information | 10022 | submenu",
        "&SQL / Information | Get info about tables | 10014 | item",
        "&SQL / Information | Count stars | 10013 | item",
        "&SQL / Information | Count of planets per star | 10026 | item",
        "&SQL / Information | Highest number of planets for a star | 10027 | item",
        "&SQL | Hilights | 10023 | submenu",
        "&SQL / Hilights | Reset hilighted state | 10015 | item",
        "&SQL / Hilights | Hilight all stars with planets that have moons | 10021 | item",
        "&SQL | Alter geometry | 10024 | submenu",
        "&SQL / Alter geometry | Shrink the galaxy | 10018 | item",
        "&SQL / Alter geometry | Turn galaxy | 10025 | item",
        "&SQL | (separator)",
        "&SQL | &Run query\tF5 | 10034 | item | accel F5",
        "&SQL | Query &history.. | 10037 | item",
        "menu &Help",
        "&Help | About.. | 10011 | item",
        "&Help | &Reference\tF1 | 10112 | item | accel F1",
    };
    EXPECT_EQ(DescribeMenuBar(bar), expected);
}

// The toolkit's About box is the desktop's own dialog, not a wxDialog: it is
// found among the application's windows and closed as its button would.
GtkAboutDialog* OpenAboutDialog() {
    GtkAboutDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_ABOUT_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
            found = GTK_ABOUT_DIALOG(w->data);
        }
    }
    g_list_free(windows);
    return found;
}

TEST(MainWindow, AboutBoxesShowTheirTexts) {
    gui::ModalRecorder recorder;
    ASSERT_TRUE(Choose({"Help", "About.."}));
    GtkAboutDialog* about = nullptr;
    ASSERT_TRUE(gui::PumpUntil([&] { return (about = OpenAboutDialog()) != nullptr; }))
        << "no About box";
    EXPECT_STREQ(gtk_about_dialog_get_program_name(about), "Orbitra");
    EXPECT_STREQ(gtk_about_dialog_get_version(about), "0.9.09");
    EXPECT_STREQ(gtk_about_dialog_get_comments(about),
                 "Fictional galaxy SQL application\n\n"
                 "Written by the Orbitra developers.\n"
                 "Built with wxWidgets, SQLite and OpenGL.");
    gtk_dialog_response(GTK_DIALOG(about), GTK_RESPONSE_DELETE_EVENT);
    EXPECT_TRUE(gui::PumpUntil([&] { return OpenAboutDialog() == nullptr; }));
    ASSERT_TRUE(Choose({"SQL", "About SQL.."}));
    ASSERT_EQ(recorder.m_seen.size(), 1u);
    EXPECT_EQ(recorder.m_seen[0].title, "About SQL");
    EXPECT_EQ(recorder.m_seen[0].message,
              "Orbitra lets you modify the fictional galaxy using SQL statements.\n\n"
              "The commands in this menu change the SQL query field.\n\n"
              "(Note that if you manage to destroy the galaxy, you can always\n"
              "regenerate it under the 'file' menu)");
}

TEST(MainWindow, CannedStatementsFromTheSqlMenuReplaceTheEditorText) {
    Orbitra* frame = gui::MainWindow();
    ShowPage(1);
    // Taken before any item is chosen, as the baseline for the check at the end.
    const wxString resultBefore = gui::Find<wxHtmlWindow>(*frame, ID_RESULT_PANE)->ToText();
    const struct {
        std::vector<wxString> item;
        const char* sql;
    } cases[] = {
        {{"SQL", "Information", "Get info about tables"},
         "SELECT sql FROM sqlite_master WHERE type='table'"},
        {{"SQL", "Information", "Count stars"}, "SELECT COUNT() FROM stars"},
        {{"SQL", "Information", "Count of planets per star"},
         "SELECT stars.starid AS starid, \n"
         "COUNT(planets.planetid) AS planet_count \n"
         "FROM planets, stars \n"
         "WHERE stars.starid=planets.starid \n"
         "GROUP BY stars.starid \n"},
        {{"SQL", "Information", "Highest number of planets for a star"},
         "SELECT MAX(planet_count) from (SELECT stars.starid AS starid, \n"
         "COUNT(planets.planetid) AS planet_count \n"
         "FROM planets, stars \n"
         "WHERE stars.starid=planets.starid \n"
         "GROUP BY stars.starid) \n"},
        {{"SQL", "Hilights", "Reset hilighted state"}, "DELETE FROM hilight"},
        {{"SQL", "Hilights", "Hilight all stars with planets that have moons"},
         "INSERT INTO \n"
         "hilight (starid) \n"
         "SELECT DISTINCT \n"
         "stars.starid FROM \n"
         "stars,planets,moons \n"
         "WHERE \n"
         "moons.planetid=planets.planetid \n"
         "AND planets.starid=stars.starid \n"},
        {{"SQL", "Alter geometry", "Shrink the galaxy"},
         "UPDATE stars SET \nx=x*0.5, \ny=y*0.5, \nz=z*0.5"},
        {{"SQL", "Alter geometry", "Turn galaxy"}, "UPDATE stars SET \nx=z, \nz=x \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Join(c.item));
        // Put in afresh for each case, so that the text compared next cannot be left over from the
        // case before, and an item that appended instead of replacing would fail.
        gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("something the learner typed");
        ASSERT_TRUE(Choose(c.item));
        // An exact comparison: blanks before line breaks and a final line break in the statements
        // count.
        EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue().utf8_string(), c.sql);
    }
    // Nothing ran: the result pane is as it was.
    EXPECT_EQ(gui::Find<wxHtmlWindow>(*frame, ID_RESULT_PANE)->ToText(), resultBefore);
}

// The "SQL Query" page's controls come after the galaxy's first frame; what
// needs them before (a menu command, the page chosen) finds them made.
TEST(MainWindow, QueryPageControlsComeWithTheFirstFrameOrWhenNeededBefore) {
    const auto build = [] {
        return new Orbitra(nullptr, wxID_ANY, "second", wxDefaultPosition, wxSize(800, 600),
                           kMainWindowStyle, wxGetApp().WindowAccess());
    };
    const auto editor = [](const Orbitra& frame) {
        return dynamic_cast<QueryEditor*>(frame.FindWindow(ID_QUERY_EDITOR));
    };
    {
        SCOPED_TRACE("a menu command");
        Orbitra* frame = build();
        EXPECT_EQ(editor(*frame), nullptr);
        wxCommandEvent command(wxEVT_MENU, ID_COUNT_STARS);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
        ASSERT_NE(editor(*frame), nullptr);
        EXPECT_EQ(editor(*frame)->GetValue(), "SELECT COUNT() FROM stars");
        frame->Destroy();
    }
    {
        SCOPED_TRACE("the page chosen");
        Orbitra* frame = build();
        frame->Show();
        auto* book = gui::Find<wxNotebook>(*frame, ID_NOTEBOOK);
        book->SetSelection(1);
        EXPECT_NE(editor(*frame), nullptr);
        EXPECT_NE(frame->FindWindow(ID_RESULT_PANE), nullptr);
        EXPECT_NE(frame->FindWindow(ID_TASK_STRIP), nullptr);
        frame->Destroy();
    }
    {
        SCOPED_TRACE("the first frame");
        Orbitra* frame = build();
        frame->Show();
        const auto* galaxy = gui::Find<GfxPanel>(*frame, ID_GFX_PANEL);
        EXPECT_TRUE(gui::PumpUntil([&] { return editor(*frame) != nullptr; }));
        EXPECT_GT(galaxy->FramesDrawn(), 0);
        frame->Destroy();
    }
    gui::Pump(50);
}

// The Guru's chapter page, and what else the start leaves for later, come
// once the galaxy's first frame is on the screen; later work runs at once.
TEST(MainWindow, TheChapterPageAndLaterWorkComeAfterTheFirstFrame) {
    Orbitra* frame = new Orbitra(nullptr, wxID_ANY, "second", wxDefaultPosition, wxSize(800, 600),
                                 kMainWindowStyle, wxGetApp().WindowAccess());
    int ran = 0;
    long framesWhenRun = -1;
    const auto* galaxy = gui::Find<GfxPanel>(*frame, ID_GFX_PANEL);
    auto* guru = gui::Find<wxHtmlWindow>(*frame, ID_GURU_PANE);
    frame->AfterFirstFrame([&] {
        ++ran;
        framesWhenRun = galaxy->FramesDrawn();
    });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(guru->ToText(), "");
    frame->Show();
    EXPECT_TRUE(gui::PumpUntil([&] { return ran == 1; }));
    EXPECT_GT(framesWhenRun, 0);
    EXPECT_NE(guru->ToText().find("Welcome"), wxString::npos) << guru->ToText();
    frame->AfterFirstFrame([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    frame->Destroy();
    gui::Pump(50);
}

// Alt and a button's underlined letter press it, from the editor as well.
TEST(MainWindow, AltAndTheUnderlinedLetterRunsTheQuery) {
    Orbitra* frame = gui::MainWindow();
    gui::Find<wxNotebook>(*frame, ID_NOTEBOOK)->SetSelection(1);
    auto* editor = gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR);
    ASSERT_TRUE(gui::PumpUntil([&] { return editor->IsShownOnScreen(); }));
    editor->ChangeValue("SELECT 'by the key' AS how");
    auto* pane = gui::Find<wxHtmlWindow>(*frame, ID_RESULT_PANE);
    pane->SetPage("");
    ASSERT_TRUE(gui::PointAndFocus(editor));
    wxUIActionSimulator sim;
    sim.Char('r', wxMOD_ALT);
    EXPECT_TRUE(gui::PumpUntil([&] { return pane->ToText().Contains("by the key"); }))
        << pane->ToText();
}

TEST(MainWindow, QueryPageShowsGreyResultPaneCentredCaptionsAndButtonsInOrder) {
    Orbitra* frame = gui::MainWindow();
    ShowPage(1);
    wxWindow* page = frame->FindWindow(10005);
    ASSERT_NE(page, nullptr);
    wxWindow* pane = frame->FindWindow(10007);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetBackgroundColour().GetAsString(wxC2S_CSS_SYNTAX).utf8_string(),
              "rgb(192, 192, 192)");
    gui::PumpUntil([&] { return pane->IsShownOnScreen(); });
    ASSERT_TRUE(gui::Repainted(pane)) << "the result pane was not painted";
    const wxImage shot = gui::WindowShot(pane);
    ASSERT_TRUE(shot.IsOk());
    const int cx = shot.GetWidth() / 2, cy = shot.GetHeight() / 2;
    EXPECT_EQ(wxColour(shot.GetRed(cx, cy), shot.GetGreen(cx, cy), shot.GetBlue(cx, cy))
                  .GetAsString(wxC2S_CSS_SYNTAX)
                  .utf8_string(),
              "rgb(192, 192, 192)");

    // The buttons, left to right, right-aligned: each has a border of 5, the
    // row another 5 and the page's column 1 on the right.
    // Their texts as the buttons show them, and with the letter Alt takes.
    const struct {
        int id;
        const char* label;
        const char* mnemonic;
    } buttons[] = {{10032, "Load..", "&Load.."},
                   {10033, "Save..", "S&ave.."},
                   {10008, "Run Query", "&Run Query"}};
    wxRect previous;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.label);
        auto* button = wxDynamicCast(frame->FindWindow(b.id), wxButton);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabelText(), b.label);
        EXPECT_EQ(button->GetLabel(), b.mnemonic);
        const wxRect rect = button->GetRect();
        if (!previous.IsEmpty()) {
            EXPECT_EQ(rect.GetLeft(), previous.GetRight() + 1 + 10);
            EXPECT_EQ(rect.GetTop(), previous.GetTop());
        }
        previous = rect;
    }
    EXPECT_EQ(previous.GetRight() + 1, page->GetClientSize().x - 1 - 5 - 5);

    // Both captions stay centred in the page's column as it widens.
    const wxSize before = frame->GetSize();
    const int pageBefore = page->GetClientSize().x;
    for (int grow : {0, 160}) {
        frame->SetSize(wxSize(before.x + grow, before.y));
        // The sash stays: the notebook's side takes all of the new width.
        EXPECT_TRUE(gui::PumpUntil([&] { return page->GetClientSize().x == pageBefore + grow; }))
            << "the page is " << page->GetClientSize().x << " wide";
        const int columnCentre2 = page->GetClientSize().x;  // twice the centre
        for (const char* label : {"Query Result", "Query Editor"}) {
            SCOPED_TRACE(std::string(label) + " grown by " + std::to_string(grow));
            wxStaticText* caption = Caption(page, label);
            ASSERT_NE(caption, nullptr);
            // In the page's own coordinates.
            const wxRect rect(page->ScreenToClient(caption->GetScreenPosition()),
                              caption->GetSize());
            EXPECT_NEAR(2 * rect.GetLeft() + rect.GetWidth(), columnCentre2, 2);
        }
    }
    frame->SetSize(before);
    EXPECT_TRUE(gui::PumpUntil([&] { return page->GetClientSize().x == pageBefore; }));
}

TEST(MainWindow, GuruPageGivesSpareRoomToTheGuruPane) {
    Orbitra* frame = gui::MainWindow();
    ShowPage(0);
    const wxSize before = frame->GetSize();
    const wxRect face = gui::FacePicture(*frame)->GetRect();
    const wxRect list = gui::Find<wxChoice>(*frame, ID_CHAPTER_LIST)->GetRect();
    const wxRect pane = gui::Find<wxHtmlWindow>(*frame, ID_GURU_PANE)->GetRect();
    const wxRect button = gui::Find<wxButton>(*frame, ID_CHECK_BUTTON)->GetRect();
    frame->SetSize(wxSize(before.x + 120, before.y + 150));
    EXPECT_TRUE(gui::PumpUntil([&] {
        return gui::Find<wxHtmlWindow>(*frame, ID_GURU_PANE)->GetSize() ==
               pane.GetSize() + wxSize(120, 150);
    })) << "the window's new size did not reach the guru pane";
    EXPECT_EQ(gui::FacePicture(*frame)->GetSize(), wxSize(128, 128));
    const wxWindow* page = gui::FacePicture(*frame)->GetParent();
    // The face stays centred, the list and the pane widen, only the pane grows.
    EXPECT_NEAR(gui::FacePicture(*frame)->GetRect().GetLeft() + 64, page->GetClientSize().x / 2, 3);
    EXPECT_EQ(gui::Find<wxChoice>(*frame, ID_CHAPTER_LIST)->GetSize().x - list.width, 120);
    EXPECT_EQ(gui::Find<wxChoice>(*frame, ID_CHAPTER_LIST)->GetSize().y, list.height);
    EXPECT_EQ(gui::Find<wxHtmlWindow>(*frame, ID_GURU_PANE)->GetSize().y - pane.height, 150);
    EXPECT_EQ(gui::Find<wxHtmlWindow>(*frame, ID_GURU_PANE)->GetSize().x - pane.width, 120);
    EXPECT_EQ(gui::Find<wxButton>(*frame, ID_CHECK_BUTTON)->GetSize(), button.GetSize());
    EXPECT_EQ(gui::FacePicture(*frame)->GetRect().y, face.y);
    frame->SetSize(before);
    EXPECT_TRUE(gui::PumpUntil([&] {
        return gui::Find<wxHtmlWindow>(*frame, ID_GURU_PANE)->GetSize() == pane.GetSize();
    }));
}

// ---------------------------------------------------------------------------
// The splitter under the real pointer and in a window that shrinks.
// ---------------------------------------------------------------------------

namespace {

// Like Notebook(), this looks the window up on each call and gives null when the id belongs to
// another class.
wxSplitterWindow* Splitter() {
    return wxDynamicCast(gui::MainWindow()->FindWindow(10002), wxSplitterWindow);
}

// Moves the real pointer to `to` and waits until the display has it there.
void PointAt(wxUIActionSimulator& sim, const wxPoint& to) {
    // The move goes through the display and takes effect a little later; a button pressed at once
    // could still land at the old place.
    sim.MouseMove(to);
    ASSERT_TRUE(gui::PumpUntil([&] { return wxGetMousePosition() == to; }));
}

// The middle of the sash, on the screen.
wxPoint SashOnScreen() {
    // The sash is 5 pixels wide, so an offset of 2 from its left edge is its middle.
    const wxSplitterWindow* splitter = Splitter();
    return splitter->ClientToScreen(
        wxPoint(splitter->GetSashPosition() + 2, splitter->GetClientSize().y / 2));
}

// When the left button last went down on the sash.
wxLongLong& LastPress() {
    static wxLongLong when = 0;
    return when;
}

// A press within the toolkit's double-click time of the one before, at about
// the same place, makes a double click, which the splitter gets instead of
// the press: a new press waits until it counts as one of its own.
void WaitOutDoubleClick() {
    const int doubleClick = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    const wxLongLong left =
        LastPress() + (doubleClick > 0 ? doubleClick : 500) + 20 - wxGetLocalTimeMillis();
    if (left > 0) gui::Pump(left.ToLong());
}

// Drags the sash with the left button, held on its middle, until its left
// edge would be at `x` in the splitter; in small steps, as a hand does.
void DragSashTo(int x) {
    wxUIActionSimulator sim;
    const wxPoint from = SashOnScreen();
    PointAt(sim, from);
    WaitOutDoubleClick();
    ASSERT_TRUE(gui::Handled(Splitter(), wxEVT_LEFT_DOWN, [&] { sim.MouseDown(); }));
    LastPress() = wxGetLocalTimeMillis();
    const int distance = x - Splitter()->GetSashPosition();
    for (int step = 1; step <= 10; ++step) {
        const wxPoint to = from + wxPoint(distance * step / 10, 0);
        // A step the pointer does not move (the first pixels of a short
        // drag) sends no motion.
        if (to == wxGetMousePosition()) continue;
        ASSERT_TRUE(gui::Handled(Splitter(), wxEVT_MOTION, [&] { PointAt(sim, to); }))
            << "step " << step;
    }
    ASSERT_TRUE(gui::Handled(Splitter(), wxEVT_LEFT_UP, [&] { sim.MouseUp(); }));
}

// Both panes are on the screen, side by side, and the splitter still split.
void ExpectBothPanesShown(int minGalaxy, int minNotebook) {
    // The two minimums are checked against the panes' real widths, not against the splitter's
    // settings.
    const wxSplitterWindow* splitter = Splitter();
    EXPECT_TRUE(splitter->IsSplit());
    const wxWindow* galaxy = gui::Find<GfxPanel>(*gui::MainWindow(), ID_GFX_PANEL);
    EXPECT_TRUE(galaxy->IsShownOnScreen());
    EXPECT_TRUE(Notebook()->IsShownOnScreen());
    EXPECT_GE(galaxy->GetSize().x, minGalaxy);
    EXPECT_GE(Notebook()->GetSize().x, minNotebook);
    // The notebook starts right behind the sash, without gap or overlap: at 505 when the sash
    // stands at 500.
    EXPECT_EQ(Notebook()->GetPosition().x, splitter->GetSashPosition() + splitter->GetSashSize());
}

// What the program writes to the standard error while alive: GTK's warnings
// and critical messages go there.
class StderrCapture {
  public:
    StderrCapture() : m_path(gui::WorkDir() + "/stderr.txt") {
        // Sends text that is already buffered to the old target, so that it does not end up in the
        // file.
        std::fflush(stderr);
        // This duplicate keeps the old target open while descriptor 2 points at the file. The
        // redirection is done on the descriptor, so it also catches output from the libraries in
        // this process.
        m_saved = dup(2);
        const int file = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        // Descriptor 2 now refers to the file by itself, so this one is no longer needed.
        close(file);
    }
    ~StderrCapture() { Restore(); }

    std::string Text() {
        // Flushes the last output into the file before it is read. It also ends the capture: what
        // is written later goes to the old target, even while the object lives on.
        Restore();
        std::ifstream in(m_path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    void Restore() {
        // Already restored: after Text() the destructor comes here again and must not close the
        // descriptor a second time.
        if (m_saved < 0) return;
        // Has to come before dup2, while descriptor 2 still points at the file, or buffered
        // messages would miss the capture.
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    std::string m_path;
    int m_saved = -1;
};

}  // namespace

TEST(MainWindow, DoubleClickOnTheSashKeepsBothPanes) {
    ASSERT_EQ(Splitter()->GetSashPosition(), 500);
    wxUIActionSimulator sim;
    PointAt(sim, SashOnScreen());
    WaitOutDoubleClick();
    ASSERT_TRUE(gui::Handled(Splitter(), wxEVT_LEFT_DCLICK, [&] { sim.MouseDblClick(); }));
    LastPress() = wxGetLocalTimeMillis();
    ExpectBothPanesShown(150, 280);
    EXPECT_EQ(Splitter()->GetSashPosition(), 500);
}

// The galaxy view keeps 150 pixels, the notebook 280 (its tabs need about
// 270): a drag to either edge stops there instead of hiding the pane.
TEST(MainWindow, DraggingTheSashToAnEdgeStopsAtThePanesNarrowest) {
    const int width = Splitter()->GetClientSize().x;
    // The stops below are worked out for this width, so any other ends the test here.
    ASSERT_EQ(width, 800);
    // dragTo is where the pointer aims, sash where the splitter must stop. The cases build on each
    // other: each drag starts where the last one ended, and the final one returns to 500. On the
    // right the stop is 800 - 5 - 280 = 515.
    const struct {
        const char* edge;
        int dragTo;
        int sash;
    } cases[] = {
        {"left edge", 0, 150},
        {"into the galaxy's narrowest", 60, 150},
        {"right edge", width - 1, 800 - 5 - 280},
        {"back to the start", 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        DragSashTo(c.dragTo);
        EXPECT_EQ(Splitter()->GetSashPosition(), c.sash);
        ExpectBothPanesShown(150, 280);
    }
}

// A window made as small as it goes keeps both panes at their narrowest and
// the tallest page's height; grown again, the sash is back where the learner
// left it.
TEST(MainWindow, ShrinkingAndGrowingTheWindowKeepsBothPanesAndTheSash) {
    Orbitra* frame = gui::MainWindow();
    const wxSize before = frame->GetSize();
    ShowPage(1);
    const int queryPageHeight = Notebook()->GetBestSize().y;
    for (int sash : {500, 300}) {
        SCOPED_TRACE("sash at " + std::to_string(sash));
        DragSashTo(sash);
        ASSERT_EQ(Splitter()->GetSashPosition(), sash);
        StderrCapture printed;
        frame->SetSize(wxSize(60, 40));
        // The window stops at the least size its panes take.
        EXPECT_TRUE(gui::PumpUntil([&] {
            return frame->GetClientSize() == wxSize(150 + 5 + 280, queryPageHeight) &&
                   Splitter()->GetClientSize().x == 150 + 5 + 280;
        })) << "the window is "
            << frame->GetClientSize().x << "x" << frame->GetClientSize().y;
        EXPECT_EQ(frame->GetClientSize(), wxSize(150 + 5 + 280, queryPageHeight));
        EXPECT_EQ(Splitter()->GetSashPosition(), 150);
        ExpectBothPanesShown(150, 280);
        // The "Run Query" button is still inside the page.
        const wxWindow* page = gui::Find<wxButton>(*frame, ID_RUN_BUTTON)->GetParent();
        EXPECT_TRUE(wxRect(page->GetClientSize())
                        .Contains(gui::Find<wxButton>(*frame, ID_RUN_BUTTON)->GetRect()));

        frame->SetSize(before);
        EXPECT_TRUE(gui::PumpUntil([&] {
            return Splitter()->GetClientSize().x == 800 && Splitter()->GetSashPosition() == sash;
        })) << "the sash is at "
            << Splitter()->GetSashPosition();
        EXPECT_EQ(Splitter()->GetSashPosition(), sash);
        ExpectBothPanesShown(150, 280);
        const std::string complaints = printed.Text();
        EXPECT_EQ(complaints.find("Gtk-"), std::string::npos) << complaints;
    }
    DragSashTo(500);
    EXPECT_EQ(Splitter()->GetSashPosition(), 500);
    ShowPage(0);
}
