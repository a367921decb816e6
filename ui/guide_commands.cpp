// The Guru page: faces, chapter list, check button and the judgement's wiring.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filesys.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <utility>

#include "guide/archive_pages.h"
#include "guide/chapter_checks.h"
#include "guide/chapters.h"
#include "ui/main_window.h"
#include "ui/queued_input.h"
#include "view/gfx_panel.h"

namespace {

constexpr const char* kDoneLabel = wxTRANSLATE("&Ok, I'm done..");
constexpr const char* kPassedLabel = wxTRANSLATE("&Ok!");
constexpr const char* kFailedLabel = wxTRANSLATE("&I'll try again..");
constexpr int kFaceSize = 128;

}  // namespace

void Orbitra::StartGuide() {
    PrepareArchiveReading();
    {
        const auto fileSystem = std::make_unique<wxFileSystem>();
        m_faceSad = LoadArchiveImage(*fileSystem, kFaceSad);
        m_faceHappy = LoadArchiveImage(*fileSystem, kFaceHappy);
        m_faceNormal = LoadArchiveImage(*fileSystem, kFaceNormal);
        ShowFace(m_faceNormal);
    }
    for (const Chapter& chapter : kChapters) m_chapterList->Append(chapter.entry);
    // The place read next chooses the chapter and lays its page out, once.
    m_chapterList->SetSelection(0);
}

void Orbitra::ShowFace(const wxImage& face) {
    if (face.IsOk()) {
        m_facePicture->SetBitmap(wxBitmap(face));
        return;
    }
    // A face missing from the archive leaves the picture blank rather than
    // showing the previous mood. An invalid bitmap would shrink the picture to
    // nothing, and its shaped sizer item would then take the page's height.
    wxImage blank(kFaceSize, kFaceSize);
    const wxColour background = m_facePicture->GetParent()->GetBackgroundColour();
    blank.SetRGB(wxRect(0, 0, kFaceSize, kFaceSize), background.Red(), background.Green(),
                 background.Blue());
    m_facePicture->SetBitmap(wxBitmap(blank));
}

void Orbitra::OnChapterChosen(wxCommandEvent& event) {
    m_chapterPagePending = false;
    // A chapter picked from the list starts without a run of its own.
    if (event.GetEventType() == wxEVT_CHOICE) m_lastRun = LastRun{};
    ShowArchivePage(m_guruPane, ChapterPage(m_chapterList->GetSelection()), GalaxyDamageNote(),
                    m_files.archive);
    UpdateTaskStrip();
    event.Skip();
}

void Orbitra::OnIdleAfterFirstFrame(wxIdleEvent& event) {
    event.Skip();
    // A minimised or hidden window draws no frame to wait for.
    if (m_gfxPanel->FramesDrawn() == 0 && m_gfxPanel->CanBeSeen()) return;
    Unbind(wxEVT_IDLE, &Orbitra::OnIdleAfterFirstFrame, this);
    m_firstFrameShown = true;
    for (const std::function<void()>& work : std::exchange(m_afterFirstFrame, {})) work();
}

void Orbitra::AfterFirstFrame(std::function<void()> work) {
    if (m_firstFrameShown) {
        work();
    } else {
        m_afterFirstFrame.push_back(std::move(work));
    }
}

void Orbitra::ShowPendingChapter() {
    if (!m_chapterPagePending) return;
    m_chapterPagePending = false;
    wxCommandEvent chosen;
    OnChapterChosen(chosen);
}

void Orbitra::OnDoneButton(wxCommandEvent& event) {
    if (m_chapterList->IsEnabled()) {
        m_chapterList->Enable(false);
        const int selection = m_chapterList->GetSelection();
        bool passed = false;
        {
            // The learner's schema can make a check take seconds.
            wxBusyCursor busy;
            passed = JudgeChapter(selection);
        }
        // A second click given meanwhile would leave the verdict unread.
        DropQueuedInput();
        m_lastPassed = passed;
        if (passed) {
            // Only the numbered chapters count as passed; the last entry
            // and no selection pass without a check.
            if (selection >= 0 && selection < kPagedChapters) m_passed.insert(selection);
            ShowPassed();
            ShowFace(m_faceHappy);
            m_chapterList->SetSelection(NextChapter(selection));
            m_lastRun = LastRun{};
            m_checkButton->SetLabel(wxGetTranslation(kPassedLabel));
        } else {
            ShowFace(m_faceSad);
            m_checkButton->SetLabel(wxGetTranslation(kFailedLabel));
        }
    } else {
        ShowFace(m_faceNormal);
        m_chapterList->Enable(true);
        m_checkButton->SetLabel(wxGetTranslation(kDoneLabel));
        OnChapterChosen(event);
    }
    // The labels differ in length; keep the button centred at its new size.
    m_checkButton->GetParent()->Layout();
    // The strip's button is this one again: same label, same state.
    UpdateTaskStrip();
    event.Skip();
}

bool Orbitra::JudgeChapter(int index) {
    const CheckQuery check = [this](const char* sql, ResultTable& into) {
        // Borrowed afresh: a regeneration replaces the connection. The check
        // is refused during a run, whose loan would leave it none.
        const ConnectionOwner::Loan galaxy = m_galaxy.Borrow();
        RunCheckQuery(galaxy.get(), sql, into);
    };
    const Verdict verdict = JudgeExercise(index, m_queryResult, m_lastRun, m_checkResult, check);
    if (verdict.sceneChanged) m_gfxPanel->InvalidateScene();
    if (verdict.page != nullptr)
        ShowArchivePage(m_guruPane, verdict.page, GalaxyDamageNote() + verdict.note,
                        m_files.archive);
    // The verdict page's title is its headline; a pass without a check
    // leaves the chapter's page, whose title is no verdict.
    m_lastHeadline =
        verdict.page != nullptr ? m_guruPane->GetOpenedPageTitle() : wxGetTranslation("Passed");
    return verdict.passed;
}
