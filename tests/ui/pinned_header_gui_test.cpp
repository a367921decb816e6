// The column names of a long result stay in sight: scrolled down a table,
// the result pane draws that table's header row again at its top, pixel for
// pixel as the page draws it, and only while rows of that table are in view.
#include <gtest/gtest.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>

#include <string>

#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "ui/pinned_header.h"
#include "ui/query_editor.h"

namespace {

PinnedHeader* HeaderOf(wxWindow* pane) {
    for (wxWindow* child : pane->GetChildren())
        if (auto* header = dynamic_cast<PinnedHeader*>(child)) return header;
    return nullptr;
}

// The pane's pixels in rows [top, top + height).
wxImage Band(wxWindow* pane, int top, int height) {
    const wxImage shot = gui::WindowShot(pane);
    return shot.GetSubImage(wxRect(0, top, shot.GetWidth() - 20, height));
}

int Differing(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight() + 1;
    int count = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i) count += p[i] != q[i];
    return count;
}

TEST(PinnedHeader, KeepsTheColumnNamesOfTheTableInViewInSight) {
    Orbitra* frame = gui::MainWindow();
    auto* book = gui::Find<wxNotebook>(*frame, ID_NOTEBOOK);
    book->SetSelection(1);
    auto* pane = gui::Find<wxHtmlWindow>(*frame, ID_RESULT_PANE);
    ASSERT_TRUE(gui::PumpUntil([&] { return pane->IsShownOnScreen(); }));
    PinnedHeader* header = HeaderOf(pane);
    ASSERT_NE(header, nullptr);
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)
        ->SetValue(
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<300) "
            "SELECT n AS number, 'star ' || n AS name FROM c;\n"
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<300) "
            "SELECT n * 7 AS seventh, n % 3 AS third, n AS again FROM c");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    ASSERT_TRUE(gui::PumpUntil([&] { return pane->ToText().Contains("seventh"); }));
    ASSERT_TRUE(gui::Repainted(pane));
    // At the top the page's own header is in sight: no strip.
    gui::Pump(100);
    EXPECT_FALSE(header->IsShown());
    EXPECT_EQ(header->ShownRow(), -1);
    int unitX = 0, unitY = 0;
    pane->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitY, 0);
    const wxImage atTop = gui::WindowShot(pane);

    // A third of the way down the first table: its header at the top, as
    // the page drew it at the top.
    pane->Scroll(0, 1500 / unitY);
    ASSERT_TRUE(gui::PumpUntil([&] { return header->IsShown(); }));
    const int first = header->ShownRow();
    const int rowHeight = header->GetSize().y;
    ASSERT_GT(rowHeight, 8);
    EXPECT_EQ(header->GetPosition(), wxPoint(0, 0));
    ASSERT_TRUE(gui::Repainted(pane));
    gui::Pump(100);
    const wxRect band(0, 0, atTop.GetWidth() - 20, rowHeight);
    EXPECT_EQ(Differing(Band(pane, 0, rowHeight),
                        atTop.GetSubImage(wxRect(0, first, band.width, band.height))),
              0)
        << gui::SaveShot(gui::WindowShot(pane), "pinned_header_first");

    // Down in the second table: the second table's header.
    int width = 0, height = 0;
    pane->GetVirtualSize(&width, &height);
    pane->Scroll(0, (height - 2000) / unitY);
    ASSERT_TRUE(gui::PumpUntil([&] { return header->ShownRow() > first; }))
        << header->ShownRow() << " after " << first;
    const int second = header->ShownRow();
    ASSERT_TRUE(gui::Repainted(pane));
    gui::Pump(100);
    const wxImage pinned = Band(pane, 0, rowHeight);
    // Scrolled to just above that header, the page shows it itself: the
    // strip goes, and the page's pixels of the row are the strip's.
    const int start = second / unitY;
    pane->Scroll(0, start);
    ASSERT_TRUE(gui::PumpUntil([&] { return !header->IsShown(); }));
    ASSERT_TRUE(gui::Repainted(pane));
    gui::Pump(100);
    EXPECT_EQ(Differing(Band(pane, second - start * unitY, rowHeight), pinned), 0)
        << gui::SaveShot(gui::WindowShot(pane), "pinned_header_second");

    // Back at the top, no strip.
    pane->Scroll(0, 0);
    EXPECT_TRUE(gui::PumpUntil([&] { return !header->IsShown(); }));
}

}  // namespace
