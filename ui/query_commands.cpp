// The main window's query command: the learner's SQL runs on a thread of its
// own (query/background_run.h) while the window stays live.
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "galaxy/galaxy_file.h"
#include "query/result_page.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "ui/queued_input.h"
#include "view/gfx_panel.h"

namespace {

// A run that ends within this long is waited for in the command itself, as a
// quick query always was: its page replaces the last one without a "running"
// page between them. A longer run goes on with the window live.
constexpr int kQuietRunMilliseconds = 250;
// How often the window looks at the run (and at the Esc key) while it goes on:
// well inside the 100 ms in which Esc must end it.
constexpr int kRunTickMilliseconds = 15;
// How long Esc waits for the stopped statement to end before it leaves that
// to the next tick.
constexpr int kStopWaitMilliseconds = 50;
// How long closing the window waits for a stopped run: a stopped statement
// ends within a step, and the steps of the learner's functions are bounded
// (galaxy/bounded_functions.h), so only a step the engine cannot end
// outlasts this.
constexpr int kCloseWaitMilliseconds = 300;
// The busy cursor costs a quick query a third of its time on the screen, so
// only a run still going after this long shows it.
constexpr int kBusyCursorMilliseconds = 15;

// Menu commands and buttons that read or replace the connection, or start
// another run: refused while one goes on.
constexpr int kRefusedMenus[] = {ID_RUN_QUERY_MENU, ID_LOAD_QUERY_MENU, ID_SAVE_QUERY_MENU,
                                 ID_REGENERATE_25K, ID_REGENERATE_10K,  ID_REGENERATE_SPHERE,
                                 ID_RADICAL_MENU};
constexpr int kRefusedButtons[] = {ID_RUN_BUTTON, ID_LOAD_BUTTON, ID_SAVE_BUTTON, ID_CHECK_BUTTON};

constexpr const char* kViewNotReadLine =
    "<p>The galaxy view could not read the stars in time, so it still shows the galaxy as it "
    "was before this run.</p>";

// A run whose outcome carries no page: it failed inside the program and not
// even its own page could be made.
constexpr const char* kRunFailedPage =
    "<html><body bgcolor=#c0c0c0><font color=red>The run failed inside Orbitra itself, not "
    "because of your SQL.</font></body></html>";

std::string RunningPage(long seconds) {
    return "<html><body bgcolor=#c0c0c0>The query is running (" + std::to_string(seconds) +
           " s so far). Press Esc to stop it.</body></html>";
}

}  // namespace

void Orbitra::BindRunCommands() {
    m_runTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &Orbitra::OnRunTick, this, m_runTimer.GetId());
    // Bound handlers come before the event table's: a refused command is
    // swallowed here and never reaches its handler.
    const auto refuse = [this](wxCommandEvent& event) {
        if (!RunInProgress()) event.Skip();
    };
    for (int id : kRefusedMenus) Bind(wxEVT_MENU, refuse, id);
    for (int id : kRefusedButtons) Bind(wxEVT_BUTTON, refuse, id);
    // Esc stops a run wherever the focus is; otherwise it is the control's.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (RunInProgress() && event.GetKeyCode() == WXK_ESCAPE) {
            m_run->Stop();
            // A stopped statement ends within a step: show its page now
            // rather than at the next tick.
            if (m_run->WaitForOutcome(kStopWaitMilliseconds)) {
                m_runTimer.Stop();
                FinishRunAndShowIt();
            }
            return;
        }
        event.Skip();
    });
    // The first load after a run tells whether the view could read what the
    // run left; one it could not read in time still shows the sky before.
    m_gfxPanel->SetLoadWatcher([this](bool incomplete) {
        if (!m_reportNextLoad) return;
        m_reportNextLoad = false;
        if (incomplete) m_resultPane->AppendToPage(kViewNotReadLine);
    });
    // Closing waits a moment for the run to stop: the connection closes
    // after it. A step that no stop ends is left to the process's end once
    // the galaxy file is known to survive it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (RunInProgress()) {
            m_run->Stop();
            m_runTimer.Stop();
            if (!m_run->WaitFor(kCloseWaitMilliseconds) &&
                FileSurvivesProcessEnd(m_runFile, m_runText)) {
                BackgroundRun::LeaveToProcessEnd(std::move(m_run));
                m_galaxy.LeaveToProcessEnd(std::move(m_runLoan));
            } else {
                FinishRun(false);
            }
        }
        event.Skip();
    });
}

void Orbitra::SetRunControlsEnabled(bool enabled) {
    m_loadButton->Enable(enabled);
    m_saveButton->Enable(enabled);
    m_runButton->Enable(enabled);
    // The rest only for a run that goes on with the window live: while the
    // command itself waits for a quick run, no input is handled anyway, and
    // turning a menu item off and on again costs such a run most of its time.
    if (enabled && m_longRunControlsOff) SetLongRunControlsEnabled(true);
}

void Orbitra::SetLongRunControlsEnabled(bool enabled) {
    m_longRunControlsOff = !enabled;
    // The check reads the result that the run is writing; the strip's check
    // button follows the Guru's.
    m_checkButton->Enable(enabled);
    MatchTaskStripButton();
    if (wxMenuBar* menus = GetMenuBar()) {
        for (int id : kRefusedMenus) {
            if (menus->FindItem(id)) menus->Enable(id, enabled);
        }
    }
}

void Orbitra::OnRunQuery(wxCommandEvent& event) {
    if (RunInProgress()) {
        event.Skip();
        return;
    }
    SetRunControlsEnabled(false);
    try {
        // Another program may have put a new file at orbitra.db (orbitra-gen
        // renames its file over the old one): the learner's SQL then goes to
        // the galaxy now in it, and the view reloads from it below; an open
        // transaction of the learner's keeps the old one until it ends.
        FollowedGalaxy followed;
        sqlite3* before = nullptr;
        {
            const ConnectionOwner::Loan galaxy = m_galaxy.Borrow();
            before = galaxy.get();
            followed = FollowGalaxyFile(before, kGalaxyFile);
        }
        if (followed.db != before) {
            m_galaxy.Replace(followed.db);
            m_gfxPanel->InvalidateScene();
        }
        m_followedLine = followed.line;
        m_runFile = RunFileStateOf(m_galaxy.Borrow().get());
        // With text selected only the selection runs.
        const wxString runText = m_queryEditor->TextToRun(&m_onlySelection);
        m_queryEditor->RecordRun(runText);
        m_runText = runText.utf8_string();
        // The view draws its last scene meanwhile, without the connection.
        m_gfxPanel->HoldSceneLoading(true);
        BackgroundRun::FollowUp followUp = SceneReadAfterTheRun();
        m_runLoan = m_galaxy.LendToRun();
        m_run = std::make_unique<BackgroundRun>(m_runLoan.get(), m_runText, m_queryResult,
                                                BackgroundRun::RunFunction(), std::move(followUp),
                                                std::move(m_spareTable));
    } catch (const std::bad_alloc&) {
        m_run.reset();
        m_runLoan = ConnectionOwner::Loan();
        m_sceneAfterRun.reset();
        m_gfxPanel->HoldSceneLoading(false);
        try {
            m_resultPane->SetPage(BuildErrorPage("out of memory"));
        } catch (const std::bad_alloc&) {
            // Not even the short page fits; the pane keeps what it showed.
        }
        SetRunControlsEnabled(true);
        event.Skip();
        return;
    }
    {
        // Esc is read from the display: nothing is handled meanwhile.
        std::optional<wxBusyCursor> busy;
        for (int waited = 0; waited < kQuietRunMilliseconds; waited += kRunTickMilliseconds) {
            if (m_run->WaitForOutcome(kRunTickMilliseconds)) break;
            if (wxGetKeyState(WXK_ESCAPE)) m_run->Stop();
            if (!busy && waited + kRunTickMilliseconds >= kBusyCursorMilliseconds) busy.emplace();
        }
    }
    // Presses given while the command held the window would run the text
    // again or open a menu once it returns.
    DropQueuedInput();
    if (m_run->OutcomeReady()) {
        FinishRunAndShowIt();
    } else {
        SetLongRunControlsEnabled(false);
        m_runningSecondsShown = -1;
        ShowRunningPage();
        // The schema page, if shown, says that a query is running.
        RefreshSchema();
        m_runTimer.Start(kRunTickMilliseconds);
    }
    event.Skip();
}

void Orbitra::ShowRunningPage() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_run->Elapsed()).count();
    // Laid out again only when the seconds it shows have moved on.
    if (seconds == m_runningSecondsShown) return;
    m_runningSecondsShown = seconds;
    m_resultPane->SetPage(RunningPage(seconds));
}

void Orbitra::OnRunTick(wxTimerEvent&) {
    if (!RunInProgress()) {
        m_runTimer.Stop();
        return;
    }
    // Held down as the learner waits: the key's state, not only its events.
    if (wxGetKeyState(WXK_ESCAPE)) m_run->Stop();
    if (!m_run->OutcomeReady()) {
        ShowRunningPage();
        return;
    }
    m_runTimer.Stop();
    FinishRunAndShowIt();
}

// Not when the window closes: nobody would see the frame. A run that left
// the scene as it was paints nothing: the command ends with its page.
void Orbitra::FinishRunAndShowIt() {
    if (FinishRun(true)) m_gfxPanel->Update();
}

// The view that can be seen has its scene read on the run's thread as soon as
// the statements have ended, while this one shows their page: the read then
// needs no wait for the page, nor a thread of its own.
BackgroundRun::FollowUp Orbitra::SceneReadAfterTheRun() {
    m_sceneAfterRun.reset();
    if (!m_gfxPanel->CanBeSeen()) return BackgroundRun::FollowUp();
    // Shared with the run's thread, which a run left to the process's end
    // keeps using.
    m_sceneAfterRun = std::make_shared<SceneReadAfterRun>(m_gfxPanel->Scene());
    return SceneReadAfterRun::FollowUpOf(m_sceneAfterRun);
}

bool Orbitra::FinishRun(bool show) {
    QueryOutcome outcome = m_run->TakeOutcome();
    // The connection stays the run's while its thread reads the scene.
    const std::shared_ptr<SceneReadAfterRun> sceneRead = std::move(m_sceneAfterRun);
    const bool readByRun = sceneRead && m_run->FollowingUp();
    const std::function<void()> joinRun = [this] {
        m_run->Finish();
        m_spareTable = m_run->TakeSpare();
        m_run.reset();
        m_runLoan = ConnectionOwner::Loan();
    };
    if (!readByRun) joinRun();
    // What the checks judge: read before anything else runs on the
    // connection, which keeps the failed statement's message until then (a
    // run whose thread reads the scene succeeded: no message is read).
    {
        const ConnectionOwner::Loan galaxy = m_galaxy.Borrow();
        m_lastRun = RecordRun(galaxy.get(), m_runText, outcome, std::move(m_lastRun));
    }
    if (outcome.page.empty()) outcome.page = kRunFailedPage;
    // The place the engine found the error, marked in the text that ran.
    m_queryEditor->MarkError(outcome.errorOffset);
    try {
        if (m_onlySelection)
            outcome.page = WithLineAbove(
                outcome.page, wxGetTranslation("Only the selected text was run.").utf8_string());
        if (!m_followedLine.empty()) outcome.page = WithLineAbove(outcome.page, m_followedLine);
        m_resultPane->SetPage(wxString::FromUTF8(outcome.page.data(), outcome.page.size()));
    } catch (const std::bad_alloc&) {
        try {
            m_resultPane->SetPage(BuildErrorPage("out of memory"));
        } catch (const std::bad_alloc&) {
            // Not even the short page fits; the pane keeps what it showed.
        }
    }
    // A new page starts at its top left: the pane keeps the offset that the
    // previous page was scrolled to, which would hide the header and the
    // first columns. It goes on the screen before the view reloads, which
    // takes longer.
    m_resultPane->Scroll(0, 0);
    m_resultPane->Update();
    bool reload = false;
    if (readByRun) {
        // Its first frame now, drawing the rows as the run's thread reads them.
        m_reportNextLoad = true;
        m_gfxPanel->ShowReadOfRun(*sceneRead, joinRun, show);
    } else {
        m_gfxPanel->HoldSceneLoading(false);
        // The view reads the galaxy again only when the run may have changed
        // what it reads; statements before a failing one keep their effect.
        // Already asked on the run's thread when the run succeeded.
        reload = !(sceneRead && sceneRead->FoundFresh()) &&
                 m_gfxPanel->SceneMayBeStale(outcome.mayHaveChanged);
        if (reload) {
            m_reportNextLoad = true;
            m_gfxPanel->InvalidateScene();
        }
    }
    // The run may have made or dropped tables and columns, or changed rows
    // the page counts: the page and the names look at the schema's stamp.
    RefreshSchema();
    m_queryEditor->RunEnded();
    SetRunControlsEnabled(true);
    return reload;
}

void Orbitra::OnRunQueryMenu(wxCommandEvent& event) {
    OnRunQuery(event);
    event.Skip();
}
