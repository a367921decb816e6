#include "ui/main_window.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

#include "galaxy/galaxy_file.h"
#include "guide/archive_entries.h"
#include "guide/archive_pages.h"
#include "guide/chapters.h"
#include "ui/editor_find.h"
#include "ui/ids.h"
#include "ui/pinned_header.h"
#include "ui/query_drop_target.h"
#include "ui/result_pane.h"
#include "ui/screen_reader.h"
#include "ui/tab_room.h"
#include "ui/theme_pages.h"
#include "ui/visible_scrollbars.h"
#include "view/gfx_panel.h"

wxIMPLEMENT_CLASS(Orbitra, wxFrame);

namespace {

constexpr long kHtmlPaneStyle = wxHW_SCROLLBAR_AUTO | wxHSCROLL | wxVSCROLL;

// The narrowest the two panes get, by the sash or by a small window. The
// splitter unsplits only when a pane may shrink to nothing, and nothing would
// bring the hidden pane back. The notebook keeps room for its row of tabs (GTK
// complains when it gets less), and at the window's first size, 800 pixels with
// the sash at 500, it is just wider than that.
constexpr int kMinGalaxyWidth = 150;
constexpr int kMinNotebookWidth = 280;
constexpr int kFirstSashPosition = 500;

wxMenu* BuildFileMenu(wxMenu* recentQueries) {
    auto* radical = new wxMenu;
    radical->Append(ID_REGENERATE_25K, wxGetTranslation("Regenerate database (25k)"), "");
    radical->Append(ID_REGENERATE_10K, wxGetTranslation("Regenerate database (10k)"), "");
    radical->Append(ID_REGENERATE_SPHERE, wxGetTranslation("Regenerate database (1k sphere)"), "");
    auto* file = new wxMenu;
    file->Append(ID_RADICAL_MENU, wxGetTranslation("Radical operations"), radical);
    file->AppendSeparator();
    file->Append(ID_SAVE_QUERY_MENU, wxGetTranslation("&Save query..") + "\tCtrl+S", "");
    file->Append(ID_LOAD_QUERY_MENU, wxGetTranslation("&Load query..") + "\tCtrl+O", "");
    file->Append(ID_RECENT_QUERIES_MENU, wxGetTranslation("Recent queries"), recentQueries);
    file->AppendSeparator();
    file->Append(ID_QUIT, wxGetTranslation("&Quit"), "");
    return file;
}

wxMenu* BuildSqlMenu() {
    auto* info = new wxMenu;
    info->Append(ID_TABLE_INFO, wxGetTranslation("Get info about tables"), "");
    info->Append(ID_COUNT_STARS, wxGetTranslation("Count stars"), "");
    info->Append(ID_PLANETS_PER_STAR, wxGetTranslation("Count of planets per star"), "");
    info->Append(ID_MOST_PLANETS, wxGetTranslation("Highest number of planets for a star"), "");
    auto* hilights = new wxMenu;
    hilights->Append(ID_RESET_HILIGHTS, wxGetTranslation("Reset hilighted state"), "");
    hilights->Append(ID_HILIGHT_MOONS,
                     wxGetTranslation("Hilight all stars with planets that have moons"), "");
    auto* geometry = new wxMenu;
    geometry->Append(ID_SHRINK_GALAXY, wxGetTranslation("Shrink the galaxy"), "");
    geometry->Append(ID_TURN_GALAXY, wxGetTranslation("Turn galaxy"), "");
    auto* sql = new wxMenu;
    sql->Append(ID_ABOUT_SQL, wxGetTranslation("About SQL.."), "");
    sql->AppendSeparator();
    sql->Append(ID_INFORMATION_MENU, wxGetTranslation("Information"), info);
    sql->Append(ID_HILIGHTS_MENU, wxGetTranslation("Hilights"), hilights);
    sql->Append(ID_GEOMETRY_MENU, wxGetTranslation("Alter geometry"), geometry);
    sql->AppendSeparator();
    sql->Append(ID_RUN_QUERY_MENU, wxGetTranslation("&Run query\tF5"), "");
    sql->Append(ID_QUERY_HISTORY_MENU, wxGetTranslation("Query &history.."), "");
    return sql;
}

wxMenu* BuildHelpMenu() {
    auto* help = new wxMenu;
    help->Append(ID_ABOUT, wxGetTranslation("About.."), "");
    return help;
}

}  // namespace

Orbitra::Orbitra(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                 const wxSize& size, long style, ConnectionOwner& galaxy, LearnerFiles files)
    : m_galaxy(galaxy), m_files(std::move(files)) {
    Create(parent, id, caption, pos, size, style);
}

// The zip file system and the image handlers are the application's, set up
// before any window (OrbitraApp::OnInit).
bool Orbitra::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style) {
    m_gfxPanel = nullptr;
    m_facePicture = nullptr;
    m_chapterList = nullptr;
    m_guruPane = nullptr;
    m_checkButton = nullptr;
    m_resultPane = nullptr;
    m_queryEditor = nullptr;
    m_loadButton = nullptr;
    m_saveButton = nullptr;
    m_runButton = nullptr;
    m_referencePane = nullptr;
    wxFrame::Create(parent, id, caption, pos, size, style, "frame");
    BuildControls();
    BindRunCommands();
    BindDesktopCommands();
    {
        // A missing icon file only leaves the toolkit's default icon.
        wxLogNull quiet;
        wxIcon icon(wxString::FromUTF8(m_files.icon), wxBITMAP_TYPE_ICO);
        if (icon.IsOk()) SetIcon(icon);
    }
    StartGuide();
    RestorePlace();
    BindQueryPageBuilding();
    // What the start leaves for after the galaxy's first frame, queued above.
    Bind(wxEVT_IDLE, &Orbitra::OnIdleAfterFirstFrame, this);
    return true;
}

void Orbitra::BuildControls() {
    BuildMenus();
    auto* splitter = new wxSplitterWindow(this, ID_SPLITTER, wxDefaultPosition, wxSize(600, 100),
                                          wxSP_3DSASH | wxSP_LIVE_UPDATE | wxNO_BORDER);
    BuildGalaxyPane(splitter);
    auto* notebook = new wxNotebook(splitter, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0);
    wxWindow* guruPage = BuildGuruPage(notebook);
    wxWindow* queryPage = BuildQueryPage(notebook);
    wxWindow* referencePage = BuildReferencePage(notebook);
    notebook->AddPage(guruPage, wxGetTranslation("Guru"), false);
    notebook->AddPage(queryPage, wxGetTranslation("SQL Query"), false);
    notebook->AddPage(referencePage, wxGetTranslation("Reference"), false);
    BuildSchemaPage(notebook);
    KeepSash(splitter, notebook);
}

void Orbitra::BuildMenus() {
    auto* menuBar = new wxMenuBar;
    auto* recentQueries = new wxMenu;
    m_recentQueries.UseMenu(recentQueries);
    menuBar->Append(BuildFileMenu(recentQueries), wxGetTranslation("&File"));
    menuBar->Append(BuildSqlMenu(), wxGetTranslation("&SQL"));
    menuBar->Append(BuildHelpMenu(), wxGetTranslation("&Help"));
    AddDesktopMenus(menuBar);
    SetMenuBar(menuBar);
}

void Orbitra::BuildGalaxyPane(wxWindow* splitter) {
    m_gfxPanel = new GfxPanel(splitter, ID_GFX_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    // The view reads on its loader thread while the paint holds this one, so
    // nothing else borrows the handle meanwhile; during a run it gets none.
    m_gfxPanel->SetConnectionSource([this] { return m_galaxy.Borrow().get(); });
    NameForScreenReaders(m_gfxPanel, wxGetTranslation("Galaxy view"));
}

wxWindow* Orbitra::BuildGuruPage(wxWindow* notebook) {
    auto* guruPage =
        new wxPanel(notebook, ID_GURU_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* guruSizer = new wxBoxSizer(wxVERTICAL);
    guruPage->SetSizer(guruSizer);
    auto* faceRow = new wxBoxSizer(wxHORIZONTAL);
    guruSizer->Add(faceRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_facePicture = new wxStaticBitmap(guruPage, wxID_STATIC, wxNullBitmap, wxDefaultPosition,
                                       wxSize(128, 128), wxSTATIC_BORDER);
    faceRow->Add(m_facePicture, 0, wxSHAPED | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* chapterRow = new wxBoxSizer(wxHORIZONTAL);
    guruSizer->Add(chapterRow, 0, wxEXPAND | wxALL, 5);
    m_chapterList =
        new wxChoice(guruPage, ID_CHAPTER_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    chapterRow->Add(m_chapterList, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    BuildPassedLine(guruPage, guruSizer);
    auto* guruRow = new wxBoxSizer(wxHORIZONTAL);
    guruSizer->Add(guruRow, 4, wxEXPAND | wxALL, 1);
    // GTK allocates the pane once at its creation size, before the sizer lays
    // the page out; at the default size its scrollbars would get a negative
    // length (a Gtk-CRITICAL at every start). It starts at the other panes'
    // size, and its minimum stays the default so the page lays out as before.
    m_guruPane = new wxHtmlWindow(guruPage, ID_GURU_PANE, wxDefaultPosition, wxSize(200, 150),
                                  kHtmlPaneStyle | wxSUNKEN_BORDER);
    m_guruPane->SetMinSize(wxDefaultSize);
    ShowPagesInThemeColours(m_guruPane, false);
    MirrorForScreenReaders(m_guruPane, wxGetTranslation("Guru page"));
    NameForScreenReaders(m_facePicture, wxGetTranslation("Guru's face"));
    guruRow->Add(m_guruPane, 1, wxEXPAND | wxALL, 1);
    auto* checkRow = new wxBoxSizer(wxHORIZONTAL);
    guruSizer->Add(checkRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_checkButton = new wxButton(guruPage, ID_CHECK_BUTTON, wxGetTranslation("&Ok, I'm done.."),
                                 wxDefaultPosition, wxDefaultSize, 0);
    checkRow->Add(m_checkButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return guruPage;
}

// The page alone; its controls come with BuildQueryPageControls.
wxWindow* Orbitra::BuildQueryPage(wxWindow* notebook) {
    m_queryPage =
        new wxPanel(notebook, ID_QUERY_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* queryTop = new wxBoxSizer(wxHORIZONTAL);
    m_queryPage->SetSizer(queryTop);
    return m_queryPage;
}

// Items whose minimum size follows their best size
// (the old wxADJUST_MINSIZE) need no flag: sizers do that by default now.
void Orbitra::BuildQueryPageControls() {
    if (m_queryEditor) return;
    // Reading the whole galaxy file for damage would hold the first frame
    // back by some 8 ms: it is read here, after that frame (or before it,
    // when a command needs the page), and the Guru's page says so then.
    NoteGalaxyDamage();
    if (!m_galaxyDamageLine.empty())
        ShowArchivePage(m_guruPane, ChapterPage(m_chapterList->GetSelection()), GalaxyDamageNote(),
                        m_files.archive);
    wxWindow* queryPage = m_queryPage;
    auto* queryColumn = new wxBoxSizer(wxVERTICAL);
    queryPage->GetSizer()->Add(queryColumn, 1, wxEXPAND | wxALL, 1);
    BuildTaskStrip(queryPage, queryColumn);
    auto* resultCaption = new wxStaticText(queryPage, wxID_STATIC, wxGetTranslation("Query Result"),
                                           wxDefaultPosition, wxDefaultSize, 0);
    queryColumn->Add(resultCaption, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The result pane and the editor share the room between the captions
    // and the buttons; the learner moves the divider between them.
    m_resultSplitter =
        new wxSplitterWindow(queryPage, ID_RESULT_SPLITTER, wxDefaultPosition, wxDefaultSize,
                             wxSP_3DSASH | wxSP_LIVE_UPDATE | wxNO_BORDER);
    m_resultSplitter->SetSashGravity(0.5);
    m_resultPane = new ResultPane(
        m_resultSplitter, ID_RESULT_PANE, wxSize(200, 150), kHtmlPaneStyle | wxSTATIC_BORDER,
        [this]() -> const ResultTable* { return RunInProgress() ? nullptr : &m_queryResult; });
    m_resultPane->SetBackgroundColour(wxColour(192, 192, 192));
    MirrorForScreenReaders(m_resultPane, wxGetTranslation("Query result"));
    KeepScrollbarsVisible(m_resultPane);
    // Held at its creation height, with the editor matched to it and the task
    // strip above, the page would not fit a small screen (640 x 512 at a scale
    // of 2); lower, its scrollbars would not fit the pane.
    m_resultPane->SetMinSize(wxSize(200, 100));
    // The column names stay in sight while a table scrolls.
    new PinnedHeader(m_resultPane);
    if (!m_galaxyDamageLine.empty())
        m_resultPane->SetPage(wxString::FromUTF8(
            WithLineAbove("<html><body bgcolor=#c0c0c0></body></html>", m_galaxyDamageLine)));
    auto* editorPanel = new wxPanel(m_resultSplitter, wxID_ANY);
    auto* editorColumn = new wxBoxSizer(wxVERTICAL);
    editorPanel->SetSizer(editorColumn);
    auto* editorCaption =
        new wxStaticText(editorPanel, wxID_STATIC, wxGetTranslation("Query Editor"),
                         wxDefaultPosition, wxDefaultSize, 0);
    editorColumn->Add(editorCaption, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_queryEditor = new QueryEditor(editorPanel, ID_QUERY_EDITOR, m_files.history);
    m_queryEditor->SetDropTarget(
        new QueryDropTarget(m_queryEditor, [this](const wxString& path) { LoadQueryFrom(path); }));
    // Read when completion is first asked for, not at start; never while a
    // run has the connection on its own thread (the borrow is then null).
    m_queryEditor->SetSchemaSource([this] { return m_galaxy.Borrow(); });
    m_queryEditor->SchemaChanged();
    m_queryEditor->SetZoom(m_editorZoom);
    MirrorForScreenReaders(m_queryEditor, wxGetTranslation("Query editor"));
    editorColumn->Add(m_queryEditor, 1, wxEXPAND | wxALL, 1);
    // The editor keeps room for three lines, the result pane its minimum.
    m_queryEditor->SetMinSize(wxSize(-1, 3 * m_queryEditor->TextHeight(0) + 4));
    editorPanel->SetMinSize(editorColumn->GetMinSize());
    m_resultSplitter->SetMinimumPaneSize(FromDIP(20));
    // Half and half at first (a position of 0); a kept divider is put back
    // once the window is laid out (OnIdleRestoreDividers).
    m_resultSplitter->SplitHorizontally(m_resultPane, editorPanel, 0);
    queryColumn->Add(m_resultSplitter, 2, wxEXPAND | wxALL, 1);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    queryColumn->Add(buttonRow, 0, wxALIGN_RIGHT | wxALL, 5);
    // As wide as their labels, as the desktop's buttons are: at the toolkit's
    // wider default the row would not fit the notebook beside the galaxy.
    constexpr long kButtonStyle = wxBU_EXACTFIT;
    m_loadButton = new wxButton(queryPage, ID_LOAD_BUTTON, wxGetTranslation("&Load.."),
                                wxDefaultPosition, wxDefaultSize, kButtonStyle);
    buttonRow->Add(m_loadButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_saveButton = new wxButton(queryPage, ID_SAVE_BUTTON, wxGetTranslation("S&ave.."),
                                wxDefaultPosition, wxDefaultSize, kButtonStyle);
    buttonRow->Add(m_saveButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_runButton = new wxButton(queryPage, ID_RUN_BUTTON, wxGetTranslation("&Run Query"),
                               wxDefaultPosition, wxDefaultSize, kButtonStyle);
    buttonRow->Add(m_runButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The strip shows the chapter chosen now.
    UpdateTaskStrip();
    // The page may be the tallest one; the window keeps room for it.
    queryPage->InvalidateBestSize();
    KeepMinimumSize();
    queryPage->Layout();
}

// The "SQL Query" page is not seen at start: its controls (the editor, the
// result pane, the task strip) are made once the galaxy's first frame is on
// the screen, so that the learner sees the window that much sooner, or before
// that as soon as anything needs them: the page chosen, or a command of the
// menus (each of which may put text in the editor or run it).
void Orbitra::BindQueryPageBuilding() {
    AfterFirstFrame([this] { BuildQueryPageControls(); });
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        BuildQueryPageControls();
        event.Skip();
    });
    auto* book = static_cast<wxNotebook*>(m_queryPage->GetParent());
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this, book](wxBookCtrlEvent& event) {
        if (event.GetSelection() != wxNOT_FOUND &&
            book->GetPage(event.GetSelection()) == m_queryPage) {
            BuildQueryPageControls();
        }
        event.Skip();
    });
}

// The pane itself is the page.
wxWindow* Orbitra::BuildReferencePage(wxWindow* notebook) {
    m_referencePane = new wxHtmlWindow(notebook, ID_REFERENCE_PANE, wxDefaultPosition,
                                       wxSize(200, 150), kHtmlPaneStyle | wxSTATIC_BORDER);
    ShowPagesInThemeColours(m_referencePane, false);
    MirrorForScreenReaders(m_referencePane, wxGetTranslation("Reference"));
    // The Reference page is laid out when its tab is first chosen: measuring
    // its words would cost every start tens of milliseconds for a page not shown.
    auto* book = static_cast<wxNotebook*>(notebook);
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
               [this, book, loaded = false](wxBookCtrlEvent& event) mutable {
                   if (!loaded && book->GetCurrentPage() == m_referencePane) {
                       loaded = true;
                       ShowArchivePage(m_referencePane, kIndexPage, {}, m_files.archive);
                   }
                   event.Skip();
               });
    return m_referencePane;
}

void Orbitra::RestoreLayout(const WindowLayout& layout) {
    if (layout.width > 0 && layout.height > 0) {
        // Within the screen the window opens on, and no smaller than it may be.
        const int display = wxDisplay::GetFromWindow(this);
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
        SetSize(std::max(GetMinSize().x, std::min(layout.width, area.width)),
                std::max(GetMinSize().y, std::min(layout.height, area.height)));
    }
    // The dividers go where they were once the window has its size on the
    // screen: splitters laid out at their first, smaller sizes would move them.
    m_galaxyDividerKept = layout.galaxyDivider;
    m_resultDividerKept = layout.resultDivider;
    if (m_galaxyDividerKept > 0 || m_resultDividerKept > 0)
        Bind(wxEVT_IDLE, &Orbitra::OnIdleRestoreDividers, this);
}

void Orbitra::OnIdleRestoreDividers(wxIdleEvent& event) {
    event.Skip();
    if (!IsShownOnScreen() || !m_resultSplitter || m_resultSplitter->GetClientSize().y <= 0) return;
    Unbind(wxEVT_IDLE, &Orbitra::OnIdleRestoreDividers, this);
    if (m_galaxyDividerKept > 0) {
        auto* splitter = static_cast<wxSplitterWindow*>(m_gfxPanel->GetParent());
        const int room = splitter->GetClientSize().x - splitter->GetSashSize() - m_notebookWidth;
        m_sashWanted = m_galaxyDividerKept;
        splitter->SetSashPosition(std::max(FromDIP(kMinGalaxyWidth), std::min(m_sashWanted, room)));
    }
    if (m_resultDividerKept > 0) m_resultSplitter->SetSashPosition(m_resultDividerKept);
    m_galaxyDividerKept = 0;
    m_resultDividerKept = 0;
}

WindowLayout Orbitra::CurrentLayout() const {
    WindowLayout layout;
    // A maximised or full-screen window's size is the screen's, not the learner's.
    if (!IsMaximized() && !IsFullScreen()) {
        layout.width = GetSize().x;
        layout.height = GetSize().y;
    }
    // A divider not yet put back is kept as it was.
    layout.galaxyDivider = m_galaxyDividerKept > 0 ? m_galaxyDividerKept : m_sashWanted;
    layout.resultDivider = m_resultDividerKept > 0 || !m_resultSplitter
                               ? m_resultDividerKept
                               : m_resultSplitter->GetSashPosition();
    return layout;
}

void Orbitra::KeepSash(wxSplitterWindow* splitter, wxWindow* notebook) {
    const int minGalaxy = FromDIP(kMinGalaxyWidth);
    // Every tab whole: with a large font the sash starts further left.
    TightenTabs(static_cast<wxNotebook*>(notebook));
    m_notebookWidth =
        std::max(FromDIP(kMinNotebookWidth), TabRowWidth(static_cast<wxNotebook*>(notebook)));
    splitter->SetMinimumPaneSize(minGalaxy);
    notebook->SetMinSize(wxSize(m_notebookWidth, -1));
    splitter->SplitVertically(m_gfxPanel, notebook, kFirstSashPosition);

    // The sash stays where it was put, from the left; a window too narrow for
    // that moves it left only as far as the notebook needs, and it goes back
    // when the window grows again. Only a drag of the sash moves it for good.
    m_sashWanted = kFirstSashPosition;
    // The divider between the result pane and the editor, inside the
    // notebook, sends its own moves up through this splitter.
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this, splitter](wxSplitterEvent& event) {
        if (event.GetEventObject() == splitter) m_sashWanted = event.GetSashPosition();
        event.Skip();
    });
    // Before the splitter's own handler, which would otherwise move the sash
    // only ever to the left.
    splitter->Bind(wxEVT_SIZE, [this, splitter, minGalaxy](wxSizeEvent& event) {
        const int room = event.GetSize().x - splitter->GetSashSize() - m_notebookWidth;
        splitter->SetSashPosition(std::max(minGalaxy, std::min(m_sashWanted, room)), false);
        event.Skip();
    });
    // The window's minimum waits for the tallest page (BuildQueryPageControls).
}

// Both panes keep their narrowest width, and the tallest page its height.
void Orbitra::KeepMinimumSize() {
    auto* splitter = static_cast<wxSplitterWindow*>(m_gfxPanel->GetParent());
    wxWindow* notebook = m_queryPage->GetParent();
    // The query page's row of buttons whole, too.
    const int pageWidth =
        m_queryPage->GetBestSize().x + notebook->GetSize().x - m_queryPage->GetSize().x;
    if (pageWidth > m_notebookWidth) {
        m_notebookWidth = pageWidth;
        notebook->SetMinSize(wxSize(m_notebookWidth, -1));
        const int room = splitter->GetClientSize().x - splitter->GetSashSize() - m_notebookWidth;
        splitter->SetSashPosition(std::max(FromDIP(kMinGalaxyWidth), std::min(m_sashWanted, room)),
                                  false);
    }
    SetMinClientSize(wxSize(FromDIP(kMinGalaxyWidth) + splitter->GetSashSize() + m_notebookWidth,
                            notebook->GetBestSize().y));
}
