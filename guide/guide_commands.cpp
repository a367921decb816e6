// The Guru page: faces, chapter list and check button.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/html/htmlwin.h>
#include <wx/statbmp.h>

#include "guide/chapters.h"
#include "ui/main_window.h"

void Orbitra::StartGuide() {
    // Appended in table order, because ChapterPage uses the list position as an index into
    // kChapters.
    for (const Chapter& chapter : kChapters) m_chapterList->Append(chapter.entry);
    m_chapterList->SetSelection(0);
    // SetSelection sends no event, so the handler is called directly to load the first chapter's
    // page.
    wxCommandEvent first;
    OnChapterChosen(first);
    m_referencePane->LoadPage(ArchiveLocation("index.htm"));
}

void Orbitra::ShowFace(const wxImage& face) {
    // An invalid image leaves the current picture in place.
    if (face.IsOk()) m_facePicture->SetBitmap(wxBitmap(face));
}

void Orbitra::OnChapterChosen(wxCommandEvent& event) {
    m_guruPane->LoadPage(ArchiveLocation(ChapterPage(m_chapterList->GetSelection())));
    event.Skip();
}

void Orbitra::OnDoneButton(wxCommandEvent& event) { event.Skip(); }

bool Orbitra::JudgeChapter(int) { return true; }
