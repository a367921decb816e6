// The program as it ships, but for one thing: the moment its first galaxy
// frame has been swapped is printed to stderr on CLOCK_MONOTONIC
// ("first-galaxy-frame SECONDS"), and the process ends there without tearing
// anything down. start_to_galaxy.py times the start with this build, so the
// shipped program carries no hook of the benchmark's.
#include <wx/window.h>

#include "app/orbitra_app.h"
#include "first_frame_report.h"

namespace {

class FirstFrameApp : public OrbitraApp {
  public:
    // Every handler runs through here; the galaxy's paint handler has
    // swapped the frame when it returns.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                          wxEvent& event) const override {
        OrbitraApp::CallEventHandler(handler, functor, event);
        if (event.GetEventType() != wxEVT_PAINT) return;
        // The galaxy's canvas is the one window of that name.
        const auto* window = dynamic_cast<const wxWindow*>(handler);
        if (window && window->GetName() == "GLCanvas" && window->GetClientSize().x > 0 &&
            window->GetClientSize().y > 0) {
            ReportFirstGalaxyFrame();
        }
    }
};

wxAppConsole* CreateFirstFrameApp() {
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "orbitra-first-frame");
    return new FirstFrameApp;
}

}  // namespace

// What wxIMPLEMENT_APP gives the shipped program, for the application class
// the rest of the program knows.
OrbitraApp& wxGetApp() { return *static_cast<OrbitraApp*>(wxApp::GetInstance()); }
wxAppInitializer firstFrameAppInitializer(CreateFirstFrameApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
