// Every page of the packed guide archive, rendered as the Guru pane renders
// it, and the pictures beside it. The screenshots land in the test output
// directory for a person to look at; the checks catch pages that fail to
// load, lose their heading or render as a blank pane.
#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/icon.h>
#include <wx/image.h>

#include <set>
#include <string>
#include <vector>

#include "guide/archive_pages.h"
#include "tests/harness/gui_harness.h"
#include "tests/support/archive_listing.h"
#include "tests/support/test_support.h"

namespace {

// The Guru pane in the 800 x 600 main window is about this wide; the height
// is larger than the pane's so that a page needs few shots.
constexpr int kPaneWidth = 275;
constexpr int kPaneHeight = 900;

// Share of pixels that differ clearly from the top-left one (the page's
// background).
double InkShare(const wxImage& shot) {
    const unsigned char* rgb = shot.GetData();
    const int pixels = shot.GetWidth() * shot.GetHeight();
    int ink = 0;
    for (int i = 0; i < pixels; ++i) {
        int diff = 0;
        for (int k = 0; k < 3; ++k) diff += std::abs(rgb[3 * i + k] - rgb[k]);
        if (diff > 60) ++ink;
    }
    return pixels ? double(ink) / pixels : 0.0;
}

class PageFrame {
  public:
    PageFrame() : m_frame(new wxFrame(nullptr, wxID_ANY, "pages")) {
        PrepareArchiveReading();
        m_html = new wxHtmlWindow(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER);
        m_frame->SetClientSize(kPaneWidth, kPaneHeight);
        m_frame->Move(0, 0);
        m_frame->Show();
        gui::PumpUntil([this] { return m_html->IsShownOnScreen(); });
    }
    ~PageFrame() { m_frame->Destroy(); }
    wxHtmlWindow* Html() { return m_html; }

  private:
    wxFrame* m_frame;
    wxHtmlWindow* m_html;
};

}  // namespace

TEST(ArchivePages, EveryPageLoadsWithItsHeadingAndInk) {
    const std::vector<std::string> entries = support::ListArchive("orbitra.dat");
    ASSERT_FALSE(entries.empty()) << "orbitra.dat missing or unreadable in " << gui::WorkDir();
    PageFrame frame;
    wxHtmlWindow* html = frame.Html();
    int pages = 0;
    for (const std::string& name : entries) {
        if (!support::EndsWith(name, ".htm")) continue;
        ++pages;
        SCOPED_TRACE(name);
        ASSERT_TRUE(html->LoadPage("file:orbitra.dat#zip:" + name));
        const wxString title = html->GetOpenedPageTitle();
        EXPECT_FALSE(title.empty());
        EXPECT_NE(html->ToText().Find(title), wxNOT_FOUND) << "heading missing: " << title;

        // Shot by shot down the page, so every part of it can be looked at.
        int unitX = 0, unitY = 0;
        html->GetScrollPixelsPerUnit(&unitX, &unitY);
        const int pageHeight = html->GetInternalRepresentation()->GetHeight();
        const int stem = name.size() - 4;
        for (int top = 0, shot = 1; top < pageHeight; top += kPaneHeight - 40, ++shot) {
            if (unitY > 0) html->Scroll(0, top / unitY);
            ASSERT_TRUE(gui::Repainted(html));
            const wxImage image = gui::WindowShot(html);
            ASSERT_TRUE(image.IsOk());
            if (shot == 1) {
                EXPECT_GT(InkShare(image), 0.02) << "page renders blank";
            }
            gui::SaveShot(image, "page-" + name.substr(0, stem) + "-" + std::to_string(shot));
            if (unitY <= 0) break;
        }
    }
    EXPECT_GT(pages, 0);
}

TEST(ArchivePages, FacesAreThreeDistinctPicturesOf128) {
    PrepareArchiveReading();
    wxFileSystem fileSystem;
    std::vector<wxImage> faces;
    for (const char* name : {"normal.jpg", "happy.jpg", "sad.jpg"}) {
        SCOPED_TRACE(name);
        const wxImage face = LoadArchiveImage(fileSystem, name);
        ASSERT_TRUE(face.IsOk());
        EXPECT_EQ(face.GetWidth(), 128);
        EXPECT_EQ(face.GetHeight(), 128);
        faces.push_back(face);
    }
    wxImage row(3 * 128, 128);
    for (int i = 0; i < 3; ++i) row.Paste(faces[i].Size(wxSize(128, 128), wxPoint()), 128 * i, 0);
    gui::SaveShot(row.Scale(3 * 256, 256), "faces");
    // Each mood must be told apart at a glance: the faces differ in many pixels.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            int differing = 0;
            for (int i = 0; i < 128 * 128 * 3; ++i) {
                if (std::abs(faces[a].GetData()[i] - faces[b].GetData()[i]) > 40) ++differing;
            }
            EXPECT_GT(differing, 300) << "faces " << a << " and " << b << " look alike";
        }
    }
}

TEST(ArchivePages, IconFileHoldsSeveralSizes) {
    const wxString path = "orbitra.ico";
    const int count = wxImage::GetImageCount(path, wxBITMAP_TYPE_ICO);
    EXPECT_GE(count, 4);
    std::set<int> widths;
    for (int i = 0; i < count; ++i) {
        wxImage image;
        ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_ICO, i)) << "icon image " << i;
        EXPECT_EQ(image.GetWidth(), image.GetHeight());
        widths.insert(image.GetWidth());
    }
    EXPECT_TRUE(widths.count(16) && widths.count(32) && widths.count(48)) << "small sizes missing";
    wxIcon icon(path, wxBITMAP_TYPE_ICO);
    EXPECT_TRUE(icon.IsOk());
}
