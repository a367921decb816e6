#include <clocale>

#include "app/command_line.h"
#include "app/orbitra_app.h"

wxIMPLEMENT_APP_NO_MAIN(OrbitraApp);

// The command line is read before the application object exists: that opens
// the galaxy, and the toolkit's start needs a display.
int main(int argc, char** argv) {
    // File names on the command line are in the desktop's encoding.
    std::setlocale(LC_ALL, "");
    const StartRequest request = ReadCommandLine(argc, argv);
    if (request.endNow) return request.status;
    wxApp::SetInstance(new OrbitraApp(request.queryFile));
    return wxEntry(argc, argv);
}
