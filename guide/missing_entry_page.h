// The page a pane shows instead of an archive page that cannot be opened.
#pragma once

#include <string>

// `archiveFound` tells a missing archive from a missing entry; `directory` is
// where the archive is looked for (UTF-8): the working directory, or the
// installation's data folder when `installed`.
std::string MissingEntryPage(const char* entry, bool archiveFound, const std::string& directory,
                             bool installed = false);
