#include "tests/harness/gui_harness.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sqlite3.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/orbitra_app.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace fs = std::filesystem;

namespace {

std::string& WorkDirSlot() {
    static std::string dir;
    return dir;
}

// Recorders alive now; a modal dialog shown while there is none is a fault.
int& LiveRecorders() {
    static int count = 0;
    return count;
}

// Answers every modal dialog that no recorder expects: a dialog that nobody
// closes would block the test until its timeout, so it fails the running test
// at once and is cancelled instead of shown.
class UnexpectedDialogGuard : public wxModalDialogHook {
  protected:
    int Enter(wxDialog* dialog) override {
        if (LiveRecorders() > 0) return wxID_NONE;
        wxString text;
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) text = box->GetMessage();
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().utf8_string()
                      << "\": " << text.utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The real application, with the test run started from its first idle event.
void RemoveWorkDir();

class TestApp : public OrbitraApp {
  public:
    bool OnInit() override {
        // Toolkit asserts become test failures instead of dialogs.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                              const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str().data(), line)
                << "wx assert in " << func << ": " << cond << " " << msg;
        });
        // Log messages go to the test's output, never into a modal box.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        m_dialogGuard.Register();
        OrbitraApp::OnInit();
        Bind(wxEVT_IDLE, &TestApp::OnFirstIdle, this);
        return true;
    }

    int OnExit() override {
        m_dialogGuard.Unregister();
        return OrbitraApp::OnExit();
    }

    int m_result = 1;

  protected:
    // A test that closed the window on a run no stop ends: the program ends
    // as the application ends it then, at once, with the tests' verdict.
    void EndLeavingRun() override {
        RemoveWorkDir();
        std::fflush(nullptr);
        std::_Exit(::testing::UnitTest::GetInstance()->Failed() ? 1 : 0);
    }

  private:
    void OnFirstIdle(wxIdleEvent&) {
        Unbind(wxEVT_IDLE, &TestApp::OnFirstIdle, this);
        // The tests start on a window that is on the screen and laid out.
        const bool ready = gui::PumpUntil([] {
            const Orbitra* frame = gui::MainWindow();
            const wxWindow* editor = frame ? frame->FindWindow(ID_QUERY_EDITOR) : nullptr;
            return editor && frame->IsShownOnScreen() && editor->GetSize().y > 0;
        });
        if (!ready || !gui::Repainted(gui::MainWindow()))
            std::fprintf(stderr, "the main window was not shown and painted in time\n");
        m_result = RUN_ALL_TESTS();
        // The editor puts every selection into the display's PRIMARY
        // selection, whose data the toolkit's clipboard keeps until another
        // program takes it over: given back here, so that the leak check at
        // the end sees none.
        wxTheClipboard->UsePrimarySelection(true);
        wxTheClipboard->Clear();
        wxTheClipboard->UsePrimarySelection(false);
        for (wxWindow* top : wxTopLevelWindows) top->Destroy();
        ExitMainLoop();
    }

    UnexpectedDialogGuard m_dialogGuard;
};

// The working directory goes under $TMPDIR (else /tmp) and is removed when
// the test program ends, galaxy and screenshots included.
fs::path TempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
}

void PrepareWorkDir() {
    std::string pattern = (TempRoot() / "orbitra-gui-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    WorkDirSlot() = pattern;
    for (const char* name : {"orbitra.dat", "orbitra.ico"}) {
        const fs::path source = fs::path(ORBITRA_RUN_DIR) / name;
        if (fs::exists(source)) fs::copy_file(source, fs::path(pattern) / name);
    }
    fs::current_path(pattern);
}

void RemoveWorkDir() {
    std::error_code ignored;
    fs::current_path(TempRoot(), ignored);
    fs::remove_all(WorkDirSlot(), ignored);
}

}  // namespace

// The test programs have no program entry point of their own: the one
// application accessor, over the test application derived from the real one.
OrbitraApp& wxGetApp() { return *static_cast<OrbitraApp*>(wxApp::GetInstance()); }

namespace gui {

Orbitra* MainWindow() { return dynamic_cast<Orbitra*>(wxTheApp->GetTopWindow()); }

const wxWindow& MainFrame() {
    const Orbitra* frame = MainWindow();
    if (!frame) throw std::runtime_error("no main window");
    return *frame;
}

void NoSuchControl(const wxWindow* window, int id, const char* type) {
    ADD_FAILURE() << "no control " << id << " of class " << type << " in window \""
                  << window->GetName().utf8_string() << "\"";
    throw std::runtime_error("missing control");
}

wxStaticBitmap* FacePicture(const wxWindow& window) {
    const auto* page = Find<wxWindow>(window, ID_GURU_PAGE);
    for (wxWindow* child : page->GetChildren())
        if (auto* picture = dynamic_cast<wxStaticBitmap*>(child)) return picture;
    NoSuchControl(page, wxID_STATIC, "wxStaticBitmap");
}

void Pump(int milliseconds) {
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    do {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}

namespace {

// A run that the command started and that outlasted the command itself goes
// on with the window live: it is waited for, so that the test reads its
// page. A command given during a run waits for nothing.
template <typename Command>
void WaitForTheRunItStarts(Command command) {
    Orbitra* frame = MainWindow();
    const bool runBefore = frame->RunInProgress();
    command();
    if (!runBefore) PumpUntil([&] { return !frame->RunInProgress(); }, 120000);
}

}  // namespace

void StartMenu(int id) {
    Orbitra* frame = MainWindow();
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

void SendMenu(int id) {
    WaitForTheRunItStarts([id] { StartMenu(id); });
}

void PressButton(int id) {
    WaitForTheRunItStarts([id] {
        wxWindow* button = MainWindow()->FindWindow(id);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    });
}

bool PointAndFocus(wxWindow* window) {
    const wxPoint target = window->GetScreenRect().GetPosition() + wxPoint(10, 10);
    wxUIActionSimulator sim;
    sim.MouseMove(target);
    window->SetFocus();
    return PumpUntil(
        [&] { return wxGetMousePosition() == target && wxWindow::FindFocus() == window; });
}

const std::string& WorkDir() { return WorkDirSlot(); }

std::string ValueOf(const char* sql, const char* none) {
    std::string value = none;
    sqlite3_exec(
        wxGetApp().Connection(), sql,
        [](void* out, int, char** row, char**) {
            *static_cast<std::string*>(out) = row[0] ? row[0] : "NULL";
            return 0;
        },
        &value, nullptr);
    return value;
}

sqlite3* OpenNewDatabase(const std::string& name, const std::string& sql) {
    wxGetApp().ReplaceConnection(nullptr);
    const std::string file = WorkDir() + "/" + name;
    std::remove(file.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    wxGetApp().ReplaceConnection(db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << "cannot make " << file << ": " << (error ? error : "") << "\n" << sql;
    sqlite3_free(error);
    return db;
}

DestroyWatch::DestroyWatch(wxWindow* window) : m_window(window) {
    m_window->Bind(wxEVT_DESTROY, &DestroyWatch::OnDestroy, this);
}

DestroyWatch::~DestroyWatch() {
    if (!m_gone) m_window->Unbind(wxEVT_DESTROY, &DestroyWatch::OnDestroy, this);
}

void DestroyWatch::OnDestroy(wxWindowDestroyEvent& event) {
    // Its children's destroy events pass here too.
    if (event.GetEventObject() == m_window) m_gone = true;
    event.Skip();
}

wxImage WindowShot(wxWindow* window) { return ScreenArea(window->GetScreenRect()); }

bool Repainted(wxWindow* window, int timeoutMs) {
    bool painted = false;
    const auto seen = [&](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    };
    window->Bind(wxEVT_PAINT, seen);
    window->Refresh();
    window->Update();
    const bool done = PumpUntil([&] { return painted; }, timeoutMs);
    window->Unbind(wxEVT_PAINT, seen);
    // This handler runs before the window's own: one more round of events
    // lets the paint finish and go out to the X server.
    wxTheApp->Yield(true);
    return done;
}

bool Drawn(wxWindow* control, int timeoutMs) {
    GtkWidget* widget = control->GetHandle();
    bool drawn = false;
    const auto seen = +[](GtkWidget*, cairo_t*, gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return FALSE;
    };
    // After the widget's own handler: it has drawn when this one runs.
    const gulong id = g_signal_connect_after(widget, "draw", G_CALLBACK(seen), &drawn);
    gtk_widget_queue_draw(widget);
    const bool done = PumpUntil([&] { return drawn; }, timeoutMs);
    g_signal_handler_disconnect(widget, id);
    // The frame goes out to the X server when the draw cycle ends.
    wxTheApp->Yield(true);
    return done;
}

std::string SaveShot(const wxImage& image, const std::string& name) {
    const fs::path dir = fs::path(ORBITRA_BIN_DIR).parent_path() / "test-shots";
    fs::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

ModalRecorder::ModalRecorder(Answer answer) : m_answer(std::move(answer)) {
    ++LiveRecorders();
    Register();
}

ModalRecorder::~ModalRecorder() {
    Unregister();
    --LiveRecorders();
}

int ModalRecorder::Enter(wxDialog* dialog) {
    Seen seen;
    seen.title = dialog->GetTitle();
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) seen.message = box->GetMessage();
    // A file dialog's title is its message.
    if (auto* files = dynamic_cast<wxFileDialogBase*>(dialog)) seen.title = files->GetMessage();
    m_seen.push_back(seen);
    return m_answer ? m_answer(dialog) : wxID_OK;
}

}  // namespace gui

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GLib's pool thread (fontconfig's start-up read, among others) ends by
    // itself 15 s after its last task, which may fall on the leak check at
    // exit under the sanitizer: idle pool threads are kept instead, so that
    // no thread is ending while the check suspends them all.
    g_thread_pool_set_max_idle_time(0);
    PrepareWorkDir();
    wxApp::SetInitializerFunction([]() -> wxAppConsole* { return new TestApp; });
    wxEntry(argc, argv);
    RemoveWorkDir();
    // wxEntry deletes the application; its result was kept by the test run.
    return ::testing::UnitTest::GetInstance()->Failed() ? 1 : 0;
}
