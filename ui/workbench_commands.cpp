// The learner's workbench around the editor: the task strip on the "SQL
// Query" page, the "Schema" page and the learner's place kept across runs.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "guide/archive_entries.h"
#include "guide/chapters.h"
#include "ui/ids.h"
#include "ui/learner_place_file.h"
#include "ui/main_window.h"
#include "ui/schema_panel.h"
#include "ui/task_strip.h"
#include "workbench/schema_reader.h"
#include "workbench/task_text.h"

namespace {

constexpr int kGuruPageIndex = 0;
constexpr int kQueryPageIndex = 1;

// The text of an archive entry; empty when it cannot be opened.
std::string ArchiveText(const char* entry) {
    wxLogNull quiet;
    wxFileSystem fileSystem;
    const std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(ArchiveLocation(entry)));
    std::string text;
    if (!file || !file->GetStream()) return text;
    wxInputStream* in = file->GetStream();
    char buffer[4096];
    while (in->Read(buffer, sizeof buffer).LastRead() > 0) text.append(buffer, in->LastRead());
    return text;
}

// A name without a folder is in the working directory.
wxString PlacePath(const std::string& place) {
    wxFileName name(wxString::FromUTF8(place));
    name.MakeAbsolute();
    return name.GetFullPath();
}

wxNotebook* NotebookOf(wxWindow* page) { return dynamic_cast<wxNotebook*>(page->GetParent()); }

}  // namespace

void Orbitra::BuildTaskStrip(wxWindow* queryPage, wxSizer* queryColumn) {
    m_taskStrip = new TaskStrip(
        queryPage, [this](bool judged) { OpenGuruPage(judged); },
        [this] {
            if (wxNotebook* book = NotebookOf(m_schemaPanel)) {
                book->SetSelection(book->FindPage(m_schemaPanel));
            }
        });
    queryColumn->Add(m_taskStrip, 0, wxEXPAND | wxALL, 1);
    // As the learner left it.
    m_taskStrip->SetFolded(m_taskFolded);
}

void Orbitra::BuildSchemaPage(wxWindow* notebook) {
    m_schemaPanel =
        new SchemaPanel(notebook, [this](const wxString& name) { InsertIntoEditor(name); });
    auto* book = static_cast<wxNotebook*>(notebook);
    book->AddPage(m_schemaPanel, wxGetTranslation("Schema"), false);
    // Read when it comes into sight, so that no run pays for a page that is
    // not looked at.
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this, book](wxBookCtrlEvent& event) {
        if (book->GetCurrentPage() == m_schemaPanel) RefreshSchema();
        event.Skip();
    });
}

void Orbitra::BuildPassedLine(wxWindow* guruPage, wxSizer* guruSizer) {
    m_passedLine = new wxStaticText(guruPage, ID_PASSED_LINE, PassedLine({}));
    guruSizer->Add(m_passedLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
}

void Orbitra::RefreshSchema() {
    if (!m_schemaPanel) return;
    const wxNotebook* book = NotebookOf(m_schemaPanel);
    if (!book || book->GetCurrentPage() != m_schemaPanel) return;
    const ConnectionOwner::Loan galaxy = m_galaxy.Borrow();
    if (!galaxy && m_galaxy.LentToRun()) {
        m_schemaPanel->ShowQueryRunning();
        return;
    }
    // Read again only when something could have changed what it shows.
    const SchemaStamp now = ReadSchemaStamp(galaxy.get());
    if (m_schemaRead && !RowsMayDiffer(m_schemaStamp, now)) {
        m_schemaPanel->KeepShown();
        return;
    }
    const Schema schema = ReadSchema(galaxy.get());
    m_schemaPanel->ShowSchema(schema);
    m_schemaStamp = now;
    // A schema that could not be read is tried again the next time.
    m_schemaRead = schema.error.empty();
}

void Orbitra::InsertIntoEditor(const wxString& name) {
    BuildQueryPageControls();
    m_queryEditor->WriteText(name);
    if (wxNotebook* book = NotebookOf(m_queryPage)) {
        book->SetSelection(kQueryPageIndex);
    }
    m_queryEditor->SetFocus();
}

void Orbitra::OpenGuruPage(bool judged) {
    if (wxNotebook* book = NotebookOf(m_guruPane->GetParent())) book->SetSelection(kGuruPageIndex);
    if (judged) return;
    // Down to the full task on the chapter's page, which the pane shows
    // while the chapter is read.
    const wxString page = ArchiveLocation(ChapterPage(m_chapterList->GetSelection()));
    if (m_guruPane->GetOpenedPage() == page) m_guruPane->LoadPage(page + "#task");
}

void Orbitra::MatchTaskStripButton() {
    if (m_taskStrip) m_taskStrip->MatchButton(*m_checkButton);
}

// Each chapter's page is read from the archive and searched once, not at
// every choice; a page that could not be read is tried again the next time.
std::string Orbitra::ShortTaskOf(const char* entry) {
    if (const auto known = m_shortTasks.find(entry); known != m_shortTasks.end()) {
        return known->second;
    }
    const std::string page = ArchiveText(entry);
    std::string task = ShortTask(page);
    if (!page.empty()) m_shortTasks.emplace(entry, task);
    return task;
}

void Orbitra::UpdateTaskStrip() {
    if (!m_taskStrip) return;
    if (m_chapterList->IsEnabled()) {
        const int selection = m_chapterList->GetSelection();
        const std::string task = ShortTaskOf(ChapterPage(selection));
        const wxString heading = selection >= 0 ? m_chapterList->GetString(selection)
                                                : wxGetTranslation("No chapter is chosen.");
        m_taskStrip->ShowTask(wxString::FromUTF8(task.data(), task.size()), heading);
    } else {
        m_taskStrip->ShowVerdict(m_lastPassed, m_lastHeadline,
                                 m_lastPassed ? m_faceHappy : m_faceSad);
    }
    m_taskStrip->MatchButton(*m_checkButton);
}

void Orbitra::ShowPassed() {
    if (!m_passedLine) return;
    wxString line = wxString::FromUTF8(PassedLine(m_passed));
    if (!m_placeProblem.empty()) {
        line += "\n" + wxGetTranslation("Your place is not kept: ") + m_placeProblem + ".";
    }
    m_passedLine->SetLabel(line);
    // Before the window is first shown, its showing lays the page out.
    if (IsShown()) m_passedLine->GetParent()->Layout();
}

// The kept editor text, which may be megabytes, is read after the window's
// first frame (OnIdleRestoreText); the rest of the place is needed for it.
void Orbitra::RestorePlace() {
    const PlaceReading reading = ReadPlaceFile(PlacePath(m_files.place), false);
    m_placeProblem = reading.problem;
    const LearnerPlace& place = reading.place;
    m_passed = place.passed;
    m_textPending = true;
    Bind(wxEVT_IDLE, &Orbitra::OnIdleRestoreText, this);
    m_chapterList->SetSelection(place.chapter);
    // The chapter's page is laid out once the galaxy's first frame is on
    // the screen: measuring its words cost the start a tenth of its time.
    m_chapterPagePending = true;
    AfterFirstFrame([this] { ShowPendingChapter(); });
    m_taskFolded = place.taskFolded;
    m_editorZoom = place.editorZoom;
    if (m_taskStrip) m_taskStrip->SetFolded(m_taskFolded);
    m_queryFolder = wxString::FromUTF8(place.queryFolder);
    // Each one added goes on top: the oldest first.
    for (auto path = place.recentQueries.rbegin(); path != place.recentQueries.rend(); ++path)
        m_recentQueries.AddFileToHistory(wxString::FromUTF8(*path));
    RestoreLayout(place.layout);
    ShowPassed();
}

void Orbitra::OnIdleRestoreText(wxIdleEvent& event) {
    event.Skip();
    // GTK gives the editor's page next to no room until the window is on the
    // screen and laid out; text put in before would get scrollbars of
    // negative length (a Gtk-CRITICAL each).
    if (!m_queryEditor || !IsShownOnScreen() ||
        m_queryEditor->GetSize().y < 2 * m_queryEditor->GetCharHeight()) {
        return;
    }
    Unbind(wxEVT_IDLE, &Orbitra::OnIdleRestoreText, this);
    ReadKeptText();
    // No text event: restoring is not an edit the learner would undo.
    if (m_queryEditor->IsEmpty() && !m_textToRestore.empty())
        m_queryEditor->ChangeValue(m_textToRestore);
    m_textToRestore.clear();
}

void Orbitra::ReadKeptText() {
    if (!m_textPending) return;
    m_textPending = false;
    const std::string text = ReadPlaceFile(PlacePath(m_files.place)).place.editorText;
    m_textToRestore = wxString::FromUTF8(text.data(), text.size());
}

void Orbitra::KeepPlace() {
    if (!m_placeProblem.empty()) return;
    // A window closed before its first frame keeps the text it was to show.
    ReadKeptText();
    LearnerPlace place;
    // A window closed before the kept text came back keeps that text.
    const wxString text =
        m_textToRestore.empty() && m_queryEditor ? m_queryEditor->GetValue() : m_textToRestore;
    place.editorText = text.utf8_string();
    const int selection = m_chapterList->GetSelection();
    // Past the last entry (after passing it) the list shows none; the next
    // start shows the last entry instead.
    place.chapter = selection >= 0 ? selection : kChapterCount - 1;
    place.passed = m_passed;
    place.taskFolded = m_taskStrip ? m_taskStrip->IsFolded() : m_taskFolded;
    place.queryFolder = m_queryFolder.utf8_string();
    for (size_t i = 0; i < m_recentQueries.GetCount(); ++i)
        place.recentQueries.push_back(m_recentQueries.GetHistoryFile(i).utf8_string());
    place.layout = CurrentLayout();
    place.editorZoom = m_queryEditor ? m_queryEditor->GetZoom() : m_editorZoom;
    WritePlaceFile(PlacePath(m_files.place), place);
}
