// The guide without its archive, or with entries missing: the window still
// starts, says in its panes which file is missing where, and logs nothing
// (in the program, a logged error is a dialog).
#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>

#include "app/orbitra_app.h"
#include "tests/guide/guru_driver.h"

namespace fs = std::filesystem;

namespace {

class CountingLog : public wxLog {
  public:
    int m_problems = 0;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning) ++m_problems;
    }
};

// Builds a second main window in the current directory, with the log and the
// modal dialogs watched.
class SecondWindow : public testing::Test {
  protected:
    void Build(LearnerFiles files = LearnerFiles()) {
        m_previousLog = wxLog::SetActiveTarget(&m_log);
        m_frame = new Orbitra(nullptr, wxID_ANY, "second", wxDefaultPosition, wxSize(800, 600),
                              kMainWindowStyle, wxGetApp().WindowAccess(), std::move(files));
        m_frame->Show();
        ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->IsShownOnScreen(); }));
        // The chapter's page comes after the galaxy's first frame.
        ASSERT_TRUE(gui::PumpUntil([&] {
            return !guru::PageWords(gui::Find<wxHtmlWindow>(*m_frame, ID_GURU_PANE)).empty();
        }));
    }

    void TearDown() override {
        if (m_frame) {
            m_frame->Destroy();
            // Whatever the window logs while it goes is counted below.
            EXPECT_TRUE(
                gui::PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(m_frame); }));
        }
        wxLog::SetActiveTarget(m_previousLog);
        EXPECT_EQ(m_log.m_problems, 0);
        EXPECT_TRUE(m_dialogs.m_seen.empty());
    }

    std::string Text(wxHtmlWindow* pane) { return guru::PageWords(pane); }

    CountingLog m_log;
    wxLog* m_previousLog = nullptr;
    gui::ModalRecorder m_dialogs;
    Orbitra* m_frame = nullptr;
};

}  // namespace

TEST_F(SecondWindow, WithoutTheArchive) {
    const fs::path archive = fs::path(gui::WorkDir()) / "orbitra.dat";
    const fs::path away = fs::path(gui::WorkDir()) / "orbitra.dat.away";
    fs::rename(archive, away);
    Build();
    ASSERT_NE(m_frame, nullptr);
    EXPECT_FALSE(m_frame->FaceNormal().IsOk());
    EXPECT_TRUE(guru::ShowsNoFace(*m_frame));
    guru::ChooseReferenceTab(*m_frame);
    for (wxHtmlWindow* pane : {gui::Find<wxHtmlWindow>(*m_frame, ID_GURU_PANE),
                               gui::Find<wxHtmlWindow>(*m_frame, ID_REFERENCE_PANE)}) {
        const std::string text = Text(pane);
        EXPECT_NE(text.find("orbitra.dat was not found in the directory " + gui::WorkDir()),
                  std::string::npos)
            << text;
    }
    guru::ChooseTab(*m_frame, 0);
    gui::SaveShot(gui::WindowShot(m_frame), "guide_without_archive");

    // The check button still works through its two states.
    guru::PressCheck(*m_frame);
    EXPECT_EQ(gui::Find<wxButton>(*m_frame, ID_CHECK_BUTTON)->GetLabelText(), "Ok!");
    EXPECT_EQ(gui::Find<wxChoice>(*m_frame, ID_CHAPTER_LIST)->GetSelection(), 1);
    EXPECT_NE(
        Text(gui::Find<wxHtmlWindow>(*m_frame, ID_GURU_PANE)).find("orbitra.dat was not found"),
        std::string::npos);
    guru::PressCheck(*m_frame);
    EXPECT_EQ(gui::Find<wxButton>(*m_frame, ID_CHECK_BUTTON)->GetLabelText(), "Ok, I'm done..");
    fs::rename(away, archive);
}

// An installed program reads its guide from its data folder: the page names
// that folder, not the working directory.
TEST_F(SecondWindow, InstalledWithoutTheArchive) {
    const fs::path share = fs::path(gui::WorkDir()) / "share-without-guide";
    fs::create_directories(share);
    wxLocalFSHandler::Chroot(wxString::FromUTF8(share.string() + "/"));
    LearnerFiles files;
    files.archive = (share / "orbitra.dat").string();
    files.installed = true;
    Build(files);
    ASSERT_NE(m_frame, nullptr);
    guru::ChooseTab(*m_frame, 0);
    const std::string text = Text(gui::Find<wxHtmlWindow>(*m_frame, ID_GURU_PANE));
    wxLocalFSHandler::Chroot("");
    EXPECT_NE(text.find("orbitra.dat was not found in the directory " + share.string()),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("in the folder it was installed with"), std::string::npos) << text;
}

TEST_F(SecondWindow, WithEntriesMissing) {
    // An archive of the Reference page and one face, a PNG under the JPEG's
    // name; every other entry is missing.
    const fs::path dir = fs::path(gui::WorkDir()) / "partial";
    fs::create_directories(dir);
    {
        wxFFileOutputStream file((dir / "orbitra.dat").string());
        wxZipOutputStream zip(file);
        zip.PutNextEntry("index.htm");
        const char page[] = "<html><body><h1>Reference</h1></body></html>";
        zip.Write(page, sizeof page - 1);
        zip.PutNextEntry("normal.jpg");
        wxImage face(128, 128);
        face.SetRGB(wxRect(0, 0, 128, 128), 40, 160, 90);
        ASSERT_TRUE(face.SaveFile(zip, wxBITMAP_TYPE_PNG));
        ASSERT_TRUE(zip.Close());
    }
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    Build();
    ASSERT_NE(m_frame, nullptr);
    ASSERT_TRUE(m_frame->FaceNormal().IsOk());
    EXPECT_EQ(m_frame->FaceNormal().GetRed(64, 64), 40);
    EXPECT_TRUE(guru::ShowsFace(m_frame->FaceNormal(), *m_frame));
    EXPECT_FALSE(m_frame->FaceHappy().IsOk());
    EXPECT_FALSE(m_frame->FaceSad().IsOk());
    guru::ChooseReferenceTab(*m_frame);
    EXPECT_EQ(guru::OpenedEntry(gui::Find<wxHtmlWindow>(*m_frame, ID_REFERENCE_PANE)), "index.htm");
    const std::string text = Text(gui::Find<wxHtmlWindow>(*m_frame, ID_GURU_PANE));
    EXPECT_NE(text.find("guru01.htm was not found in the guide archive orbitra.dat in the "
                        "directory " +
                        dir.string()),
              std::string::npos)
        << text;

    // A verdict whose page and face are missing: the picture goes empty
    // rather than keeping the normal face.
    guru::PressCheck(*m_frame);
    EXPECT_TRUE(guru::ShowsNoFace(*m_frame));
    EXPECT_NE(
        Text(gui::Find<wxHtmlWindow>(*m_frame, ID_GURU_PANE)).find("guru01ok.htm was not found"),
        std::string::npos);
    guru::PressCheck(*m_frame);
    EXPECT_TRUE(guru::ShowsFace(m_frame->FaceNormal(), *m_frame));
    fs::current_path(home);
}
