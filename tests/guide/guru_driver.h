// Driving the Guru page of the real window from a test: the list, the check
// button, the query editor, and what the page shows.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filesys.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/orbitra_app.h"
#include "guide/archive_entries.h"
#include "guide/chapters.h"
#include "tests/assets/page_markup.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace guru {

inline Orbitra& Window() { return *gui::MainWindow(); }

// Brings a tab up as a click on it does (0 Guru, 2 Reference); the Reference
// page is laid out only then.
inline void ChooseTab(Orbitra& frame, int tab) {
    auto* notebook = wxDynamicCast(frame.FindWindow(ID_NOTEBOOK), wxNotebook);
    ASSERT_NE(notebook, nullptr);
    notebook->SetSelection(tab);
}
inline void ChooseReferenceTab(Orbitra& frame) { ChooseTab(frame, 2); }

inline void Send(wxWindow* control, wxEventType type, int selection = 0) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(selection);
    control->ProcessWindowEvent(event);
}

// Pressing the check button, as its click reports it.
inline void PressCheck(Orbitra& frame = Window()) {
    Send(gui::Find<wxButton>(frame, ID_CHECK_BUTTON), wxEVT_BUTTON);
}

// Choosing an entry in the list, as the list reports a choice.
inline void Choose(int index, Orbitra& frame = Window()) {
    gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->SetSelection(index);
    Send(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST), wxEVT_CHOICE, index);
}

// Back to the reading state, whatever the last verdict was.
inline void BackToReading(Orbitra& frame = Window()) {
    if (!gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled()) PressCheck(frame);
}

// The archive entry a pane shows; the whole location if it is not one, empty
// for a page that was not loaded from a location.
inline std::string OpenedEntry(wxHtmlWindow* pane) {
    const std::string opened = pane->GetOpenedPage().utf8_string();
    const size_t prefix = std::strlen(kArchivePrefix);
    return opened.compare(0, prefix, kArchivePrefix) == 0 ? opened.substr(prefix) : opened;
}

// The words of the page a pane holds, one blank between two. (ToText leaves
// out a page's last line.)
inline void CollectWords(const wxHtmlCell* cell, wxString& text) {
    for (; cell; cell = cell->GetNext()) {
        if (const wxHtmlCell* child = cell->GetFirstChild()) {
            CollectWords(child, text);
            continue;
        }
        const wxString word = cell->ConvertToText(nullptr).Strip(wxString::both);
        if (word.empty()) continue;
        if (!text.empty()) text += ' ';
        text += word;
    }
}

inline std::string PageWords(wxHtmlWindow* pane) {
    wxString text;
    CollectWords(pane->GetInternalRepresentation(), text);
    return text.utf8_string();
}

inline std::string GuruEntry(Orbitra& frame = Window()) {
    return OpenedEntry(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE));
}

// Whether the face picture shows `face`.
inline bool ShowsFace(const wxImage& face, Orbitra& frame = Window()) {
    const wxBitmap shown = gui::FacePicture(frame)->GetBitmap();
    if (!face.IsOk() || !shown.IsOk()) return false;
    const wxImage image = shown.ConvertToImage();
    return image.GetSize() == face.GetSize() &&
           std::memcmp(image.GetData(), face.GetData(), face.GetWidth() * face.GetHeight() * 3) ==
               0;
}

// Whether the face picture is blank: one colour all over, or no picture.
inline bool ShowsNoFace(Orbitra& frame = Window()) {
    const wxBitmap shown = gui::FacePicture(frame)->GetBitmap();
    if (!shown.IsOk()) return true;
    const wxImage image = shown.ConvertToImage();
    const unsigned char* data = image.GetData();
    const size_t size = size_t(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t i = 3; i < size; ++i) {
        if (data[i] != data[i % 3]) return false;
    }
    return true;
}

// Runs `sql` as the learner does: typed into the editor, then "Run Query";
// waits until the view has read the database again.
inline void RunSql(const std::string& sql, Orbitra& frame = Window()) {
    gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->SetValue(wxString::FromUTF8(sql));
    Send(gui::Find<wxButton>(frame, ID_RUN_BUTTON), wxEVT_BUTTON);
    gui::PumpUntil([&] { return !frame.RunInProgress(); }, 120000);
    gui::PumpUntil(
        [&] { return gui::Find<GfxPanel>(frame, ID_GFX_PANEL)->Scene().m_starVertices != nullptr; },
        5000);
}

// The text of an archive entry, as the program reads it; empty when the
// entry cannot be opened.
inline std::string ArchiveText(const std::string& entry) {
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(kArchivePrefix + entry));
    if (!file) return "";
    std::string text;
    wxInputStream* in = file->GetStream();
    char buffer[4096];
    while (in->Read(buffer, sizeof buffer).LastRead() > 0) text.append(buffer, in->LastRead());
    return text;
}

// The worked solution that a verdict page folds under `<a name="anchor">`:
// the text of the first example box after the anchor. Empty when the page or
// the anchor is missing, or no example box follows it.
inline std::string WorkedSolution(const std::string& entry,
                                  const std::string& anchor = "solution") {
    return guide_pages::ExampleAfterAnchor(ArchiveText(entry), anchor);
}

// A fresh 25k galaxy, read by the view. The first one of a test program is
// built by the program's own regeneration and kept aside; later ones are
// copies of that file, the same galaxy at a small part of the cost (the runs
// need dozens of fresh galaxies, and a build is slow under the sanitizers).
inline void FreshGalaxy(Orbitra& frame = Window()) {
    namespace fs = std::filesystem;
    const fs::path pristine = fs::path(gui::WorkDir()) / "pristine-25k.db";
    if (!fs::exists(pristine)) {
        gui::ModalRecorder failures;
        frame.RegenerateDatabase(1);
        ASSERT_TRUE(failures.m_seen.empty()) << failures.m_seen[0].message;
        // Closed first, so that the copy is the whole file and no journal is left.
        wxGetApp().ReplaceConnection(nullptr);
        fs::copy_file("orbitra.db", pristine);
    } else {
        wxGetApp().ReplaceConnection(nullptr);
        fs::remove("orbitra.db-journal");
        fs::copy_file(pristine, "orbitra.db", fs::copy_options::overwrite_existing);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("orbitra.db", &db), SQLITE_OK);
    wxGetApp().ReplaceConnection(db);
    gui::Find<GfxPanel>(frame, ID_GFX_PANEL)->InvalidateScene();
    ASSERT_TRUE(gui::PumpUntil(
        [&] {
            return gui::Find<GfxPanel>(frame, ID_GFX_PANEL)->Scene().m_starVertices != nullptr &&
                   gui::Find<GfxPanel>(frame, ID_GFX_PANEL)->GetStarCount() == 25000;
        },
        20000));
}

}  // namespace guru
