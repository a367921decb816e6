/*
 * Turns the engine's messages about a database file it cannot read into advice for the learner,
 * and gives an empty string for other messages. It works from the message text alone, without a
 * connection. ErrorHint asks it first, and a non-empty answer ends the search there.
 */
#include "query/damaged_file_hints.h"

#include <cstring>

#include "query/translated.h"

namespace {

// TRANSLATORS: "File > Radical operations > Regenerate database" is the menu
// item of that name, its signs written as HTML.
constexpr const char* kNewGalaxy = TrMark(
    " If it is orbitra.db, choose File &gt; Radical operations &gt; Regenerate database to make "
    "a new galaxy; the damaged file is kept beside it as orbitra.db.damaged.");

}  // namespace

std::string DamagedFileHint(const char* error) {
    if (error == nullptr) return "";
    if (std::strcmp(error, "file is not a database") == 0)
        return std::string(Tr("A database file the statement reads (orbitra.db, or one you "
                              "attached) does not begin as a database file does: it was "
                              "overwritten or is some other kind of file.")) +
               Tr(kNewGalaxy);
    // The schema message goes on with details that vary, so only its 25 fixed characters are
    // compared.
    if (std::strcmp(error, "database disk image is malformed") == 0 ||
        std::strncmp(error, "malformed database schema", 25) == 0)
        return std::string(Tr("A database file the statement reads (orbitra.db, or one you "
                              "attached) is damaged: some of its pages are missing or were "
                              "overwritten, so what is on them cannot be read.")) +
               Tr(kNewGalaxy);
    return "";
}
