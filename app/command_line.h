// The program's command line, read before the toolkit starts: --help and
// --version answer on standard output with no display and no file touched.
#pragma once

#include <wx/string.h>

struct StartRequest {
    // --help, --version or a wrong command line: end with `status` at once.
    bool endNow = false;
    int status = 0;
    // The query file to start with; empty when none was named.
    wxString queryFile;
};

// Reads argv as wxCmdLineParser does. The usage goes to standard output for
// --help and to standard error, after the parser's complaint, with status 2
// for a wrong command line.
StartRequest ReadCommandLine(int argc, char** argv);
