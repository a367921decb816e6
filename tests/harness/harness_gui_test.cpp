// The harness itself: where a test's working directory lives, and what a
// modal dialog does when a test did not expect one.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/harness/gui_harness.h"

namespace fs = std::filesystem;

TEST(Harness, WorkDirIsAFreshFolderUnderTmpdir) {
    const fs::path dir = gui::WorkDir();
    EXPECT_EQ(fs::current_path(), dir);
    // A search limited to position 0 matches only at the start, so this tests for the prefix and
    // leaves the rest of the name free.
    EXPECT_EQ(dir.filename().string().rfind("orbitra-gui-", 0), 0u) << dir;
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset, and both give /tmp.
    EXPECT_EQ(dir.parent_path(), fs::path(tmp && *tmp ? tmp : "/tmp"));
    EXPECT_TRUE(fs::exists(dir / "orbitra.dat"));
}

TEST(Harness, UnexpectedModalDialogFailsTheTestAtOnce) {
    int result = 0;
    // The failure is expected from inside ShowModal(), which must still return: result starts at
    // 0, so the wxID_CANCEL checked below can only come from that call.
    EXPECT_NONFATAL_FAILURE(
        {
            wxMessageDialog box(nullptr, "Nobody answers this", "Stray box", wxOK | wxCANCEL);
            result = box.ShowModal();
        },
        "unexpected modal dialog \"Stray box\": Nobody answers this");
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST(Harness, RecordedModalDialogIsAnsweredByTheRecorder) {
    // The recorder has to exist before ShowModal() is called, since it answers only while it is
    // alive.
    gui::ModalRecorder recorder([](wxDialog*) { return wxID_YES; });
    wxMessageDialog box(nullptr, "Expected", "Asked", wxYES_NO);
    EXPECT_EQ(box.ShowModal(), wxID_YES);
    ASSERT_EQ(recorder.m_seen.size(), 1u);
    EXPECT_EQ(recorder.m_seen[0].title, "Asked");
    EXPECT_EQ(recorder.m_seen[0].message, "Expected");
}
