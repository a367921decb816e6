// What the schema costs the learner at 10, 500 and 2000 tables, in the real
// main window: F5 on `SELECT 1` with the Schema page shown beside the same F5
// with the SQL Query page shown (the command, from the menu event until it
// returns), and the completion popup (Ctrl+Space) after a run that changed
// rows, after one that changed the schema, and with nothing run in between
// (the names cached).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/main_window_bench.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace {

constexpr int kQueryPage = 1;
constexpr int kSchemaPage = 3;

// A database in memory of `tables` tables of five columns and 20 rows each.
sqlite3* SchemaOf(int tables) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string sql = "BEGIN;";
    for (int i = 0; i < tables; ++i) {
        const std::string name = "t" + std::to_string(i);
        sql += "CREATE TABLE " + name +
               "(id INTEGER PRIMARY KEY, a TEXT, b REAL, c INTEGER, d BLOB);"
               "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 20) "
               "INSERT INTO " +
               name + "(a, b, c) SELECT 'x' || k, k * 0.5, k FROM n;";
    }
    sql += "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return db;
}

class Window {
  public:
    explicit Window(int tables) : m_db(SchemaOf(tables)) {
        m_frame = window_bench::OpenMainWindow(m_db);
        window_bench::RunEventLoop(1500);
        Book()->SetSelection(kQueryPage);
        window_bench::RunEventLoop(200);
    }
    ~Window() {
        m_frame->Destroy();
        wxEventLoopBase::GetActive()->ProcessIdle();
        sqlite3_close(m_db);
    }
    wxNotebook* Book() { return wxDynamicCast(m_frame->FindWindow(ID_NOTEBOOK), wxNotebook); }
    QueryEditor* Editor() {
        return dynamic_cast<QueryEditor*>(m_frame->FindWindow(ID_QUERY_EDITOR));
    }

    // Milliseconds of the run command on `sql`, which a quick run ends in.
    double Run(const char* sql) {
        Editor()->SetValue(sql);
        wxCommandEvent event(wxEVT_MENU, ID_RUN_QUERY_MENU);
        event.SetEventObject(m_frame);
        const auto start = std::chrono::steady_clock::now();
        m_frame->ProcessWindowEvent(event);
        const auto end = std::chrono::steady_clock::now();
        while (m_frame->RunInProgress()) window_bench::RunEventLoop(5);
        return std::chrono::duration<double, std::milli>(end - start).count();
    }

    // Milliseconds of Ctrl+Space at the end of "SELECT * FROM t1 WHERE ".
    double Complete() {
        QueryEditor* editor = Editor();
        editor->SetValue("SELECT * FROM t1 WHERE t");
        editor->DocumentEnd();
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_SPACE;
        key.SetControlDown(true);
        key.SetEventObject(editor);
        const auto start = std::chrono::steady_clock::now();
        editor->GetEventHandler()->ProcessEvent(key);
        const auto end = std::chrono::steady_clock::now();
        if (editor->AutoCompActive()) editor->AutoCompCancel();
        return std::chrono::duration<double, std::milli>(end - start).count();
    }

  private:
    sqlite3* m_db;
    Orbitra* m_frame;
};

std::unique_ptr<Window>& Slot() {
    static std::unique_ptr<Window> window;
    return window;
}

// One window at a time, on a schema of `tables` tables.
Window& Shown(int tables) {
    static int shownTables = -1;
    if (shownTables != tables || !Slot()) {
        Slot().reset();
        Slot() = std::make_unique<Window>(tables);
        shownTables = tables;
    }
    return *Slot();
}

void BM_Select1(benchmark::State& state) {
    Window& window = Shown(static_cast<int>(state.range(0)));
    const int page = state.range(1) ? kSchemaPage : kQueryPage;
    window.Book()->SetSelection(page);
    window_bench::RunEventLoop(100);
    window.Run("SELECT 1");
    for (auto _ : state) state.SetIterationTime(window.Run("SELECT 1") / 1000.0);
    window.Book()->SetSelection(kQueryPage);
    window_bench::RunEventLoop(50);
}

// After: 0 nothing run (the names cached), 1 a run that changed rows, 2 a
// run that changed the schema, each followed by the window's next idle
// moment (a learner's key comes later than that); 3 a run that changed the
// schema, with the key at once.
void BM_Completion(benchmark::State& state) {
    Window& window = Shown(static_cast<int>(state.range(0)));
    const int after = static_cast<int>(state.range(1));
    window.Complete();
    for (auto _ : state) {
        if (after == 1) window.Run("UPDATE t1 SET c = c + 1");
        if (after >= 2) window.Run("CREATE TABLE IF NOT EXISTS extra(x); DROP TABLE extra");
        if (after == 1 || after == 2) wxEventLoopBase::GetActive()->ProcessIdle();
        state.SetIterationTime(window.Complete() / 1000.0);
    }
}

void Shapes(benchmark::internal::Benchmark* b, int last) {
    for (int tables : {10, 500, 2000})
        for (int second = 0; second <= last; ++second) b->Args({tables, second});
}

BENCHMARK(BM_Select1)
    ->ArgNames({"tables", "schema_shown"})
    ->Apply([](benchmark::internal::Benchmark* b) { Shapes(b, 1); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_Completion)
    ->ArgNames({"tables", "after"})
    ->Apply([](benchmark::internal::Benchmark* b) { Shapes(b, 3); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    window_bench::Toolkit toolkit(argc, argv);
    if (!toolkit.Started()) return 1;
    return window_bench::RunBenchmarksInLoop(argc, argv, [] { Slot().reset(); });
}
