// A key typed into the query editor, from the key press (a real one, through
// the display) until the editor has painted the change: with an empty text
// and with 5 MB loaded, at the text's start and end, and the keys that open
// the completion list. The goal is under 50 ms a key.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ui/query_editor.h"

namespace {

// Notes when a key reaches the editor and when the editor has finished a paint.
class PaintClock : public wxEvtHandler {
  public:
    bool ProcessEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_KEY_DOWN && !m_keyArrived) {
            m_keyArrived = true;
            m_keyAt = std::chrono::steady_clock::now();
        }
        const bool processed = wxEvtHandler::ProcessEvent(event);
        if (event.GetEventType() == wxEVT_PAINT) {
            ++m_paints;
            m_paintedAt = std::chrono::steady_clock::now();
        }
        return processed;
    }
    int m_paints = 0;
    bool m_keyArrived = false;
    std::chrono::steady_clock::time_point m_keyAt, m_paintedAt;
};

void Dispatch() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop->Pending()) {
        loop->Dispatch();
    } else {
        loop->ProcessIdle();
        wxMilliSleep(1);
    }
}

// Dispatches until `done` or two seconds; whether it came true.
template <typename Predicate>
bool DispatchUntil(Predicate done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Dispatch();
    }
    return true;
}

// A text of about `bytes` bytes of the statements a learner writes.
std::string QueryText(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text +=
            "SELECT stars.name, planets.planetid FROM stars JOIN planets USING (starid) "
            "WHERE stars.class > 3; -- the bright ones\n";
    return text;
}

// The editor as the main window has it, in a window of its size, on a schema
// of the galaxy's tables.
class Editor {
  public:
    Editor() {
        m_frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
        m_editor = new QueryEditor(m_frame, wxID_ANY, "/dev/null/no-history");
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db,
                     "CREATE TABLE stars(starid INTEGER PRIMARY KEY, name, x, y, z, class, "
                     "intensity); CREATE TABLE planets(planetid INTEGER PRIMARY KEY, starid, "
                     "orbitdistance, name, color, radius)",
                     nullptr, nullptr, nullptr);
        m_editor->RefreshSchemaWords(db);
        sqlite3_close(db);
        m_frame->Show();
        m_editor->PushEventHandler(&m_clock);
        DispatchUntil([this] { return m_editor->IsShownOnScreen() && m_clock.m_paints > 0; });
        m_editor->SetFocus();
        DispatchUntil([this] { return wxWindow::FindFocus() == m_editor; });
    }
    ~Editor() {
        m_editor->PopEventHandler();
        m_frame->Destroy();
        wxEventLoopBase::GetActive()->ProcessIdle();
    }

    void Load(const std::string& text, bool caretAtEnd) {
        m_editor->SetValue(wxString::FromUTF8(text.data(), text.size()));
        m_editor->EmptyUndoBuffer();
        m_editor->GotoPos(caretAtEnd ? m_editor->GetLength() : 0);
        m_editor->Update();
        for (int i = 0; i < 20; ++i) Dispatch();
    }

    // Milliseconds from the key's arrival at the editor to the end of the
    // paint that shows what it did; the time from the simulated press, which
    // adds the display's and the simulator's own delays, goes to `fromPress`.
    double Type(int key, double* fromPress) {
        const int length = m_editor->GetLength();
        const int paints = m_clock.m_paints;
        m_clock.m_keyArrived = false;
        const auto pressed = std::chrono::steady_clock::now();
        m_sim.Char(key);
        const bool shown = DispatchUntil([&] {
            return (m_editor->GetLength() != length || m_editor->AutoCompActive()) &&
                   m_clock.m_paints > paints;
        });
        if (!shown || !m_clock.m_keyArrived) std::fprintf(stderr, "the key was not shown\n");
        *fromPress =
            std::chrono::duration<double, std::milli>(m_clock.m_paintedAt - pressed).count();
        return std::chrono::duration<double, std::milli>(m_clock.m_paintedAt - m_clock.m_keyAt)
            .count();
    }

    QueryEditor* m_editor = nullptr;

  private:
    wxFrame* m_frame = nullptr;
    PaintClock m_clock;
    wxUIActionSimulator m_sim;
};

// Letters typed one after another; the text grows by one each.
void BM_TypeALetter(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const bool atEnd = state.range(1) != 0;
    state.SetLabel(std::to_string(state.range(0)) + " MB, caret at the " +
                   (atEnd ? "end" : "start"));
    Editor editor;
    editor.Load(QueryText(bytes), atEnd);
    double fromPress = 0;
    for (auto _ : state) {
        state.SetIterationTime(editor.Type('a', &fromPress) / 1000.0);
        state.counters["from_press_ms"] += fromPress;
    }
    state.counters["from_press_ms"] /= static_cast<double>(state.iterations());
}

// "stars" and a dot: the column list opens.
void BM_TypeADotBehindATable(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    state.SetLabel(std::to_string(state.range(0)) + " MB");
    Editor editor;
    editor.Load(QueryText(bytes) + "SELECT stars", true);
    double fromPress = 0;
    for (auto _ : state) {
        state.SetIterationTime(editor.Type('.', &fromPress) / 1000.0);
        state.counters["from_press_ms"] += fromPress;
        state.PauseTiming();
        editor.m_editor->AutoCompCancel();
        editor.m_editor->DeleteBack();
        state.ResumeTiming();
    }
    state.counters["from_press_ms"] /= static_cast<double>(state.iterations());
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({0, 1})->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TypeALetter)->Apply(Sizes)->UseManualTime()->Iterations(50);
BENCHMARK(BM_TypeADotBehindATable)
    ->Arg(0)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    auto* loop = new wxEventLoop;
    {
        wxEventLoopActivator active(loop);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    delete loop;
    wxEntryCleanup();
    return 0;
}
