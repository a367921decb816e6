// One run of the query command, split into its parts: execution with row
// collection, page building, and the HTML window's SetPage with layout.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/init.h>

#include <string>

#include "query/query_runner.h"
#include "query/result_page.h"
#include "query/result_table.h"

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
constexpr Shape kShapes[] = {{5000, 7}, {1000, 32}};

void BM_ExecuteAndCollect(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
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
    sqlite3* db = MakeDatabase(shape.rows, shape.columns);
    ResultTable table;
    RunQuery(db, "SELECT * FROM t", table);
    for (auto _ : state) benchmark::DoNotOptimize(BuildTablePage(table));
    sqlite3_close(db);
}

void BM_SetPageWithLayout(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    sqlite3* db = MakeDatabase(shape.rows, shape.columns);
    ResultTable table;
    const std::string page = RunQuery(db, "SELECT * FROM t", table).page;
    sqlite3_close(db);
    // The result pane as the main window has it, at its usual size.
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

void BM_WholeCommand(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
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

void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgName("rows5000x7_or_1000x32")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ExecuteAndCollect)->Apply(Shapes);
BENCHMARK(BM_BuildPage)->Apply(Shapes);
BENCHMARK(BM_SetPageWithLayout)->Apply(Shapes);
BENCHMARK(BM_WholeCommand)->Apply(Shapes);

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
