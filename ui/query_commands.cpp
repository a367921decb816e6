// The main window's query command: a thin call into the query runner.
#include <gdk/gdk.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <new>
#include <optional>
#include <vector>

#include "query/query_runner.h"
#include "query/result_page.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace {

// Presses, motion and scrolling; their releases stay, so that no widget is
// left waiting for one, and so do crossing, focus and every other event.
bool IsInputToDrop(const GdkEvent& event) {
    switch (event.type) {
        case GDK_MOTION_NOTIFY:
        case GDK_BUTTON_PRESS:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
        case GDK_KEY_PRESS:
        case GDK_SCROLL:
        case GDK_TOUCH_BEGIN:
        case GDK_TOUCH_UPDATE:
        case GDK_TOUCHPAD_SWIPE:
        case GDK_TOUCHPAD_PINCH:
        case GDK_PAD_BUTTON_PRESS:
        case GDK_PAD_RING:
        case GDK_PAD_STRIP:
            return true;
        default:
            return false;
    }
}

// Input given while the learner's SQL ran waits in the display's queue and
// would be handled once the command returns: a second click on "Run Query"
// or an F5 would run the text again, a click on the menu bar would open a
// menu. It is read off the queue and dropped before anything sees it (the
// menu bar and the accelerators take it below the toolkit's own events);
// everything else is put back in its order. Esc, which stopped the run, has
// done its work.
void DropInputGivenDuringTheRun() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    // The input the display had by now is in the queue after this.
    gdk_display_sync(display);
    std::vector<GdkEvent*> kept;
    // Put back only once the queue is empty: the queue would hand them out again.
    while (GdkEvent* event = gdk_display_get_event(display)) {
        if (IsInputToDrop(*event)) {
            gdk_event_free(event);
            continue;
        }
        try {
            kept.push_back(event);
        } catch (const std::bad_alloc&) {
            gdk_display_put_event(display, event);
            gdk_event_free(event);
            break;
        }
    }
    for (GdkEvent* event : kept) {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
}

}  // namespace

void Orbitra::OnRunQuery(wxCommandEvent& event) {
    m_loadButton->Enable(false);
    m_saveButton->Enable(false);
    m_runButton->Enable(false);
    try {
        QueryOutcome outcome;
        {
            // The engine asks every few milliseconds; the key's state is read
            // from the display, so no event needs to be handled meanwhile.
            // Only a run that lasts until the first question shows the busy
            // cursor: setting it costs a quick query a third of its time on
            // the screen.
            std::optional<wxBusyCursor> busy;
            outcome = RunQuery(m_database.current(), m_queryEditor->GetValue().utf8_string(),
                               m_queryResult, [&busy] {
                                   if (!busy) busy.emplace();
                                   return wxGetKeyState(WXK_ESCAPE);
                               });
        }
        m_resultPane->SetPage(wxString::FromUTF8(outcome.page.data(), outcome.page.size()));
    } catch (const std::bad_alloc&) {
        try {
            m_resultPane->SetPage(BuildErrorPage("out of memory"));
        } catch (const std::bad_alloc&) {
            // Not even the short page fits; the pane keeps what it showed.
        }
    }
    // The page goes on the screen before the view reloads, which takes longer.
    m_resultPane->Update();
    DropInputGivenDuringTheRun();
    // Statements before a failing one keep their effect: the view reloads
    // after every run.
    m_gfxPanel->InvalidateScene();
    m_loadButton->Enable(true);
    m_saveButton->Enable(true);
    m_runButton->Enable(true);
    event.Skip();
}

void Orbitra::OnRunQueryMenu(wxCommandEvent& event) {
    OnRunQuery(event);
    event.Skip();
}
