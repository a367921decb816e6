// One run of the query command, split into its parts: execution with row
// collection, page building, and the HTML window's SetPage with layout; and
// the whole command in the real main window, from the run command to the
// result pane painted, beside the view that reloads a 25k galaxy after it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/main_window_bench.h"
#include "query/query_runner.h"
#include "query/result_page.h"
#include "query/result_table.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace {

// A table `t` of `rows` rows and `columns` columns of mixed values.
sqlite3* MakeDatabase(int rows, int columns) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string create = "CREATE TABLE t(id INTEGER PRIMARY KEY";
    std::string select = "SELECT n";
    for (int c = 1; c < columns; ++c) {
        create += ", c" + std::to_string(c);
        switch (c % 3) {
            case 0:
                select += ", n*" + std::to_string(c);
                break;
            case 1:
                select += ", n*0.37+" + std::to_string(c);
                break;
            default:
                select += ", 'star-' || n || '-" + std::to_string(c) + "'";
        }
    }
    create += ")";
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    const std::string fill =
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM s "
        "WHERE n<" +
        std::to_string(rows) + ") INSERT INTO t " + select + " FROM s";
    sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
    return db;
}

struct Shape {
    int rows;
    int columns;
};
constexpr Shape kShapes[] = {{5000, 7}, {1000, 32}, {1, 7}, {1000, 7}};

void Label(benchmark::State& state, const Shape& shape) {
    state.SetLabel(std::to_string(shape.rows) + "x" + std::to_string(shape.columns));
}

// The result page of the table t of `shape`.
std::string PageOf(const Shape& shape) {
    sqlite3* db = MakeDatabase(shape.rows, shape.columns);
    ResultTable table;
    const std::string page = RunQuery(db, "SELECT * FROM t", table).page;
    sqlite3_close(db);
    return page;
}

// SetPage of `page` with its layout, on the result pane as the main window
// has it, at its usual size.
void SetPageInPane(benchmark::State& state, const std::string& page) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
    auto* pane = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(290, 220));
    pane->SetBackgroundColour(wxColour(192, 192, 192));
    frame->Show();
    const wxString text = wxString::FromUTF8(page.data(), page.size());
    for (auto _ : state) {
        pane->SetPage(text);
        benchmark::DoNotOptimize(pane->GetInternalRepresentation());
    }
    frame->Destroy();
}

void BM_ExecuteAndCollect(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Label(state, shape);
    sqlite3* db = MakeDatabase(shape.rows, shape.columns);
    ResultTable table;
    for (auto _ : state) {
        table.Clear();
        sqlite3_exec(db, "SELECT * FROM t", &ResultTable::CollectRow, &table, nullptr);
        benchmark::DoNotOptimize(table.m_rowCount);
    }
    sqlite3_close(db);
}

void BM_BuildPage(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Label(state, shape);
    sqlite3* db = MakeDatabase(shape.rows, shape.columns);
    ResultTable table;
    RunQuery(db, "SELECT * FROM t", table);
    for (auto _ : state) benchmark::DoNotOptimize(BuildTablePage(table));
    sqlite3_close(db);
}

void BM_SetPageWithLayout(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Label(state, shape);
    SetPageInPane(state, PageOf(shape));
}

// The largest page the result pane is given: 1000 rows of 32 cells of 100
// characters, of which the page holds as many rows as its text budget lets
// through, and of 32 cells of 9000 characters, each cut on the page.
void BM_SetPageAtTheTextBudget(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    state.SetLabel("1000x32 of " + std::to_string(width));
    std::string sql =
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<1000) SELECT ";
    for (int i = 0; i < 32; ++i)
        sql += (i ? ", printf('%0" : "printf('%0") + std::to_string(width) + "d', n)";
    sql += " FROM c";
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    ResultTable table;
    const std::string page = RunQuery(db, sql, table).page;
    sqlite3_close(db);
    SetPageInPane(state, page);
}

void BM_WholeCommand(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Label(state, shape);
    sqlite3* db = MakeDatabase(shape.rows, shape.columns);
    ResultTable table;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
    auto* pane = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(290, 220));
    frame->Show();
    for (auto _ : state) {
        const QueryOutcome outcome = RunQuery(db, "SELECT * FROM t", table);
        pane->SetPage(wxString::FromUTF8(outcome.page.data(), outcome.page.size()));
    }
    frame->Destroy();
    sqlite3_close(db);
}

// The run of texts that are more than one result: five results of 200 rows
// (each its own table, the limit over all), and a failing statement whose
// page lists the columns of its table (the schema read for the hint).
void BM_RunQueryOfAText(benchmark::State& state) {
    const char* texts[] = {
        "SELECT * FROM t LIMIT 200; SELECT * FROM t LIMIT 200; SELECT * FROM t LIMIT 200; "
        "SELECT * FROM t LIMIT 200; SELECT * FROM t LIMIT 200",
        "UPDATE t SET c1 = c1 WHERE id < 0; SELECT nmae FROM t; SELECT 1",
    };
    const char* text = texts[state.range(0)];
    state.SetLabel(state.range(0) == 0 ? "5 results of 200x7" : "a failure with a hint");
    sqlite3* db = MakeDatabase(1000, 7);
    ResultTable table;
    for (auto _ : state) benchmark::DoNotOptimize(RunQuery(db, text, table).page);
    sqlite3_close(db);
}

// ---------------------------------------------------------------------------
// The real main window
// ---------------------------------------------------------------------------

// Records when a window has finished a paint: pushed in front of the
// window's own handlers, it passes the event on and notes the time after,
// then ends the event loop that waits for it, if any.
class PaintClock : public wxEvtHandler {
  public:
    bool ProcessEvent(wxEvent& event) override {
        const bool processed = wxEvtHandler::ProcessEvent(event);
        if (event.GetEventType() == wxEVT_PAINT && m_armed && !m_painted) {
            m_painted = true;
            m_when = std::chrono::steady_clock::now();
            if (m_waiting) m_waiting->Exit();
        }
        return processed;
    }
    // Only paints after the command count: an earlier one shows the old page.
    bool m_armed = false;
    bool m_painted = false;
    std::chrono::steady_clock::time_point m_when;
    wxEventLoopBase* m_waiting = nullptr;
};

// Records when a command reaches the window, and arms the pane's clock.
class CommandClock : public wxEvtHandler {
  public:
    explicit CommandClock(PaintClock& pane) : m_pane(pane) {}
    bool ProcessEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU) {
            m_when = std::chrono::steady_clock::now();
            m_pane.m_armed = true;
        }
        return wxEvtHandler::ProcessEvent(event);
    }
    std::chrono::steady_clock::time_point m_when;

  private:
    PaintClock& m_pane;
};

// The main window on a 25k galaxy (made by orbitra-gen) that also holds the
// table t of 1000 rows of 7 columns.
class Window {
  public:
    Window() {
        const std::string file = std::string(ORBITRA_RUN_DIR) + "/query_bench.db";
        std::remove(file.c_str());
        const std::string command = std::string(ORBITRA_BIN_DIR "/orbitra-gen 1 ") + file;
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "failed: %s\n", command.c_str());
        sqlite3_open(file.c_str(), &m_db);
        sqlite3* table = MakeDatabase(1000, 7);
        sqlite3_backup* copy = sqlite3_backup_init(m_db, "temp", table, "main");
        sqlite3_backup_step(copy, -1);
        sqlite3_backup_finish(copy);
        sqlite3_close(table);
        m_frame = window_bench::OpenMainWindow(m_db);
        // The result pane is on the "SQL Query" page, where the learner runs.
        wxDynamicCast(m_frame->FindWindow(ID_NOTEBOOK), wxNotebook)->SetSelection(1);
        wxDynamicCast(m_frame->FindWindow(ID_RESULT_PANE), wxHtmlWindow)
            ->PushEventHandler(&m_paneClock);
        m_frame->PushEventHandler(&m_commandClock);
        WaitForTheView();
    }
    ~Window() {
        m_frame->PopEventHandler();
        wxDynamicCast(m_frame->FindWindow(ID_RESULT_PANE), wxHtmlWindow)->PopEventHandler();
        m_frame->Destroy();
        wxEventLoopBase::GetActive()->ProcessIdle();
        sqlite3_close(m_db);
    }

    // Until the view has loaded its scene and drawn it.
    void WaitForTheView() {
        GfxPanel* view = wxDynamicCast(m_frame->FindWindow(ID_GFX_PANEL), GfxPanel);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((!view->Scene().m_starVertices || view->GetStarCount() == 0) &&
               std::chrono::steady_clock::now() < until)
            Dispatch();
        for (int i = 0; i < 4; ++i) Dispatch();
    }

    // Milliseconds from the run command to the result pane's paint, the
    // command given and the paint awaited in the toolkit's own event loop,
    // which orders the pane's paint and the view's as the program runs them.
    double RunToPanePainted(const wxString& sql) {
        dynamic_cast<QueryEditor*>(m_frame->FindWindow(ID_QUERY_EDITOR))->SetValue(sql);
        m_paneClock.m_painted = false;
        m_paneClock.m_armed = false;
        wxEventLoop waiting;
        m_paneClock.m_waiting = &waiting;
        // A pane that is never painted would hang the benchmark.
        wxTimer timeout;
        timeout.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { waiting.Exit(); });
        timeout.StartOnce(10000);
        auto* command = new wxCommandEvent(wxEVT_MENU, ID_RUN_QUERY_MENU);
        command->SetEventObject(m_frame);
        wxQueueEvent(m_frame->GetEventHandler(), command);
        waiting.Run();
        m_paneClock.m_waiting = nullptr;
        if (!m_paneClock.m_painted) std::fprintf(stderr, "the result pane was not painted\n");
        return std::chrono::duration<double, std::milli>(m_paneClock.m_when - m_commandClock.m_when)
            .count();
    }

    // Milliseconds our own code takes in the command, where it runs: the
    // query on the window's galaxy, its rows collected and its page built.
    double RunOnly(const std::string& sql) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RunQuery(m_db, sql, m_table).page);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }

    // Milliseconds from SetPage of `page` on the window's own result pane to
    // the end of its paint: the toolkit's floor for that pane, where it sits.
    double SetPageAndPaint(const wxString& page) {
        m_paneClock.m_painted = false;
        m_paneClock.m_armed = true;
        const auto start = std::chrono::steady_clock::now();
        wxDynamicCast(m_frame->FindWindow(ID_RESULT_PANE), wxHtmlWindow)->SetPage(page);
        wxDynamicCast(m_frame->FindWindow(ID_RESULT_PANE), wxHtmlWindow)->Update();
        while (!m_paneClock.m_painted) Dispatch();
        m_paneClock.m_armed = false;
        return std::chrono::duration<double, std::milli>(m_paneClock.m_when - start).count();
    }

  private:
    static void Dispatch() {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop->Pending()) {
            loop->Dispatch();
        } else {
            loop->ProcessIdle();
        }
    }

    sqlite3* m_db = nullptr;
    Orbitra* m_frame = nullptr;
    // What RunOnly's runs collect, as the window's own table would.
    ResultTable m_table;
    PaintClock m_paneClock;
    CommandClock m_commandClock{m_paneClock};
};

// Made at the first benchmark that needs it; destroyed before the toolkit.
std::unique_ptr<Window>& WindowSlot() {
    static std::unique_ptr<Window> window;
    return window;
}

Window& TheWindow() {
    if (!WindowSlot()) WindowSlot().reset(new Window);
    return *WindowSlot();
}

// Times `measure` (milliseconds) in each iteration, the view drawing a frame
// between iterations as it does between runs.
template <typename Measure>
void BetweenViewFrames(benchmark::State& state, Window& window, Measure measure) {
    for (auto _ : state) {
        state.SetIterationTime(measure() / 1000.0);
        window.WaitForTheView();
    }
}

// The learner's run command in the real window until its result is on the
// screen: execution, page, layout and paint, and whatever the window does
// before it paints the pane (the view's reload of 25k stars, unless the pane
// comes first). The view's reload after each run is let happen untimed.
void BM_RunToPanePainted(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Label(state, shape);
    Window& window = TheWindow();
    const wxString sql = wxString::Format("SELECT * FROM temp.t LIMIT %d", shape.rows);
    BetweenViewFrames(state, window, [&] { return window.RunToPanePainted(sql); });
}

// The toolkit's floor in the real window: the same page set on its result
// pane and painted there, without the command around it.
void BM_SetPageAndPaintInWindow(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Label(state, shape);
    Window& window = TheWindow();
    const std::string page = PageOf(shape);
    const wxString text = wxString::FromUTF8(page.data(), page.size());
    // Measured as the command meets it, not in a quiet window.
    BetweenViewFrames(state, window, [&] { return window.SetPageAndPaint(text); });
}

// Our own share of the command as the window has it: the query on the real
// galaxy's connection, the rows collected and the page built, the view
// drawing between iterations as between runs.
void BM_RunQueryInWindow(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Label(state, shape);
    Window& window = TheWindow();
    const std::string sql = "SELECT * FROM temp.t LIMIT " + std::to_string(shape.rows);
    BetweenViewFrames(state, window, [&] { return window.RunOnly(sql); });
}

// The toolkit's floor for the same pages: SetPage with layout, then the paint
// of the pane at the main window's size.
void BM_SetPageAndPaint(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Label(state, shape);
    const std::string page = PageOf(shape);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
    auto* pane = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(290, 220));
    PaintClock clock;
    clock.m_armed = true;
    pane->PushEventHandler(&clock);
    frame->Show();
    const wxString text = wxString::FromUTF8(page.data(), page.size());
    for (auto _ : state) {
        clock.m_painted = false;
        const auto start = std::chrono::steady_clock::now();
        pane->SetPage(text);
        pane->Update();
        while (!clock.m_painted) {
            wxEventLoopBase* loop = wxEventLoopBase::GetActive();
            if (loop->Pending()) loop->Dispatch();
        }
        state.SetIterationTime(std::chrono::duration<double>(clock.m_when - start).count());
    }
    pane->PopEventHandler();
    frame->Destroy();
}

void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgName("shape")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}
// One row, and 1000 rows, of 7 columns.
void ScreenShapes(benchmark::internal::Benchmark* b) {
    b->ArgName("shape")->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ExecuteAndCollect)->Apply(Shapes)->Apply(ScreenShapes);
BENCHMARK(BM_BuildPage)->Apply(Shapes)->Apply(ScreenShapes);
BENCHMARK(BM_SetPageWithLayout)->Apply(Shapes)->Apply(ScreenShapes);
BENCHMARK(BM_WholeCommand)->Apply(Shapes);
BENCHMARK(BM_RunQueryOfAText)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPageAtTheTextBudget)
    ->ArgName("width")
    ->Arg(100)
    ->Arg(9000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPageAndPaint)->Apply(ScreenShapes)->UseManualTime();
BENCHMARK(BM_SetPageAndPaintInWindow)->Apply(ScreenShapes)->UseManualTime()->Iterations(12);
BENCHMARK(BM_RunQueryInWindow)->Apply(ScreenShapes)->UseManualTime()->Iterations(12);
// Each iteration also waits for the view's reload: a fixed count keeps the
// run short.
BENCHMARK(BM_RunToPanePainted)->Apply(ScreenShapes)->UseManualTime()->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
    window_bench::Toolkit toolkit(argc, argv);
    if (!toolkit.Started()) return 1;
    return window_bench::RunBenchmarksInLoop(argc, argv, [] { WindowSlot().reset(); });
}
