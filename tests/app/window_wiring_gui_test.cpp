// What the real main window shows that no other window test looks at: its
// icon, the side the galaxy is on, and the galaxy the view draws after a
// regeneration.
#include <gtest/gtest.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <vector>

#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace {

GfxPanel* Panel() { return gui::Find<GfxPanel>(*gui::MainWindow(), ID_GFX_PANEL); }

}  // namespace

// The frame carries an icon of orbitra.ico's sizes, not only the toolkit's
// default.
TEST(MainWindow, CarriesTheIconOfItsIconFile) {
    const wxIconBundle icons = gui::MainWindow()->GetIcons();
    ASSERT_FALSE(icons.IsEmpty());
    const wxIcon icon = icons.GetIconByIndex(0);
    ASSERT_TRUE(icon.IsOk());
    std::vector<wxSize> sizes;
    const int count = wxImage::GetImageCount("orbitra.ico", wxBITMAP_TYPE_ICO);
    for (int i = 0; i < count; ++i) {
        wxImage file;
        ASSERT_TRUE(file.LoadFile("orbitra.ico", wxBITMAP_TYPE_ICO, i));
        sizes.push_back(file.GetSize());
    }
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), icon.GetSize()), sizes.end())
        << "the window's icon is " << icon.GetWidth() << " x " << icon.GetHeight();
}

// The galaxy is the left pane; the notebook of the query, the Guru and the
// reference is on its right, both filling the window's height.
TEST(MainWindow, GalaxyIsOnTheLeftOfTheNotebook) {
    const wxRect galaxy = Panel()->GetScreenRect();
    const wxRect notebook = gui::MainWindow()->FindWindow(ID_NOTEBOOK)->GetScreenRect();
    const wxRect client(gui::MainWindow()->GetClientAreaOrigin(),
                        gui::MainWindow()->GetClientSize());
    EXPECT_LT(galaxy.GetRight(), notebook.GetLeft());
    EXPECT_GT(galaxy.width, 100);
    EXPECT_GT(notebook.width, 100);
    EXPECT_LE(gui::MainWindow()->ScreenToClient(galaxy.GetPosition()).x, 5);
    EXPECT_GE(galaxy.height, client.height * 3 / 4);
}

// After each regeneration the view draws the new galaxy: its star count is
// the new one's, not the old one's.
TEST(MainWindow, ViewCountsTheStarsOfTheRegeneratedGalaxy) {
    const struct {
        int command;
        int stars;
    } cases[] = {
        {ID_REGENERATE_SPHERE, 1000}, {ID_REGENERATE_10K, 10000}, {ID_REGENERATE_SPHERE, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        {
            gui::ModalRecorder yes([](wxDialog* dialog) {
                return dynamic_cast<wxMessageDialogBase*>(dialog) ? static_cast<int>(wxID_YES)
                                                                  : static_cast<int>(wxID_OK);
            });
            gui::SendMenu(c.command);
        }
        EXPECT_TRUE(gui::PumpUntil([&] { return Panel()->GetStarCount() == c.stars; }))
            << "the view counts " << Panel()->GetStarCount();
    }
}
