// Test harness for the program's real window: starts the toolkit once, builds
// the main window in a fresh working directory and runs the tests from the
// first idle event.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

class Orbitra;
class wxStaticBitmap;
struct sqlite3;

namespace gui {

// The main window built at start-up, and the same as a plain window.
Orbitra* MainWindow();
const wxWindow& MainFrame();

// Fails the running test, and ends it, for the control `id` that `window`
// does not hold (or holds as another class).
[[noreturn]] void NoSuchControl(const wxWindow* window, int id, const char* type);

// The control `id` (its fixed id from ui/ids.h) inside `window`, as a `T`;
// a control missing or of another class fails the test.
template <class T>
T* Find(const wxWindow& window, int id) {
    T* found = dynamic_cast<T*>(window.FindWindow(id));
    if (!found) NoSuchControl(&window, id, typeid(T).name());
    return found;
}
// The same in the main window.
template <class T>
T* Find(int id) {
    return Find<T>(MainFrame(), id);
}

// The guide's face on the "Guru" page of `window`, which has no id of its own:
// the page's one picture.
wxStaticBitmap* FacePicture(const wxWindow& window);

// Processes pending events for about `milliseconds`.
void Pump(int milliseconds);

// Processes events until `done` returns true or `timeoutMs` passes; returns
// whether it became true.
template <typename Predicate>
bool PumpUntil(Predicate done, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (done()) return true;
        Pump(20);
    }
    return done();
}

// Does `input` (real pointer or key events, which go through the X server)
// and processes events until `window` has handled an event of `type`;
// whether it did within `timeoutMs`.
template <typename Event, typename Input>
bool Handled(wxWindow* window, const wxEventTypeTag<Event>& type, Input input,
             int timeoutMs = 5000) {
    bool seen = false;
    const auto see = [&](Event& event) {
        seen = true;
        event.Skip();
    };
    window->Bind(type, see);
    input();
    // The handler bound here runs before the window's own: done() is asked
    // only once the event is processed.
    const bool done = PumpUntil([&] { return seen; }, timeoutMs);
    window->Unbind(type, see);
    return done;
}

// The main window's menu command `id`, as choosing the item sends it; a run
// of the learner's SQL that it starts is waited for.
void SendMenu(int id);
// The same without waiting for the run it starts.
void StartMenu(int id);
// The click of the main window's button `id`, as the button reports it; a
// run that it starts is waited for.
void PressButton(int id);

// Puts the pointer (by a real move) and the keyboard focus on `window`;
// whether both got there.
bool PointAndFocus(wxWindow* window);

// The test's working directory (holds orbitra.db, orbitra.dat, orbitra.ico).
const std::string& WorkDir();

// Replaces the application's connection with one to the new database file
// `name` in the working directory, made by `sql`; the connection, or null
// (a test failure) when it cannot be made.
sqlite3* OpenNewDatabase(const std::string& name, const std::string& sql);

// The first value of the first row `sql` gives on the application's
// connection ("NULL" for a null), or `none` when it gives no row.
std::string ValueOf(const char* sql, const char* none = "(none)");

// Tells whether `window` is gone, by its own destroy event.
class DestroyWatch {
  public:
    explicit DestroyWatch(wxWindow* window);
    ~DestroyWatch();
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;
    bool Gone() const { return m_gone; }

  private:
    void OnDestroy(wxWindowDestroyEvent& event);
    wxWindow* m_window;
    bool m_gone = false;
};

// Returns once all input sent so far (by this process, or by a program that
// has ended) has reached the X server, come back as events and been handled,
// with what the handlers posted: for input that is to change nothing.
void InputSettled();

// Asks `window` to repaint and processes events until its paint handler has
// run; whether it did within `timeoutMs`.
bool Repainted(wxWindow* window, int timeoutMs = 2000);

// The same for a native control of the toolkit (a gauge), which gets no
// paint event: whether its own widget drew again within `timeoutMs`.
bool Drawn(wxWindow* control, int timeoutMs = 2000);

// Everything on the screen now, read back from the X server by the test's
// own process.
wxImage ScreenShot();
// The part of the screen inside `area` (screen coordinates; an empty area is
// the whole screen).
wxImage ScreenArea(const wxRect& area);
// The part of the screen covered by `window`.
wxImage WindowShot(wxWindow* window);
// Saves `image` as a PNG under the test output directory; returns the path.
std::string SaveShot(const wxImage& image, const std::string& name);

// While alive, every modal dialog (message boxes, file dialogs) is recorded
// and answered without being shown: `answer` may fill in the dialog (for
// instance a wxFileDialog's directory and file name) and returns the result
// that ShowModal() gives back.
class ModalRecorder : public wxModalDialogHook {
  public:
    struct Seen {
        wxString title;
        wxString message;  // the text of a wxMessageDialog, else empty
    };
    using Answer = std::function<int(wxDialog*)>;

    explicit ModalRecorder(Answer answer = nullptr);
    ~ModalRecorder() override;

    std::vector<Seen> m_seen;

  protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

  private:
    Answer m_answer;
};

}  // namespace gui
