// Where the learner's files are. A build's program (`make run`) keeps them all
// in its working directory. An installed one reads its guide archive and icon
// from the installation and keeps, by the XDG Base Directory rules:
//
// 1. the galaxy and the query files in the working directory, which the
//    launcher makes $XDG_DATA_HOME/orbitra;
// 2. orbitra.ini in $XDG_CONFIG_HOME/orbitra (else ~/.config/orbitra);
// 3. orbitra-history.txt in $XDG_STATE_HOME/orbitra (else ~/.local/state/orbitra).
//
// A variable that is unset, empty or not an absolute path is ignored, as the
// rules say; a folder that cannot be made or written gives way to the next
// (the default, then the working directory), and `problem` then says which
// could not be used. An older Orbitra kept the place and the history in the
// working directory: they are moved to their new places once, and never over
// a file already there.
#pragma once

#include <functional>
#include <string>

struct LearnerFiles {
    std::string place = "orbitra.ini";
    std::string history = "orbitra-history.txt";
    std::string archive = "orbitra.dat";
    std::string icon = "orbitra.ico";
    // Read from an installation (else from a build's working directory).
    bool installed = false;
    // One message for the learner when a folder could not be used; empty when all went well.
    std::string problem;
};

// The installation's data folder for the program at `executable`:
// PREFIX/share/orbitra for PREFIX/libexec/orbitra/orbitra when it holds the
// guide archive; empty for any other place (a build's program).
std::string InstalledShareDir(const std::string& executable);

// A variable's value, or null when unset.
using Environment = std::function<const char*(const char* name)>;

// The files of a learner working in the absolute folder `workDir`, for an
// installation whose data folder is `shareDir` (empty: all in `workDir`, by
// name, as today). Makes the folders it picks and moves the old files.
LearnerFiles PlaceLearnerFiles(const Environment& environment, const std::string& workDir,
                               const std::string& shareDir);
