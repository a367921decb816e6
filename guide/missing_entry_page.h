// The page a pane shows instead of an archive page that cannot be opened.
#pragma once

#include <string>

// `archiveFound` tells a missing archive from a missing entry; `directory` is
// the working directory, where the archive is looked for (UTF-8).
std::string MissingEntryPage(const char* entry, bool archiveFound, const std::string& directory);
