// The entries of a ZIP archive such as the guide's orbitra.dat.
#pragma once

#include <string>
#include <vector>

namespace support {

// The names of the archive's entries in their order; empty when the file is
// missing or unreadable.
std::vector<std::string> ListArchive(const std::string& path);

}  // namespace support
