#include "workbench/learner_files.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "query/translated.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kArchiveName = "orbitra.dat";

// The folders to try for a kind of file, best first: the variable's, the
// default under HOME; either may be missing.
std::vector<fs::path> Candidates(const Environment& environment, const char* variable,
                                 const char* underHome) {
    std::vector<fs::path> found;
    const char* value = environment(variable);
    if (value && fs::path(value).is_absolute()) found.push_back(fs::path(value) / "orbitra");
    const char* home = environment("HOME");
    if (home && fs::path(home).is_absolute())
        found.push_back(fs::path(home) / underHome / "orbitra");
    return found;
}

// Made when missing (only the learner may enter: the rules ask for 0700) and
// writable.
bool Usable(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error) return false;
        fs::permissions(folder, fs::perms::owner_all, error);
    }
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

// The first usable candidate, else the working directory, with what could
// not be used added to `problem`.
fs::path Pick(const std::vector<fs::path>& candidates, const fs::path& workDir,
              const char* keptLine, std::string& problem) {
    for (const fs::path& folder : candidates)
        if (Usable(folder)) return folder;
    std::string why;
    if (candidates.empty()) {
        why = Tr("neither its XDG variable nor HOME names an absolute folder.");
    } else if (candidates.size() == 1) {
        why = Said(Tr("%s could not be made or written."), candidates[0].c_str());
    } else {
        why = Said(Tr("neither %s nor %s could be made or written."), candidates[0].c_str(),
                   candidates[1].c_str());
    }
    problem +=
        std::string(problem.empty() ? "" : "\n") + Said(Tr(keptLine), workDir.c_str(), why.c_str());
    return workDir;
}

// The old file takes the new name unless a file is there already; across
// file systems it is copied, and removed only once the copy is whole.
void MoveOnce(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (from == to || !fs::is_regular_file(from, error) || fs::exists(to, error)) return;
    fs::rename(from, to, error);
    if (!error) return;
    const fs::path partial = to.string() + ".moving";
    if (fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error) &&
        (fs::rename(partial, to, error), !error)) {
        fs::remove(from, error);
    } else {
        fs::remove(partial, error);
    }
}

}  // namespace

std::string InstalledShareDir(const std::string& executable) {
    const fs::path program(executable);
    const fs::path folder = program.parent_path();
    if (program.filename() != "orbitra" || folder.filename() != "orbitra" ||
        folder.parent_path().filename() != "libexec") {
        return "";
    }
    const fs::path share = folder.parent_path().parent_path() / "share" / "orbitra";
    std::error_code error;
    return fs::is_regular_file(share / kArchiveName, error) ? share.string() : "";
}

LearnerFiles PlaceLearnerFiles(const Environment& environment, const std::string& workDir,
                               const std::string& shareDir) {
    LearnerFiles files;
    if (shareDir.empty()) return files;
    const fs::path work(workDir);
    const fs::path share(shareDir);
    files.installed = true;
    files.archive = (share / kArchiveName).string();
    files.icon = (share / "orbitra.ico").string();

    const fs::path config =
        Pick(Candidates(environment, "XDG_CONFIG_HOME", ".config"), work,
             TrMark("Your place (orbitra.ini) is kept in %s: %s"), files.problem);
    const fs::path state =
        Pick(Candidates(environment, "XDG_STATE_HOME", ".local/state"), work,
             TrMark("Your history (orbitra-history.txt) is kept in %s: %s"), files.problem);
    const fs::path place = config / "orbitra.ini";
    const fs::path history = state / "orbitra-history.txt";
    MoveOnce(work / "orbitra.ini", place);
    MoveOnce(work / "orbitra-history.txt", history);
    files.place = place.string();
    files.history = history.string();
    return files;
}
